#pragma once
// The chart document's own texts.

#include <string_view>

namespace pulsor::msg {

inline constexpr std::string_view OpenFailed = "指定されたﾌｧｲﾙを開くことができませんでした。";
inline constexpr std::string_view FileDamaged =
    "ﾌｧｲﾙを読み込めませんでした。ﾌｧｲﾙが途中で切れているか、壊れています。";
inline constexpr std::string_view FileNotReadable = "ﾌｧｲﾙを読み込めませんでした。";
inline constexpr std::string_view FileNotWritten = "ﾌｧｲﾙを保存できませんでした。";

// The simple data file (.pzd).
inline constexpr std::string_view SimpleDataNotWritten = "ﾌｧｲﾙの書き込みが出来ませんでした。";
// Our own: the file was written, but a text needed UTF-8; the character
// follows.
inline constexpr std::string_view SimpleDataUtf8 =
    "ｺｰﾄﾞﾍﾟｰｼﾞ932で表せない文字があるため、ﾌｧｲﾙをUTF-8で保存しました。\r\n\r\n";

}  // namespace pulsor::msg
