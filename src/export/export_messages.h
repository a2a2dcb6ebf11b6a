#pragma once
// The export side's own texts, byte for byte as the program shows and writes
// them: menus, file filters, dialog titles and labels (pulsor::ui), and the
// messages (pulsor::msg). "\r\n" is a carriage return and a line feed; "%s"
// and "%d" are filled in by the code that shows the text.

#include <string_view>

#include "model/messages.h"

namespace pulsor::ui {

// The export popup of the file menu (the file menu's own text is the
// editor's, in app/frame/app_texts.h, so the editor can include both headers).
inline constexpr char MenuExport[] = "ｴｸｽﾎﾟｰﾄ(&V)";

inline constexpr char MenuExportBinary[] = "ﾊﾞｲﾅﾘ(&B)...";
inline constexpr char MenuExportText[] = "ﾃｷｽﾄ(&T)...";
inline constexpr char MenuExportIntelHex[] = "&Intel HEX...";
inline constexpr char MenuExportEps[] = "&EPS(Encupsulated PostScript)...";
inline constexpr char MenuExportAnalog[] = "ﾃｷｽﾄ ｱﾅﾛｸﾞ(&A)...";
inline constexpr char MenuExportVhdl[] = "&VHDL...";
inline constexpr char MenuExportVerilog[] = "Ve&rilog HDL...";
inline constexpr char MenuExportVt800[] = "&VT800用ﾊﾟﾀｰﾝﾌｧｲﾙ...";

inline constexpr char FilterExportBinary[] = "ﾊﾞｲﾅﾘﾌｧｲﾙ(*.bin)|*.bin|全て(*.*)|*.*||";
inline constexpr char FilterExportText[] = "ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|全て(*.*)|*.*||";
inline constexpr char FilterExportIntelHex[] = "Intel HEXﾌｧｲﾙ(*.hex)|*.hex|全て(*.*)|*.*||";
inline constexpr char FilterExportEps[] =
    "EPS(Encupsulated PostScript)ﾌｧｲﾙ(*.eps)|*.eps|全て(*.*)|*.*||";
inline constexpr char FilterExportAnalog[] = "ﾃｷｽﾄ ｱﾅﾛｸﾞﾌｧｲﾙ(*.dat)|*.dat|全て(*.*)|*.*||";
inline constexpr char FilterExportVhdl[] = "VHDLｿｰｽﾌｧｲﾙ(*.vhd)|*.vhd|全て(*.*)|*.*||";
inline constexpr char FilterExportVerilog[] = "Verilog HDLｿｰｽﾌｧｲﾙ(*.v)|*.v|全て(*.*)|*.*||";
inline constexpr char FilterExportVt800[] = "VT800 ﾊﾟﾀｰﾝﾌｧｲﾙ(*.pat)|*.pat|全て(*.*)|*.*||";

// Option dialog titles; %s is the chosen path.
inline constexpr char TitleExportBinary[] = "ﾊﾞｲﾅﾘ形式ﾌｧｲﾙに保存 - %s";
inline constexpr char TitleExportText[] = "ﾃｷｽﾄ形式ﾌｧｲﾙに保存 - %s";
inline constexpr char TitleExportIntelHex[] = "Intel HEX形式ﾌｧｲﾙに保存 - %s";
inline constexpr char TitleExportEps[] = "EPS形式ﾌｧｲﾙに保存 - %s";
inline constexpr char TitleExportAnalog[] = "ﾃｷｽﾄ ｱﾅﾛｸﾞ形式ﾌｧｲﾙに保存 - %s";
inline constexpr char TitleExportVhdl[] = "VHDLｿｰｽﾌｧｲﾙに保存 - %s";
inline constexpr char TitleExportVerilog[] = "Verilog HDLｿｰｽﾌｧｲﾙに保存 - %s";
inline constexpr char TitleExportVt800[] = "VT800ﾊﾟﾀｰﾝﾌｧｲﾙに保存 - %s";

// The save dialog of every export.
inline constexpr char ExportSaveCaption[] = "保存するﾌｧｲﾙの位置と名前を指定してください";

// The settings popup and its file dialogs.
inline constexpr char MenuSettingsPopup[] = "設定";
inline constexpr char MenuSettingsSave[] = "保存(&S)...";
inline constexpr char MenuSettingsRestore[] = "復元(&R)...";
inline constexpr char FilterSettings[] = "設定ﾌｧｲﾙ(*.cfg)|*.cfg||";
inline constexpr char ExtensionSettings[] = "cfg";
inline constexpr char SettingsSaveCaption[] = "保存する設定ﾌｧｲﾙの位置と名前を指定してください";
inline constexpr char SettingsRestoreCaption[] = "復元する設定ﾌｧｲﾙの位置と名前を指定してください";

// The time-range dialog and the button that opens it.
inline constexpr char TimeAreaButton[] = "処理をおこなう時間の範囲(&A)...";
inline constexpr char TimeAreaCaption[] = "処理対象の時間範囲";
inline constexpr char TimeAreaAll[] = "すべて(&A)";
inline constexpr char TimeAreaRange[] = "範囲を指定(&R)";
inline constexpr char TimeAreaTilde[] = "～";
// The hint below the two edits: an example of a typed range. (Our own text.)
inline constexpr char TimeAreaHint[] = "例: 100ns ～ 20us";

// The data dialog's combination field.
inline constexpr char CombinationLabel[] = "ﾃﾞｰﾀに変換する信号の組み合わせ式(&S):";

// The VHDL and Verilog dialogs.
inline constexpr char HdlSignalsLabel[] = "出力する信号名(ｽﾍﾟｰｽ区切り)(&S):";
inline constexpr char HdlSignalListLabel[] = "信号一覧(ﾀﾞﾌﾞﾙｸﾘｯｸで追加)(&L):";
inline constexpr char HdlFromOrigin[] = "原点基準(&0)";
inline constexpr char VhdlUnitLabel[] = "単位(&U):";
inline constexpr char VerilogTimeScaleLabel[] = "&timescale:";
inline constexpr char VhdlUnitItems[][3] = {"ps", "ns", "us", "ms"};
// The last, empty item is part of the list.
inline constexpr char VerilogTimeScaleItems[][6] = {"1ps",  "10ps", "100ps", "1ns",   "10ns", "100ns",
                                                    "1us",  "10us", "100us", "1ms",   ""};

// The EPS dialog: the time-range button and the two buttons below.
inline constexpr char EpsDialogCaption[] = "変換";
inline constexpr char EpsRunButton[] = "実行";
inline constexpr char EpsCancelButton[] = "ｷｬﾝｾﾙ";

// The buttons of the other option dialogs and of the time-range dialog.
inline constexpr char DialogOk[] = "OK";
inline constexpr char DialogCancel[] = "ｷｬﾝｾﾙ";

// ---- The tester pattern export (CPtoVT800Dlg) ----
inline constexpr char TesterPinGroup[] = "ピン定義";
inline constexpr char TesterSignalColumn[] = "信号";
inline constexpr char TesterChannelColumn[] = "チャンネル番号";
inline constexpr char TesterVoltageGroup[] = "電圧プロファイル";
inline constexpr char TesterInputLabel[] = "入力:";
inline constexpr char TesterOutputLabel[] = "出力:";
inline constexpr char TesterVilLabel[] = "V&IL:";
inline constexpr char TesterVihLabel[] = "&VIH:";
inline constexpr char TesterVolLabel[] = "VO&L:";
inline constexpr char TesterVohLabel[] = "VO&H:";
inline constexpr char TesterVoltUnit[] = "V";
inline constexpr char TesterIdxiCheck[] = "&IDXI命令によるコード圧縮を行なう";
inline constexpr char TesterRunButton[] = "実行";
inline constexpr char TesterCancelButton[] = "ｷｬﾝｾﾙ";

}  // namespace pulsor::ui

