#pragma once
// How far a stored geometry value is believed where it becomes pixels.
//
// A chart file keeps column widths, row heights, font sizes, pen widths and
// positions exactly as it read them, so that a load and a save give back the
// same bytes, and a damaged or hostile file may bring any 32-bit value. Where
// such a value is used for drawing or for finding what lies under the pointer
// it is held to a range a screen can show. Then a row's top or the waveform
// area's left (a sum of heights or widths) and a dash step (a pen width plus a
// gap) cannot overflow, and no loop walks billions of pixels that no window has.

#include <algorithm>
#include <cstdint>

namespace pulsor {

// Column widths and row heights: 0 .. 2^20 pixels, taller than any screen.
inline constexpr int kMaxLength = 1 << 20;
// Font sizes: 0 .. 4096 pixels.
inline constexpr int kMaxFontHeight = 1 << 12;
// Pen widths: 0 .. 256 pixels.
inline constexpr int kMaxPenWidth = 1 << 8;
// Sums of lengths (rows' tops, columns' lefts) are held to +-2^28 pixels, so
// adding a length or a few such sums to one still fits in int.
inline constexpr long long kMaxPosition = 1LL << 28;

inline int ClampLength(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, kMaxLength)); }
inline int ClampFontHeight(long long value) {
  return static_cast<int>(std::clamp<long long>(value, 0, kMaxFontHeight));
}
inline int ClampPenWidth(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, kMaxPenWidth)); }
inline int ClampPosition(long long value) {
  return static_cast<int>(std::clamp<long long>(value, -kMaxPosition, kMaxPosition));
}

}  // namespace pulsor
