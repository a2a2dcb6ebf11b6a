#pragma once
// The waveform model's own texts, byte for byte as the program shows them.
// "\r\n" is a carriage return and a line feed.

#include <string_view>

namespace pulsor::msg {

// Entry fields that take times, frequencies, duties and bus widths.
inline constexpr std::string_view TimeEntry =
    "入力を時間値として認識できません。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view StartTimeEntry =
    "開始時間の入力を時間値として認識できません。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view EndTimeEntry =
    "終了時間の入力を時間値として認識できません。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view PositionEntry =
    "位置への入力値を時間値として認識できません。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view GridWidthEntry =
    "入力をｸﾞﾘｯﾄﾞ幅の設定値として認識できません。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view WidthEntry =
    "幅の入力値が不正です。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view FrequencyEntry =
    "入力を周波数として認識できません。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view ImportPeriodEntry =
    "ﾋﾟﾘｵﾄﾞを時間値、もしくは周波数として認識できません。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view DutyEntry =
    "入力をﾃﾞｭｰﾃｨ比として認識できません。\r\n\r\n0 ＜ duty ＜ 100 の範囲で入力してください。";
inline constexpr std::string_view BusWidthEntry =
    "ﾊﾞｽの信号本数が不正です。\r\n\r\n2 ～ 64 の範囲で入力してください。";

// The time-scale row dialog.
inline constexpr std::string_view TimeScaleCaption = "時間目盛の設定";
inline constexpr std::string_view ZeroWidth = "幅に0は設定できません。";
inline constexpr std::string_view ZeroAngleInterval = "目盛付けする角度に0は設定できません。";

}  // namespace pulsor::msg
