#pragma once
// The texts of the editing dialogs and the two attribute tool bars: captions,
// field labels, choices and messages, as the program shows them. Labels that
// the program did not name before are marked as our own.

#include <string_view>

namespace pulsor::ui {

// ---- Adding and changing a row ---------------------------------------------
// Our own labels: the captions, the page names and the fields of the pages.
inline constexpr char AddSignalCaption[] = "信号の追加";
inline constexpr char SignalSettingsCaption[] = "信号の設定";
inline constexpr char SignalNameLabel[] = "信号名(&N):";
inline constexpr char SignalIoLabel[] = "I/O(&O):";
inline constexpr char SignalNegativeLogic[] = "負論理(&B)";
// What the I/O box offers; any other text is taken as well.
inline constexpr const char* IoLabelChoices[] = {"IN", "OUT", "I/O", "Internal"};

// One page per row kind, in this order.
inline constexpr char PageSignal[] = "ﾛｼﾞｯｸ";
inline constexpr char PageClock[] = "ｸﾛｯｸ";
inline constexpr char PageBus[] = "ﾊﾞｽ";
inline constexpr char PageSine[] = "ｻｲﾝ波";
inline constexpr char PageCapacitor[] = "ｺﾝﾃﾞﾝｻ";
inline constexpr char PagePattern[] = "ﾊﾟﾀｰﾝ";
inline constexpr char PageBlankRow[] = "空白行";

inline constexpr char StartValueLabel[] = "初期値(&S):";
// Start choices, by page; the index is the start choice.
inline constexpr const char* SignalStartChoices[] = {"L", "H", "Z", "X", "論理式で描画", "真理値表で描画"};
inline constexpr const char* ClockStartChoices[] = {"L", "H"};
inline constexpr const char* BusStartChoices[] = {"すべて0", "すべて1", "Z", "X", "四則演算式で描画"};
inline constexpr const char* PatternStartChoices[] = {"L", "H", "ﾊﾟﾀｰﾝ式で描画"};

inline constexpr char FrequencyLabel[] = "周波数/周期(&F):";
inline constexpr char DutyLabel[] = "ﾃﾞｭｰﾃｨ比(%)(&D):";
inline constexpr char PhaseLabel[] = "位相(&P):";
inline constexpr char LengthModeLabel[] = "長さ(&L):";
// Indexed by length mode: fixed, automatic, unlimited.
inline constexpr const char* LengthModeChoices[] = {"固定(表示範囲の右端まで)", "自動(波形の終端まで)", "無制限"};
inline constexpr char BasePositionLabel[] = "基準位置(&R):";
// Indexed by base position: the left end (time 0), the time origin.
inline constexpr const char* BasePositionChoices[] = {"左端", "時間原点"};
inline constexpr char StartAngleLabel[] = "開始角度(&A):";
inline constexpr char BusWidthLabel[] = "ﾋﾞｯﾄ数(&W):";
inline constexpr char RadixLabel[] = "基数(&X):";
inline constexpr char PrefixLabel[] = "前置文字列(&E):";
inline constexpr char SuffixLabel[] = "後置文字列(&U):";
inline constexpr char ZeroPadLabel[] = "上位桁を0で埋める(&Z)";
inline constexpr char UnderscoreLabel[] = "4桁ごとに_を入れる(&G)";

// The time-scale dialog's texts are with the annotations'
// (view/annotations/annotation_messages.h); its caption for a row's settings is
// msg::TimeScaleCaption.

// ---- Combining a bus and splitting one ----------------------------------------------
inline constexpr char BusCombineCaption[] = "選択された信号をﾊﾞｽにまとめる";
inline constexpr char BusCombineNameLabel[] = "バス名(&N):";
inline constexpr char BusCombineReverse[] = "&bit並び反転";
inline constexpr char BusEndianLabel[] = "ﾋﾞｯｸﾞ / ﾘﾄﾙｴﾝﾃﾞｨｱﾝ(&E):";
// Indexed by bit order: little endian, big endian. Two blanks after "ﾘﾄﾙ"
// line the two up.
inline constexpr const char* BusCombineEndianChoices[] = {"ﾘﾄﾙ  （先頭行を最下位ﾋﾞｯﾄに展開する）",
                                                          "ﾋﾞｯｸﾞ （先頭行を最上位ﾋﾞｯﾄに展開する）"};
inline constexpr char BusCombineRadixLabel[] = "基底(&N):";
// Indexed by radix; the bus page of the row dialog offers the same.
inline constexpr const char* RadixChoices[] = {"2進法", "8進法", "10進法", "16進法"};
// The proposed bus name: base, first and last bit number.
inline constexpr char BusNameFormat[] = "%s[%d..%d]";

inline constexpr char BusSplitCaption[] = "ﾊﾞｽをﾋﾞｯﾄ線に分解する";
inline constexpr char BusSplitNameLabel[] = "主信号名(&N):";
inline constexpr const char* BusSplitEndianChoices[] = {"ﾘﾄﾙ  （最下位ﾋﾞｯﾄを先頭行に展開する）",
                                                        "ﾋﾞｯｸﾞ （最上位ﾋﾞｯﾄを先頭行に展開する）"};
inline constexpr char BusSplitNumberingLabel[] = "&bit番号の割り振り:";
// Indexed: ascending, descending.
inline constexpr const char* BusSplitNumberingChoices[] = {"昇順", "降順"};

// ---- Editing options ------------------------------------------------------------------
inline constexpr char EditOptionsCaption[] = "編集ｵﾌﾟｼｮﾝ";
inline constexpr char EraseModeLabel[] = "波形削除時の処理(&E):";
// Indexed by erase mode.
inline constexpr const char* EraseModeChoices[] = {"消去され、以降左詰めされる", "Lでクリア", "Hでクリア",
                                                   "Zでクリア", "Xでクリア"};
inline constexpr char PasteModeLabel[] = "貼り付け時の処理(&P):";
// Indexed by paste mode.
inline constexpr const char* PasteModeChoices[] = {"上書", "挿入"};

inline constexpr char BusIncrementCaption[] = "ﾊﾞｽ延伸時の加算値";
inline constexpr char BusIncrementLabel[] = "加算値(&A):";

// ---- Double-click values ------------------------------------------------------------
inline constexpr char DoubleClickValuesCaption[] = "ダブルクリックで使用する論理値";
inline constexpr char DoubleClickCheckColumn[] = "チェック";
inline constexpr char DoubleClickNameColumn[] = "名前";
inline constexpr char DoubleClickMark[] = "○";
// The rows of the list, top to bottom (their value codes are with the
// dialog's record).
inline constexpr const char* DoubleClickValueNames[] = {"L",   "4値1", "4値2", "H",   "Z",  "X",
                                                        "L/H", "L…H",  "H…L",  "L→H", "H→L"};

// ---- Line styles per logic value ------------------------------------------------------
inline constexpr char ValueLineStylesCaption[] = "論理値の線ｽﾀｲﾙ";
inline constexpr char ValueLineStylesApply[] =
    "波形追加とﾀﾞﾌﾞﾙｸﾘｯｸでの論理値変化時にはこのｽﾀｲﾙを自動設定する(&V)";
// Our own labels of the dialog's fields.
inline constexpr char ValueLineStylesListLabel[] = "論理値(&L):";
inline constexpr char ValueLineStylesColorLabel[] = "色(&C):";
inline constexpr char ValueLineStylesStyleLabel[] = "線のｽﾀｲﾙ(&S):";
inline constexpr char ValueLineStylesWidthLabel[] = "線の太さ(&W):";

// ---- The attribute tool bars ------------------------------------------------------
inline constexpr char ColorBarTitle[] = "[色]";
inline constexpr char LineBarTitle[] = "[線]";
inline constexpr char ColorBarColor[] = "色";  // our own: the colour button
inline constexpr char ColorBarFont[] = "ﾌｫﾝﾄ:";
inline constexpr char ColorBarBold[] = "ﾎﾞｰﾙﾄﾞ";
inline constexpr char ColorBarItalic[] = "ｲﾀﾘｯｸ";
inline constexpr char LineBarStyle[] = "線:";
inline constexpr char LineBarEdge[] = "ｴｯｼﾞ:";
// Indexed by arrow flags: none, rising, falling, both.
inline constexpr const char* ArrowChoices[] = {"矢印なし", "立ち上がり矢印", "立ち下がり矢印", "立ち上がり+立ち下がり"};
inline constexpr const char* LineWidthChoices[] = {"1", "2", "4"};
// The slope box's choices, steepest first (their angles are with the tool
// bar's rules).
inline constexpr const char* SlopeChoices[] = {"垂直", "傾斜1", "傾斜2", "傾斜3"};

}  // namespace pulsor::ui

namespace pulsor::msg {

// Our own: the bus increment box holds something else than a whole number.
inline constexpr std::string_view BusIncrementEntry = "整数を入力してください。";

}  // namespace pulsor::msg
