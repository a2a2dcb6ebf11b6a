#include "model/edge_text.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "model/page_feeder.h"
#include "model/page_memory.h"

namespace pulsor {

// One block holds the header and, right behind it, the characters plus a
// terminating zero (so they can go to C functions unchanged), counted in
// whole headers.
std::size_t EdgeText::BlockCount(std::size_t length) noexcept {
  return 1 + (length + 1 + sizeof(Block) - 1) / sizeof(Block);
}

// The header at the start of an arena's slab. `live` starts at a bias the
// arena takes back, less the texts it made, once it moves on: so releases that
// come before then can never bring it to zero.
struct EdgeTextArena::Slab {
  std::atomic<std::size_t> live;
  std::size_t padding;
};

namespace {

constexpr std::size_t kSlabBytes = EdgeTextArena::kSlabBytes;
constexpr std::size_t kSlabBias = std::size_t{1} << 62;
// Longer texts are rare and get slabs of their own.
constexpr std::size_t kLongestInSlab = kSlabBytes / 16;

}  // namespace

// The address space every text lives in, handed out in slabs. It is reserved
// once, as large as handles can count (64 GB) or as large as the system lets
// us reserve; pages are only taken when a text is written into them, and a
// slab given back returns its pages to the system at once.
//
// The space is made on first use and never taken down: texts may be released
// by static destructors and thread exits in any order.
class EdgeTextSpace {
 public:
  static SlabSpace& Get() {
    static SlabSpace* space = Make();
    return *space;
  }

 private:
  static SlabSpace* Make() {
    static_assert(kSlabBytes == SlabSpace::kSlabBytes);
    // Slab 0 is never handed out, so no text has the handle 0 of the empty
    // text.
    auto* space = new SlabSpace((std::size_t{1} << 32) * sizeof(EdgeText::Block) / kSlabBytes, 1);
    if (!space->Base()) throw std::bad_alloc();
    EdgeText::spaceBase_ = space->Base();
    return space;
  }
};

std::size_t EdgeTextArena::SlabsFor(std::size_t length) {
  return (EdgeText::BlockCount(length) * sizeof(EdgeText::Block) + kSlabBytes - 1) / kSlabBytes;
}

uint32_t EdgeText::Allocate(std::string_view text) {
  if (text.empty()) return 0;
  // Texts made one at a time (an edit, a generator) fill slabs of their
  // thread's own arena.
  thread_local EdgeTextArena arena;
  EdgeText made = arena.Make(text);
  const uint32_t handle = made.handle_;
  made.handle_ = 0;
  return handle;
}

void EdgeText::ReleaseBlock(Block* block) noexcept {
  if (block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (block->length & kInSlab) {
    const auto slabStart = reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1);
    auto* slab = reinterpret_cast<EdgeTextArena::Slab*>(slabStart);
    if (slab->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::destroy_at(slab);
      EdgeTextSpace::Get().Give(reinterpret_cast<char*>(slab), 1);
    }
    return;
  }
  const std::size_t slabs = EdgeTextArena::SlabsFor(block->length);
  std::destroy_at(block);
  EdgeTextSpace::Get().Give(reinterpret_cast<char*>(block), slabs);
}

EdgeTextArena::~EdgeTextArena() {
  if (slab_) {
    // Nothing more is written into the slab being filled: the pages behind
    // its last text go back now, not with its last text.
    if (feeder_) feeder_->Withdraw(slab_, kSlabBytes);
    ReleaseUnusedPages(slab_, static_cast<std::size_t>(next_ - reinterpret_cast<char*>(slab_)), kSlabBytes);
  }
  Seal();
  if (spare_) {
    if (feeder_) feeder_->Withdraw(spare_, kSlabBytes);
    EdgeTextSpace::Get().Give(spare_, 1);
  }
}

char* EdgeTextArena::NewSlab() { return EdgeTextSpace::Get().Take(1); }

// The arena lets go of the slab being filled: from now on only its texts keep
// it.
void EdgeTextArena::Seal() {
  if (!slab_) return;
  Slab* slab = slab_;
  slab_ = nullptr;
  const std::size_t unmade = kSlabBias - made_;
  if (slab->live.fetch_sub(unmade, std::memory_order_acq_rel) == unmade) {
    std::destroy_at(slab);
    EdgeTextSpace::Get().Give(reinterpret_cast<char*>(slab), 1);
  }
}

EdgeText EdgeTextArena::Make(std::string_view text) {
  return Make(text.size(), [&](char* chars) { std::memcpy(chars, text.data(), text.size()); });
}

char* EdgeTextArena::Room(std::size_t length, EdgeText& made) {
  EdgeText::Block* block = nullptr;
  if (length > kLongestInSlab) {
    // A run of slabs of its own, given back whole when the text goes.
    char* memory = EdgeTextSpace::Get().Take(SlabsFor(length));
    if (!memory) throw std::bad_alloc();
    block = std::construct_at(reinterpret_cast<EdgeText::Block*>(memory));
    block->length = length;
  } else {
    const std::size_t bytes = EdgeText::BlockCount(length) * sizeof(EdgeText::Block);
    if (!slab_ || static_cast<std::size_t>(reinterpret_cast<char*>(slab_) + kSlabBytes - next_) < bytes) {
      Seal();
      char* memory = spare_ ? spare_ : NewSlab();
      spare_ = nullptr;
      if (!memory) throw std::bad_alloc();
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
    block = std::construct_at(reinterpret_cast<EdgeText::Block*>(next_));
    next_ += bytes;
    ++made_;
    block->length = length | EdgeText::kInSlab;
  }
  block->refs.store(1, std::memory_order_relaxed);
  char* chars = reinterpret_cast<char*>(block + 1);
  chars[length] = '\0';
  made.handle_ = EdgeText::HandleOf(block);
  return chars;
}

}  // namespace pulsor
