#pragma once
// The text of a change point: a bus value, a sine segment's period, or (for
// nearly every change point of a chart) nothing at all.
//
// Charts hold millions of change points and undo snapshots share them, so a
// text is a 4-byte handle (0 for the empty text, which costs nothing else)
// and a copy shares the one immutable block by reference count instead of
// copying characters.
//
// Every block lies in one large stretch of address space reserved for texts
// (reserved, not used: pages are taken as texts fill them), so a handle is
// the block's place in that stretch counted in 16-byte steps. 2^32 steps of
// 16 bytes give 64 GB of texts.

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pulsor {

class EdgeTextArena;
class EdgeTextSpace;
class PageFeeder;

class EdgeText {
 public:
  EdgeText() noexcept = default;
  EdgeText(std::string_view text) : handle_(Allocate(text)) {}  // NOLINT: implicit by design
  EdgeText(const std::string& text) : EdgeText(std::string_view(text)) {}
  EdgeText(const char* text) : EdgeText(text ? std::string_view(text) : std::string_view()) {}

  EdgeText(const EdgeText& other) noexcept : handle_(other.handle_) { Retain(handle_); }
  EdgeText(EdgeText&& other) noexcept : handle_(other.handle_) { other.handle_ = 0; }
  ~EdgeText() { Release(handle_); }

  EdgeText& operator=(const EdgeText& other) noexcept {
    Retain(other.handle_);  // before the release, so self-assignment is safe
    Release(handle_);
    handle_ = other.handle_;
    return *this;
  }
  EdgeText& operator=(EdgeText&& other) noexcept {
    if (this != &other) {
      Release(handle_);
      handle_ = other.handle_;
      other.handle_ = 0;
    }
    return *this;
  }
  EdgeText& operator=(std::string_view text) { return *this = EdgeText(text); }
  EdgeText& operator=(const std::string& text) { return *this = EdgeText(text); }
  EdgeText& operator=(const char* text) { return *this = EdgeText(text); }

  std::string_view view() const noexcept {
    if (handle_ == 0) return std::string_view();
    const Block* block = At(handle_);
    return std::string_view(Chars(block), Length(block));
  }
  std::string str() const { return std::string(view()); }
  bool empty() const noexcept { return handle_ == 0; }
  std::size_t size() const noexcept { return handle_ ? Length(At(handle_)) : 0; }

  // True when both share one block (copies of each other); for tests and for
  // cheap "unchanged?" checks.
  bool SharesWith(const EdgeText& other) const noexcept { return handle_ == other.handle_; }

  friend bool operator==(const EdgeText& a, const EdgeText& b) noexcept {
    return a.handle_ == b.handle_ || a.view() == b.view();
  }
  friend bool operator==(const EdgeText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const EdgeText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const EdgeText& a, const char* b) noexcept {
    return a.view() == (b ? std::string_view(b) : std::string_view());
  }
  friend std::strong_ordering operator<=>(const EdgeText& a, const EdgeText& b) noexcept {
    return a.view().compare(b.view()) <=> 0;
  }
  friend std::strong_ordering operator<=>(const EdgeText& a, std::string_view b) noexcept {
    return a.view().compare(b) <=> 0;
  }
  friend std::strong_ordering operator<=>(const EdgeText& a, const std::string& b) noexcept {
    return a.view().compare(b) <=> 0;
  }
  friend std::strong_ordering operator<=>(const EdgeText& a, const char* b) noexcept {
    return a.view().compare(b ? std::string_view(b) : std::string_view()) <=> 0;
  }

 private:
  friend class EdgeTextArena;
  friend class EdgeTextSpace;

  // The header of a text; the characters and a terminating zero follow it.
  // Its size is the step that handles count in.
  struct Block {
    std::atomic<std::size_t> refs{0};
    std::size_t length = 0;  // the top bit marks a block inside an arena's slab
  };
  static_assert(sizeof(Block) == 16);
  static constexpr std::size_t kInSlab = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

  // The start of the texts' address space; set before the first text is made.
  static inline char* spaceBase_ = nullptr;

  static Block* At(uint32_t handle) noexcept {
    return reinterpret_cast<Block*>(spaceBase_ + static_cast<std::size_t>(handle) * sizeof(Block));
  }
  static uint32_t HandleOf(const Block* block) noexcept {
    return static_cast<uint32_t>(static_cast<std::size_t>(reinterpret_cast<const char*>(block) - spaceBase_) /
                                 sizeof(Block));
  }
  static const char* Chars(const Block* block) noexcept {
    return reinterpret_cast<const char*>(block + 1);
  }
  static std::size_t Length(const Block* block) noexcept { return block->length & ~kInSlab; }
  static std::size_t BlockCount(std::size_t length) noexcept;
  static uint32_t Allocate(std::string_view text);
  static void Retain(uint32_t handle) noexcept {
    if (handle) At(handle)->refs.fetch_add(1, std::memory_order_relaxed);
  }
  static void Release(uint32_t handle) noexcept {
    if (handle) ReleaseBlock(At(handle));
  }
  static void ReleaseBlock(Block* block) noexcept;

  uint32_t handle_ = 0;
};

static_assert(sizeof(EdgeText) == 4, "a change point's text is a 4-byte handle");

// Makes texts by the million, as a reader does: texts are laid one after
// another into large slabs, and a slab goes back to the system when the last
// text in it is released. One thread makes texts through an arena; the texts
// themselves may be copied and released on any thread, before or after the
// arena is gone. (Texts made one by one come from an arena of their thread's
// own.)
//
// With a PageFeeder the next slab's pages are made ready on another core
// while the current one fills.
class EdgeTextArena {
 public:
  explicit EdgeTextArena(PageFeeder* feeder = nullptr) noexcept : feeder_(feeder) {}
  ~EdgeTextArena();
  EdgeTextArena(const EdgeTextArena&) = delete;
  EdgeTextArena& operator=(const EdgeTextArena&) = delete;

  EdgeText Make(std::string_view text);
  // A text of `length` characters that `fill(char* chars)` writes in place.
  template <class Fill>
  EdgeText Make(std::size_t length, Fill&& fill) {
    EdgeText made;
    if (length > 0) fill(Room(length, made));
    return made;
  }

  // Every slab starts at a multiple of this (its header finds it).
  static constexpr std::size_t kSlabBytes = std::size_t{2} << 20;

 private:
  friend class EdgeText;
  struct Slab;
  // The slabs a text too long for a shared slab takes.
  static std::size_t SlabsFor(std::size_t length);
  // The block of a new text of `length` (> 0) characters, handed to the
  // empty `made`: its closing zero is written, its characters are left to
  // the caller.
  char* Room(std::size_t length, EdgeText& made);
  char* NewSlab();
  void Seal();

  PageFeeder* feeder_;
  Slab* slab_ = nullptr;  // the slab being filled
  char* next_ = nullptr;  // its first free byte
  std::size_t made_ = 0;  // texts made in it
  char* spare_ = nullptr;  // the slab after it, made ready in advance
};

}  // namespace pulsor
