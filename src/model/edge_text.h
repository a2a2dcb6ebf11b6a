#pragma once
// The text of a change point: a bus value, a sine segment's period, or (for
// nearly every change point of a chart) nothing at all.
//
// Charts hold millions of change points and undo snapshots share them, so an
// empty text is a null pointer (no heap, 8 bytes) and a copy shares the one
// immutable block by reference count instead of copying characters.

#include <atomic>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace pulsor {

class EdgeTextArena;
class PageFeeder;

class EdgeText {
 public:
  EdgeText() noexcept = default;
  EdgeText(std::string_view text) : block_(Allocate(text)) {}  // NOLINT: implicit by design
  EdgeText(const std::string& text) : EdgeText(std::string_view(text)) {}
  EdgeText(const char* text) : EdgeText(text ? std::string_view(text) : std::string_view()) {}

  EdgeText(const EdgeText& other) noexcept : block_(other.block_) { Retain(block_); }
  EdgeText(EdgeText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  ~EdgeText() { Release(block_); }

  EdgeText& operator=(const EdgeText& other) noexcept {
    Retain(other.block_);  // before the release, so self-assignment is safe
    Release(block_);
    block_ = other.block_;
    return *this;
  }
  EdgeText& operator=(EdgeText&& other) noexcept {
    if (this != &other) {
      Release(block_);
      block_ = other.block_;
      other.block_ = nullptr;
    }
    return *this;
  }
  EdgeText& operator=(std::string_view text) { return *this = EdgeText(text); }
  EdgeText& operator=(const std::string& text) { return *this = EdgeText(text); }
  EdgeText& operator=(const char* text) { return *this = EdgeText(text); }

  std::string_view view() const noexcept {
    return block_ ? std::string_view(Chars(block_), Length(block_)) : std::string_view();
  }
  std::string str() const { return std::string(view()); }
  bool empty() const noexcept { return block_ == nullptr; }
  std::size_t size() const noexcept { return block_ ? Length(block_) : 0; }

  // True when both share one block (copies of each other); for tests and for
  // cheap "unchanged?" checks.
  bool SharesWith(const EdgeText& other) const noexcept { return block_ == other.block_; }

  friend bool operator==(const EdgeText& a, const EdgeText& b) noexcept {
    return a.block_ == b.block_ || a.view() == b.view();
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

  struct Block {
    std::atomic<std::size_t> refs{0};
    std::size_t length = 0;  // the top bit marks a block inside an arena's slab
  };
  static constexpr std::size_t kInSlab = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

  static const char* Chars(const Block* block) noexcept {
    return reinterpret_cast<const char*>(block + 1);
  }
  static std::size_t Length(const Block* block) noexcept { return block->length & ~kInSlab; }
  static std::size_t BlockCount(std::size_t length) noexcept;
  static Block* Allocate(std::string_view text);
  static void Retain(Block* block) noexcept {
    if (block) block->refs.fetch_add(1, std::memory_order_relaxed);
  }
  static void Release(Block* block) noexcept {
    if (block) ReleaseBlock(block);
  }
  static void ReleaseBlock(Block* block) noexcept;

  Block* block_ = nullptr;
};

static_assert(sizeof(EdgeText) == sizeof(void*), "an empty change point text must stay pointer-sized");

// Makes texts by the million, as a reader does: instead of one heap block
// each, texts are laid one after another into large slabs, and a slab goes
// back to the system when the last text in it is released. One thread makes
// texts through an arena; the texts themselves may be copied and released on
// any thread, before or after the arena is gone.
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

  // Every slab starts at a multiple of this (its header finds it).
  static constexpr std::size_t kSlabBytes = std::size_t{2} << 20;

 private:
  friend class EdgeText;
  struct Slab;
  char* NewSlab();
  void Seal();

  PageFeeder* feeder_;
  Slab* slab_ = nullptr;  // the slab being filled
  char* next_ = nullptr;  // its first free byte
  std::size_t made_ = 0;  // texts made in it
  char* spare_ = nullptr;  // the slab after it, made ready in advance
};

}  // namespace pulsor
