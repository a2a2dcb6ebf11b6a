#pragma once
// The chart document's own texts.

#include <string_view>

namespace pulsor::msg {

inline constexpr std::string_view OpenFailed = "指定されたﾌｧｲﾙを開くことができませんでした。";
inline constexpr std::string_view FileDamaged =
    "ﾌｧｲﾙを読み込めませんでした。ﾌｧｲﾙが途中で切れているか、壊れています。";
inline constexpr std::string_view FileNotReadable = "ﾌｧｲﾙを読み込めませんでした。";
inline constexpr std::string_view FileNotWritten = "ﾌｧｲﾙを保存できませんでした。";

}  // namespace pulsor::msg
