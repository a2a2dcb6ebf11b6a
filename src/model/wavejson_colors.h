#pragma once
// The fill colours WaveJSON renderers give the bus characters "2" to "9", as
// chart colours (0x00BBGGRR, red in the low byte). The reader gives a bus
// change point its digit's colour; the writer writes a bus change point of
// exactly one of these colours as that digit.

#include <array>
#include <cstdint>

namespace pulsor {

inline constexpr std::array<int32_t, 8> kWaveJsonDigitColors = {
    0xFFFFFF,  // 2
    0xB4FFFF,  // 3
    0xB9E0FF,  // 4
    0xFFE0B9,  // 5
    0xFEFDCC,  // 6
    0xC5FDCD,  // 7
    0xFBC1F0,  // 8
    0xC0C2F5,  // 9
};

}  // namespace pulsor
