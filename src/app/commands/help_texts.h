#pragma once
// The texts of the help menu, as the program shows them.

namespace pulsor::ui {

inline constexpr char MenuHelp[] = "ﾍﾙﾌﾟ(&H)";
inline constexpr char MenuHelpContents[] = "ﾍﾙﾌﾟ(&H)";
inline constexpr char MenuAbout[] = "ﾊﾞｰｼﾞｮﾝ情報(&A)...";
inline constexpr char HelpFileNotOpened[] = "ﾍﾙﾌﾟﾌｧｲﾙを開けませんでした。";
// The about box: the product's name over its version.
inline constexpr char AboutVersion[] = "ﾊﾞｰｼﾞｮﾝ %1";

}  // namespace pulsor::ui
