#pragma once
// The picture exports of the export popup and their range dialog, as the
// program shows them.

namespace pulsor::ui {

inline constexpr char MenuExportPng[] = "PNG画像(&P)...";
inline constexpr char MenuExportSvg[] = "SVG画像(&S)...";
inline constexpr char MenuExportPdf[] = "PDF(&D)...";
// Save dialog filters in the export commands' "text|pattern||" form.
inline constexpr char FilterExportPng[] = "PNG (*.png)|*.png||";
inline constexpr char FilterExportSvg[] = "SVG (*.svg)|*.svg||";
inline constexpr char FilterExportPdf[] = "PDF (*.pdf)|*.pdf||";

inline constexpr char PictureRangeVisible[] = "表示範囲";
inline constexpr char PictureRangeChart[] = "ﾁｬｰﾄ全体";

}  // namespace pulsor::ui
