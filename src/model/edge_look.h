#pragma once
// What a change point shows besides its time and its text: its logic value
// and the five fields it is drawn with.
//
// A chart holds millions of change points but only a handful of different
// looks (an imported dump has one per logic value), so each look is kept
// once, for the whole program, and a change point holds its 4-byte number.
// Looks are never given back: a number stays valid for the program's life,
// so rows carry theirs from chart to chart and undo state to undo state
// without any table to copy along. Every field keeps the full width a file
// stores it in, so a load and a save give back the same bytes.

#include <atomic>
#include <cstdint>

namespace pulsor {

// The five drawing fields a change point carries.
struct EdgeStyle {
  int32_t color = 0;
  int32_t lineWidth = 1;
  int32_t lineStyle = 0;
  int32_t arrow = 0;
  int32_t edgeAngle = 75;

  bool operator==(const EdgeStyle&) const = default;
};

struct EdgeLook {
  int32_t value = 0;  // a logic value (LV_L ...); for a sine, the attenuation in percent
  EdgeStyle style;

  bool operator==(const EdgeLook&) const = default;
};

// The numbers of looks. Number 0 is the look of a default change point (L in
// the default style). Safe to use from any thread.
class EdgeLooks {
 public:
  // The number of `look`, the same for equal looks.
  static uint32_t Intern(const EdgeLook& look);
  // The look of a number Intern gave.
  static const EdgeLook& Get(uint32_t id) noexcept {
    return chunks_[id >> kChunkBits].load(std::memory_order_acquire)[id & (kChunkSize - 1)];
  }
  // How many different looks there are.
  static uint32_t Count();

 private:
  static constexpr uint32_t kChunkBits = 12;
  static constexpr uint32_t kChunkSize = uint32_t{1} << kChunkBits;
  static constexpr uint32_t kChunks = uint32_t{1} << (32 - kChunkBits);
  friend struct EdgeLookTable;
  static std::atomic<const EdgeLook*> chunks_[kChunks];
};

}  // namespace pulsor
