#include "model/edge_text.h"

#include <cstring>
#include <memory>

namespace pulsor {

// One allocation holds the header and, right behind it, the characters plus a
// terminating zero (so they can go to C functions unchanged). It is counted in
// whole headers so the standard allocator can hand it out and take it back.
std::size_t EdgeText::BlockCount(std::size_t length) noexcept {
  return 1 + (length + 1 + sizeof(Block) - 1) / sizeof(Block);
}

EdgeText::Block* EdgeText::Allocate(std::string_view text) {
  if (text.empty()) return nullptr;
  std::allocator<Block> allocator;
  Block* block = allocator.allocate(BlockCount(text.size()));
  std::construct_at(block);
  block->refs.store(1, std::memory_order_relaxed);
  block->length = text.size();
  char* chars = reinterpret_cast<char*>(block + 1);
  std::memcpy(chars, text.data(), text.size());
  chars[text.size()] = '\0';
  return block;
}

void EdgeText::Release(Block* block) noexcept {
  if (!block) return;
  if (block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  const std::size_t count = BlockCount(block->length);
  std::destroy_at(block);
  std::allocator<Block>().deallocate(block, count);
}

}  // namespace pulsor
