#pragma once
// Setting up a new chart from a preset of config.txt and a rough speed.

#include <array>
#include <string_view>

#include "document/config.h"
#include "document/document.h"

namespace pulsor {

struct SpeedChoice {
  std::string_view text;
  double tickTime;      // ps
  double mainGridStep;  // ps
};

inline constexpr std::array<SpeedChoice, 6> SpeedChoices = {{
    {"1秒 / 1Hzｵｰﾀﾞｰ", 5e12, 1e12},
    {"1ミリ秒 / 1KHzｵｰﾀﾞｰ", 5e9, 1e9},
    {"10マイクロ秒 / 100KHzｵｰﾀﾞｰ", 5e7, 1e7},
    {"100ナノ秒 / 10MHzｵｰﾀﾞｰ", 5e5, 1e5},
    {"1ナノ秒 / 1GHzｵｰﾀﾞｰ", 5e3, 1e3},
    {"1ピコ秒 / 1THzｵｰﾀﾞｰ", 5, 1},
}};

// Applies a preset to a freshly reset document.
void ApplyInitialSettingSet(CPlsDoc& doc, const InitialSettingSet& set);

// Sets the zoom and main grid of one of SpeedChoices, and the print zoom to
// the same.
void ApplySpeedChoice(CPlsDoc& doc, const SpeedChoice& speed);

}  // namespace pulsor
