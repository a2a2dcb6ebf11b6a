#pragma once
// The texts of the chart comparison, byte for byte as the program shows
// them. "\r\n" is a carriage return and a line feed.

#include <string_view>

namespace pulsor::ui {

inline constexpr char MenuCompare[] = "比較(&M)...";
inline constexpr char CompareCaption[] = "比較";
inline constexpr char CompareFirstLabel[] = "比較対象ﾌｧｲﾙ&1:";
inline constexpr char CompareFirstOrigin[] = "原点から比較する(&O)";
inline constexpr char CompareSecondLabel[] = "比較対象ﾌｧｲﾙ&2:";
inline constexpr char CompareSecondOrigin[] = "原点から比較する(&P)";
inline constexpr char CompareRun[] = "比較を実行";
inline constexpr char CompareCancel[] = "ｷｬﾝｾﾙ";

}  // namespace pulsor::ui

namespace pulsor::msg {

inline constexpr std::string_view CompareTooFewCharts = "比較対象のﾌｧｲﾙが2つ以上開かれていません。";
inline constexpr std::string_view CompareChartNotFound = "処理中に内部ｴﾗｰが発生しました。(OnCompareFile1)";

}  // namespace pulsor::msg
