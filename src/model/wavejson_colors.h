#pragma once
// The colours of the bus characters "2" to "9" in a chart (0x00BBGGRR, red
// in the low byte). Renderers fill those values' boxes with pale colours
// (white, yellow, orange, blue, cyan, green, violet, red); the chart draws a
// bus value's lines and text in its change point's colour, so each digit has
// a darker ink of the same hue that reads on the white chart. The reader
// gives a bus change point its digit's ink; the writer writes a bus change
// point of exactly one of these colours as that digit.

#include <array>
#include <cstdint>

namespace pulsor {

inline constexpr std::array<int32_t, 8> kWaveJsonDigitColors = {
    0x606060,  // 2: grey (the renderer's white)
    0x008C8C,  // 3: olive (yellow)
    0x006EB8,  // 4: brown-orange (orange)
    0xC06000,  // 5: blue
    0x8C8C00,  // 6: teal (cyan)
    0x00A000,  // 7: green
    0xC000A0,  // 8: violet
    0x0000C0,  // 9: red
};

}  // namespace pulsor
