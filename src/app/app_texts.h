#pragma once
// The editor's own texts: captions and menu items, as the program shows them.

namespace pulsor::ui {

inline constexpr char AppTitle[] = "Korvane Pulsara Vessa";

inline constexpr char MenuFile[] = "ﾌｧｲﾙ(&F)";
inline constexpr char MenuFileExit[] = "終了(&X)";

}  // namespace pulsor::ui
