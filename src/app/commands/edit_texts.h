#pragma once
// The menu items of the chart's edit commands, as the program shows them.
// "\t" separates an item from its shortcut.

namespace pulsor::ui {

// The logic values, in the order of their menu; the index into this table is
// not the value, LogicValueCommands gives it.
inline constexpr char MenuLogicValues[] = "論理値";
struct LogicValueCommand {
  const char* text;
  int value;
};
inline constexpr LogicValueCommand LogicValueCommands[] = {
    {"L(&L)", 0},          {"H(&H)", 1},           {"Z(&Z)", 2},           {"X(&X)", 3},
    {"L/H", 4},            {"立ち上がり範囲", 5},  {"立ち下がり範囲", 6},  {"緩やかな立ち上がり", 7},
    {"緩やかな立ち下がり", 8}, {"バス値(&B)...", 9}, {"四値1", 11},         {"四値2", 12},
};

inline constexpr char MenuAddHere[] = "ここに追加";
inline constexpr char MenuAddHereInvert[] = "ここに追加し、以降の論理を反転(&E)";
inline constexpr char MenuInvert[] = "反転(&I)\tCtrl+F";
inline constexpr char MenuDelete[] = "消去(&D)\tDel";
inline constexpr char MenuInsertTime[] = "時間の挿入(&I)";
inline constexpr char MenuMask[] = "ﾏｽｸ(&M)\tCtrl+M";
inline constexpr char MenuUnmask[] = "ﾏｽｸを解除(&E)";
inline constexpr char MenuRemoveDuplicates[] = "重複するｴｯｼﾞを消去";
inline constexpr char MenuCopy[] = "ｺﾋﾟｰ(&C)\tCtrl+C";
inline constexpr char MenuCut[] = "切り取り(&T)\tCtrl+X";
inline constexpr char MenuPaste[] = "貼り付け(&P)\tCtrl+V";
inline constexpr char MenuCombineBus[] = "ﾊﾞｽにまとめる(&S)...";
inline constexpr char MenuSplitBus[] = "ﾊﾞｽを分解する(&V)...";
inline constexpr char MenuFitHeight[] = "波形高さを行高さに合わせる(&A)";
inline constexpr char MenuSmoothSlow[] = "緩やかな変化をなめらかに結合する(&S)";
inline constexpr char MenuApplyValueLineStyles[] = "論理値ごとの線ｽﾀｲﾙを適用";
inline constexpr char MenuSelectAll[] = "すべて選択(&A)\tCtrl+A";
inline constexpr char MenuRefresh[] = "表示のﾘﾌﾚｯｼｭ(&R)\tCtrl+R";
inline constexpr char MenuSettings[] = "設定(&P)...\tCtrl+I";
inline constexpr char ContextSettings[] = "設定...";
inline constexpr char MenuInsertSignal[] = "信号の挿入(&I)...";
inline constexpr char MenuSetRowStyleDefault[] = "信号描画の規定値に設定(&D)";
inline constexpr char MenuQuickUpdate[] = "ｸｲｯｸ更新対象(&K)";
inline constexpr char MenuEditOptions[] = "編集ｵﾌﾟｼｮﾝ(&M)...";
inline constexpr char MenuBusIncrement[] = "ﾊﾞｽ延伸時の加算値(&D)...";
inline constexpr char MenuKeepCursorSpan[] = "ｶｰｿﾙ端点移動時のｶｰｿﾙ幅の保持(&Q)";
inline constexpr char MenuKeepWidthCursorSpan[] = "幅ｶｰｿﾙ";
inline constexpr char MenuKeepTriggerCursorSpan[] = "ﾄﾘｶﾞｶｰｿﾙ";
inline constexpr char MenuKeepBothCursorSpans[] = "両方とも設定";
// Our own items for the two dialogs that have no menu item of their own.
inline constexpr char MenuValueLineStyles[] = "論理値の線ｽﾀｲﾙ(&Y)...";
inline constexpr char MenuDoubleClickValues[] = "ダブルクリックで使用する論理値(&W)...";
// The tool bars' show/hide items.
inline constexpr char MenuColorBar[] = "[色]ﾂｰﾙ ﾊﾞｰ(&B)";
inline constexpr char MenuLineBar[] = "[線]ﾂｰﾙ ﾊﾞｰ(&I)";

}  // namespace pulsor::ui
