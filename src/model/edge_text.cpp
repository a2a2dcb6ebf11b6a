#include "model/edge_text.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "model/page_feeder.h"
#include "model/page_memory.h"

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

// The header at the start of an arena's slab. `live` starts at a bias the
// arena takes back, less the texts it made, once it moves on: so releases that
// come before then can never bring it to zero.
struct EdgeTextArena::Slab {
  std::atomic<std::size_t> live;
  std::size_t padding;
};

namespace {

constexpr std::size_t kSlabBias = std::size_t{1} << 62;
// Longer texts are rare and get a heap block of their own.
constexpr std::size_t kLongestInSlab = EdgeTextArena::kSlabBytes / 16;

}  // namespace

void EdgeText::ReleaseBlock(Block* block) noexcept {
  if (block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (block->length & kInSlab) {
    const auto slabStart = reinterpret_cast<std::uintptr_t>(block) & ~(EdgeTextArena::kSlabBytes - 1);
    auto* slab = reinterpret_cast<EdgeTextArena::Slab*>(slabStart);
    if (slab->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::destroy_at(slab);
      UnmapBlock(slab, EdgeTextArena::kSlabBytes);
    }
    return;
  }
  const std::size_t count = BlockCount(block->length);
  std::destroy_at(block);
  std::allocator<Block>().deallocate(block, count);
}

EdgeTextArena::~EdgeTextArena() {
  Seal();
  if (spare_) {
    if (feeder_) feeder_->Withdraw(spare_, kSlabBytes);
    UnmapBlock(spare_, kSlabBytes);
  }
}

// A fresh slab, 2 MB aligned (a mapped block of a whole huge page always is);
// nullptr without memory.
char* EdgeTextArena::NewSlab() {
  auto* slab = static_cast<char*>(MapBlock(kSlabBytes));
  if (slab && (reinterpret_cast<std::uintptr_t>(slab) & (kSlabBytes - 1)) != 0) {
    UnmapBlock(slab, kSlabBytes);  // not where a header can be found: no slabs then
    return nullptr;
  }
  return slab;
}

// The arena lets go of the slab being filled: from now on only its texts keep
// it.
void EdgeTextArena::Seal() {
  if (!slab_) return;
  Slab* slab = slab_;
  slab_ = nullptr;
  const std::size_t unmade = kSlabBias - made_;
  if (slab->live.fetch_sub(unmade, std::memory_order_acq_rel) == unmade) {
    std::destroy_at(slab);
    UnmapBlock(slab, kSlabBytes);
  }
}

EdgeText EdgeTextArena::Make(std::string_view text) {
  if (text.empty()) return EdgeText();
  if (text.size() > kLongestInSlab) return EdgeText(text);
  const std::size_t bytes = EdgeText::BlockCount(text.size()) * sizeof(EdgeText::Block);
  if (!slab_ || static_cast<std::size_t>(reinterpret_cast<char*>(slab_) + kSlabBytes - next_) < bytes) {
    Seal();
    char* memory = spare_ ? spare_ : NewSlab();
    spare_ = nullptr;
    if (!memory) return EdgeText(text);
    slab_ = std::construct_at(reinterpret_cast<Slab*>(memory));
    slab_->live.store(kSlabBias, std::memory_order_relaxed);
    next_ = memory + sizeof(Slab);
    made_ = 0;
    // The next slab gets ready on the feeder's thread while this one fills.
    if (feeder_) {
      spare_ = NewSlab();
      if (spare_) feeder_->Feed(spare_, kSlabBytes, true);
    }
  }
  auto* block = std::construct_at(reinterpret_cast<EdgeText::Block*>(next_));
  next_ += bytes;
  ++made_;
  block->refs.store(1, std::memory_order_relaxed);
  block->length = text.size() | EdgeText::kInSlab;
  char* chars = reinterpret_cast<char*>(block + 1);
  std::memcpy(chars, text.data(), text.size());
  chars[text.size()] = '\0';
  EdgeText made;
  made.block_ = block;
  return made;
}

}  // namespace pulsor