namespace pulsor::msg {

// Every writer.
inline constexpr std::string_view NoOutputFile = "出力ﾌｧｲﾙを指定してください。";
inline constexpr std::string_view OutputNotCreated =
    "出力ﾌｧｲﾙを作成することができませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。";
inline constexpr std::string_view SaveCompleted = "保存を完了しました。";

// The time-range dialog.
inline constexpr std::string_view AreaStartEntry = StartTimeEntry;
inline constexpr std::string_view AreaEndEntry = EndTimeEntry;
inline constexpr std::string_view AreaReversed =
    "開始時間より早い時間が終了時間に指定されています。\r\n\r\n正しい時間値を入力してください。";
inline constexpr std::string_view AreaEqual =
    "開始時間と終了時間が同じです。\r\n\r\n有効な時間範囲を入力してください。";

// The exported range.
inline constexpr std::string_view WrongRange =
    "処理対象の時間範囲として誤った範囲が入力されています。\r\n\r\n内容を見直してください。";
inline constexpr std::string_view WrongRangeStart =
    "処理対象の時間範囲の開始値に誤った範囲が入力されています。\r\n\r\n内容を見直してください。";
inline constexpr std::string_view NoWaveInRange =
    "処理対象の時間範囲に指定されている時間範囲には波形がありません。\r\n\r\n内容を見直してください。";

// The signal combination; %s is the term as written.
inline constexpr std::string_view CombinationRangeSyntax =
    "信号\"%s\"のﾋﾞｯﾄ範囲指定の記述に誤りがあります。\r\n\r\n記述が正しいか確認してください。(1)";
inline constexpr std::string_view CombinationBitSyntax =
    "信号\"%s\"のﾋﾞｯﾄ範囲指定の記述に誤りがあります。\r\n\r\n記述が正しいか確認してください。(0)";
inline constexpr std::string_view CombinationNotFound =
    "信号\"%s\"が見つかりませんでした。\r\n\r\n信号名が正しいか確認してください。";
inline constexpr std::string_view CombinationNotBus =
    "ﾊﾞｽ信号ではない信号\"%s\"に対して、ﾋﾞｯﾄ範囲が指定されています。\r\n\r\n記述が正しいか確認してください。";
inline constexpr std::string_view CombinationTooWide =
    "ﾊﾞｽ信号\"%s\"に対して、ﾊﾞｽの幅を超えるﾋﾞｯﾄ範囲が指定されています。\r\n\r\n記述が正しいか確認してください。";
inline constexpr std::string_view CombinationEmpty = "変換対象の信号の組み合わせを指定してください。";

// The VHDL and Verilog signal selection; %s is the item.
inline constexpr std::string_view HdlNoSignals = "変換対象の信号を指定してください。";
inline constexpr std::string_view HdlSignalNotFound =
    "信号名\"%s\"が見つかりませんでした。\r\n\r\n記述が正しいか確認してください。";
// A name that the output's code page cannot hold; the first %s is the name,
// the second the character. (Our own text: writing "?" in its place would
// give a file that declares nothing the test bench knows.)
inline constexpr std::string_view HdlNameNotWritable =
    "信号名\"%s\"には、ﾌｧｲﾙに出力できない文字\"%s\"が含まれています。\r\n\r\n信号名を確認してください。";

// The settings file.
inline constexpr std::string_view SettingsNotWritten =
    "出力できませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。";
inline constexpr std::string_view SettingsSaved = "設定を保存しました。";
inline constexpr std::string_view SettingsNotRead =
    "入力ﾌｧｲﾙを処理できませんでした。\r\n\r\n正しいﾌｧｲﾙが指定されているかを確認してください。";
inline constexpr std::string_view SettingsRestored = "設定を復元しました。";
// A setting whose value does not come back the same from a settings file
// (a character of no code page 932 code, a line break, or "="); %s is the key.
// (Our own text.)
inline constexpr std::string_view SettingNotKept =
    "設定\"%s\"の値には設定ﾌｧｲﾙに保存できない文字が含まれています。\r\n\r\n復元しても同じ値にはなりません。";

// The EPS writer.
inline constexpr std::string_view EpsInternalError = "内部ｴﾗｰが発生しました。(SaveAsEPS0)";
// A text of the chart that the file's code page cannot hold; the first %s is
// the text, the second the character. The drawing is still written, with
// "?" (or the nearest code, as 0x5C for "¥") in the character's place. (Our
// own text.)
inline constexpr std::string_view EpsTextNotWritable =
    "文字列\"%s\"には、ﾌｧｲﾙに出力できない文字\"%s\"が含まれています。\r\n\r\nその文字は別の文字に置き換えて出力しました。";
// A page wider or higher than a drawing can place (a very long range at a
// fine zoom). (Our own text.)
inline constexpr std::string_view EpsPageTooLarge =
    "出力する図が大きすぎます。\r\n\r\n時間の範囲を狭くするか、表示の倍率を下げてください。";

// ---- The tester pattern export ----
inline constexpr std::string_view TesterDoneCaption = "VT800用ﾊﾟﾀｰﾝﾌｧｲﾙを保存";
inline constexpr std::string_view TesterTooManySets =
    "保存を完了しましたが、Timing Setの数が16を超えています。このエラーは、処理対象の波形が複雑すぎる時に発生します。\r\n\r\n波形を単純化してください。";
inline constexpr std::string_view TesterPatternNotCreated =
    "ﾊﾟﾀｰﾝﾌｧｲﾙを作成することができませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。(0)";
inline constexpr std::string_view TesterPatternNotReread =
    "ﾊﾟﾀｰﾝﾌｧｲﾙを作成することができませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。(1)";
inline constexpr std::string_view TesterPatternNotRewritten =
    "ﾊﾟﾀｰﾝﾌｧｲﾙを作成することができませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。(2)";
inline constexpr std::string_view TesterPinNameNotCreated =
    "ﾋﾟﾝ名称定義ﾌｧｲﾙを作成することができませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。";
inline constexpr std::string_view TesterPinGroupNotCreated =
    "ﾋﾟﾝｸﾞﾙｰﾌﾟ定義ﾌｧｲﾙを作成することができませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。";
inline constexpr std::string_view TesterConditionNotCreated =
    "信号条件ﾌｧｲﾙを作成することができませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。";
inline constexpr std::string_view TesterBusValueUnreadable =
    "ﾊﾞｽ値の変換に失敗しました。ﾊﾞｽ値はすべてXとして処理を続行します。";
// A main grid without a usable step: no tester period. (Our own text.)
inline constexpr std::string_view TesterNoPeriod =
    "ﾃｽﾀ周期となるﾒｲﾝｸﾞﾘｯﾄﾞの間隔が設定されていません。\r\n\r\nﾒｲﾝｸﾞﾘｯﾄﾞの間隔を設定してください。";
// More vectors than any tester program holds (a tiny grid step over a long
// chart). (Our own text.)
inline constexpr std::string_view TesterTooManyVectors =
    "ﾍﾞｸﾀの数が多すぎます。\r\n\r\nﾒｲﾝｸﾞﾘｯﾄﾞの間隔を大きくしてください。";
// A pin name the files' code page cannot hold; the first %s is the name,
// the second the character. (Our own text.)
inline constexpr std::string_view TesterNameNotWritable = HdlNameNotWritable;

}  // namespace pulsor::msg
