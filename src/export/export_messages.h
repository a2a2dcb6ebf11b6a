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

// ---- The data exports (binary, text, Intel HEX): CPtoDlg ----
inline constexpr char DataRunButton[] = "実行";
inline constexpr char DataCancelButton[] = "ｷｬﾝｾﾙ";
inline constexpr char DataWidthLabel[] = "ﾃﾞｰﾀ幅(&W):";
inline constexpr char DataWidthUnit[] = "ﾋﾞｯﾄ";
inline constexpr char DataWidthItems[][4] = {"8", "16", "32", "64", "128", "256"};
inline constexpr char DataEndianLabel[] = "多ﾊﾞｲﾄ時のｴﾝﾃﾞｨｱﾝ(&E):";
inline constexpr char DataEndianItems[][64] = {"ﾘﾄﾙ（下位ﾊﾞｲﾄを先に出力）", "ﾋﾞｯｸﾞ（上位ﾊﾞｲﾄを先に出力）"};
inline constexpr char DataSignalListLabel[] = "信号名ﾘｽﾄ(&L):";
inline constexpr char DataSignalListNote[] = "ﾀﾞﾌﾞﾙｸﾘｯｸで組み合わせに追加できます。";
inline constexpr char DataPeriodGroup[] = "ﾋﾟﾘｵﾄﾞ（ｻﾝﾌﾟﾘﾝｸﾞ間隔）の設定";
inline constexpr char DataPeriodClock[] = "ｸﾛｯｸ信号";
inline constexpr char DataPeriodFixed[] = "周期、もしくは周波数";
inline constexpr char DataPeriodScale[] = "時間目盛り";
inline constexpr char DataEdgeItems[][16] = {"立上り", "立下り", "両ｴｯｼﾞ"};
inline constexpr char DataFromOrigin[] = "原点基準(&0)";
// ---- The analog export: CPtoTxtAnaDlg and CCopyVEProfileDlg ----
inline constexpr char AnalogRunButton[] = "実行";
inline constexpr char AnalogCancelButton[] = "ｷｬﾝｾﾙ";
inline constexpr char AnalogSignalList[] = "変換可能な信号名のﾘｽﾄ(&L):";
inline constexpr char AnalogProfileGroup[] = "ﾌﾟﾛﾌｧｲﾙ";
inline constexpr char AnalogVoltageGroup[] = "電圧";
inline constexpr char AnalogEdgeGroup[] = "立上り/立下りｴｯｼﾞ";
inline constexpr char AnalogHigh[] = "&High";
inline constexpr char AnalogQuad2[] = "4値&2:";
inline constexpr char AnalogQuad1[] = "4値&1:";
inline constexpr char AnalogLow[] = "Lo&w";
inline constexpr char AnalogVolt[] = "V";
inline constexpr char AnalogRiseWidth[] = "幅(&B):";
inline constexpr char AnalogFallWidth[] = "幅(&O):";
inline constexpr char AnalogRisePosition[] = "位置(&R):";
inline constexpr char AnalogFallPosition[] = "位置(&D):";
inline constexpr char AnalogPercent[] = "%";
inline constexpr char AnalogRange[] = "処理時間範囲(&I):";
inline constexpr char AnalogTilde[] = "～";
inline constexpr char AnalogCopyButton[] = "ﾌﾟﾛﾌｧｲﾙのｺﾋﾟｰ(&C)...";
// The copy button's popup (IDR_COPY_VEPROFILE).
inline constexpr int ID_COPY_VEPROFILE = 32981;
inline constexpr int ID_IMPORT_VEPROFILE = 32982;
inline constexpr char AnalogCopyMenu[] = "信号間でｺﾋﾟｰ(&C)";
inline constexpr char AnalogImportMenu[] = "設定ﾌｧｲﾙからｲﾝﾎﾟｰﾄ(I)...";
inline constexpr char AnalogImportCaption[] = "ｲﾝﾎﾟｰﾄ元の設定ﾌｧｲﾙの位置と名前を指定してください";
// The copy dialog: W is one of the two words below.
inline constexpr char ProfileCopyWord[] = "ｺﾋﾟｰ";
inline constexpr char ProfileImportWord[] = "ｲﾝﾎﾟｰﾄ";
inline constexpr char ProfileCopyTitle[] = "ﾌﾟﾛﾌｧｲﾙの";      // + W
inline constexpr char ProfileCopySource[] = "元の信号(&S)";   // W +
inline constexpr char ProfileCopyDestination[] = "先の信号(&D)";  // W +
inline constexpr char ProfileCopyNote[] = "先は複数選択できます。";  // W +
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

// ---- The VCD export (no option dialog) ----
inline constexpr char MenuExportVcd[] = "VCD(&C)...";
inline constexpr char FilterExportVcd[] = "VCD (*.vcd)|*.vcd|全て(*.*)|*.*||";
inline constexpr char TitleExportVcd[] = "VCDﾌｧｲﾙに保存 - %s";
// ---- The WaveJSON export ----
inline constexpr char MenuExportWaveJson[] = "WaveJSON(&J)...";
inline constexpr char FilterExportWaveJson[] = "WaveJSON (*.json)|*.json|全て(*.*)|*.*||";
inline constexpr char TitleExportWaveJson[] = "WaveJSON形式ﾌｧｲﾙに保存 - %s";
inline constexpr char WaveJsonPeriodLabel[] = "1文字の周期(&P):";
inline constexpr char WaveJsonPeriodHint[] = "空欄: ﾒｲﾝｸﾞﾘｯﾄﾞの間隔";
inline constexpr char WaveJsonSignalsLabel[] = "信号(&S) (空欄: すべての行):";
inline constexpr char WaveJsonFromOrigin[] = "時間原点から(&O)";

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

// ---- The data exports (binary, text, Intel HEX) ----
inline constexpr std::string_view DataPeriodUnreadable =
    "ﾋﾟﾘｵﾄﾞを時間値、もしくは周波数として認識できません。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view DataNoTimeScale = "有効な時間目盛りの幅が選択されていません。";
inline constexpr std::string_view DataNoClock = "有効なｸﾛｯｸが選択されていません。";
// %s is the step number of the writer.
inline constexpr std::string_view DataInternalError = "内部ｴﾗｰが発生しました。(SaveAsOther%s)";
inline constexpr std::string_view DataBitCount =
    "信号の組み合わせに指定された信号の数と、ﾃﾞｰﾀ幅に指定されたﾋﾞｯﾄ数が異なっています。\r\n\r\n信号の総数とﾃﾞｰﾀ幅を合わせてください。";
inline constexpr std::string_view DataNotLowHigh =
    "処理対象の信号にL、H以外の論理値が使用されています。\r\n\r\nこれらの論理値はすべてLとして処理を続行します。";
inline constexpr std::string_view DataBusNotBinary =
    "ﾊﾞｽ値に0、1以外の値が使用されています。\r\n\r\nこれらの値はすべて0として処理を続行します。";
// A sampling step of 0: a period of 0, or a sampling clock without a period.
// (Our own text.)
inline constexpr std::string_view DataZeroStep =
    "ｻﾝﾌﾟﾘﾝｸﾞ間隔が0になっています。\r\n\r\n0より大きいﾋﾟﾘｵﾄﾞを指定してください。";
// More data than any user wants in one file; %s is the size in bytes the
// export would write. (Our own text.)
inline constexpr std::string_view DataTooLarge =
    "出力するﾃﾞｰﾀが大きすぎます。(%sﾊﾞｲﾄ)\r\n\r\nﾋﾟﾘｵﾄﾞを長くするか、時間の範囲を狭くしてください。";
// Segment addresses reach 1 MiB; further records would land on the first
// ones again. (Our own text.)
inline constexpr std::string_view DataHexTooLarge =
    "Intel HEX形式で出力できるﾃﾞｰﾀは1Mﾊﾞｲﾄ(1048576ﾊﾞｲﾄ)までです。\r\n\r\nﾋﾟﾘｵﾄﾞを長くするか、時間の範囲を狭くしてください。";

// ---- The analog export ----
inline constexpr std::string_view AnalogNoSelection = "処理対象の信号が選択されていません。";
// %d is the number of signals that failed.
inline constexpr std::string_view AnalogErrorCount = "処理中に%d個のエラーが発生しました。";
// %s is the signal's first name line.
inline constexpr std::string_view AnalogNoWave =
    "信号\"%s\"には有効な波形がありません。\r\n\r\n正しい信号が指定されているかを確認してください。";
inline constexpr std::string_view AnalogBadRange =
    "信号\"%s\"の処理時間範囲が異常です。\r\n\r\n正しい時間範囲を入力してください。";
inline constexpr std::string_view AnalogBadLevels =
    "信号\"%s\"の電圧ﾌﾟﾛﾌｧｲﾙの値が異常です。\r\n\r\n値を確認してください。";
inline constexpr std::string_view AnalogTooFewLevels =
    "信号\"%s\"の電圧ﾌﾟﾛﾌｧｲﾙの入力数が不足しています。\r\n\r\n必要な電圧値を入力してください。";
inline constexpr std::string_view AnalogBadRisePercent =
    "信号\"%s\"の立上り位置指定が異常です。\r\n\r\n0～100の範囲で値を入力してください。";
inline constexpr std::string_view AnalogBadRiseWidth =
    "信号\"%s\"の立上り時間幅指定が異常です。\r\n\r\n正の時間値を単位付きで入力してください。";
inline constexpr std::string_view AnalogBadFallPercent =
    "信号\"%s\"の立下り位置指定が異常です。\r\n\r\n0～100の範囲で値を入力してください。";
// (Our own text, worded as the rise width's.)
inline constexpr std::string_view AnalogBadFallWidth =
    "信号\"%s\"の立下り時間幅指定が異常です。\r\n\r\n正の時間値を単位付きで入力してください。";
// %s is the chosen path.
inline constexpr std::string_view AnalogNotCreated =
    "出力ﾌｧｲﾙ\"%s\"を作成することができませんでした。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。";
inline constexpr std::string_view AnalogNoWaveInRange =
    "信号\"%s\"の指定された時間範囲には有効な波形がありません。\r\n\r\n正しい信号が指定されているかを確認してください。";
inline constexpr std::string_view AnalogConversionFailed =
    "信号\"%s\"の変換が正常に行われませんでした。波形とﾌﾟﾛﾌｧｲﾙを確認してください。\r\n\r\n"
    "出力されたﾌｧｲﾙのｴﾗｰ発生箇所には、ｴﾗｰの要因が書き込まれています。\r\n"
    "・ﾀｲﾐﾝｸﾞｴﾗｰ：\"TimingError\"\r\n"
    "・電圧へ変換できない論理値があった：\"LogicError\"\r\n"
    "・電圧値ﾌﾟﾛﾌｧｲﾙが入力されていない：\"VoltageError\"\r\n"
    "・内部ｴﾗｰ：\"InternalError\"";
// Shown once per signal while its table is written.
inline constexpr std::string_view AnalogInternalError0 = "変換処理中に内部ｴﾗｰ0が発生しました。";
inline constexpr std::string_view AnalogInternalError1 = "変換処理中に内部ｴﾗｰ1が発生しました。";
inline constexpr std::string_view AnalogLowMissing = "論理値 Low の電圧値ﾌﾟﾛﾌｧｲﾙが入力されていません。ｴﾗｰが発生しました。";
inline constexpr std::string_view AnalogQuad1Missing = "論理値 4値1 の電圧値ﾌﾟﾛﾌｧｲﾙが入力されていません。ｴﾗｰが発生しました。";
inline constexpr std::string_view AnalogQuad2Missing = "論理値 4値2 の電圧値ﾌﾟﾛﾌｧｲﾙが入力されていません。ｴﾗｰが発生しました。";
inline constexpr std::string_view AnalogHighMissing = "論理値 High の電圧値ﾌﾟﾛﾌｧｲﾙが入力されていません。ｴﾗｰが発生しました。";
inline constexpr std::string_view AnalogLogicError = "電圧へ変換できない論理値がありました。ｴﾗｰが発生しました。";
inline constexpr std::string_view AnalogTimingError = "ﾀｲﾐﾝｸﾞｴﾗｰが発生しました。";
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

// ---- The VCD export ----
// Nothing of the chosen rows is a logic row, clock or bus. (Our own text.)
inline constexpr std::string_view VcdNoRows =
    "VCDに出力できる信号がありません。\r\n\r\nﾛｼﾞｯｸ信号、ｸﾛｯｸ、ﾊﾞｽのいずれかを含めてください。";
// Warnings; %s is the list of row names. (Our own texts.)
inline constexpr std::string_view VcdRowsLeftOut = "次の信号はVCDで表せないため出力しませんでした: %s";
inline constexpr std::string_view VcdValuesAsX = "次の信号のL/H/Z/X以外の値はXとして出力しました: %s";
inline constexpr std::string_view VcdBusTextsAsX = "次のﾊﾞｽの数値として読めない値はすべてXとして出力しました: %s";
// A change point between two femtoseconds. (Our own text.)
inline constexpr std::string_view VcdTimesRounded = "1fs単位で表せない時刻を1fs単位に丸めて出力しました。";
// Times beyond 2^63 of the finest unit they need. (Our own text.)
inline constexpr std::string_view VcdTooLong =
    "ﾁｬｰﾄが長すぎるため、VCDの時刻で表せません。\r\n\r\n処理をおこなう時間の範囲を狭めてください。";
// ---- The WaveJSON export (our own texts) ----
inline constexpr std::string_view WaveJsonBadPeriod =
    "1文字の周期には正の時間を指定してください。";
// %s: the number of characters a row would need.
inline constexpr std::string_view WaveJsonTooManySamples =
    "1行の文字数が多すぎます(%s文字)。\r\n\r\n1行が1048576文字以下になるよう周期を長くするか範囲を狭くしてください。";
// Warnings; %s is the list of rows.
inline constexpr std::string_view WaveJsonBetweenSamples =
    "次の行はｻﾝﾌﾟﾙの間で変化しています。ｻﾝﾌﾟﾙ時点の値だけを出力しました(括弧内は最初の変化の時間)。\r\n%s";
inline constexpr std::string_view WaveJsonSlopes =
    "次の行の傾斜したｴｯｼﾞはWaveJSONでは表せません。\r\n%s";
inline constexpr std::string_view WaveJsonBlankRows =
    "次の行の波形はWaveJSONでは表せないため、空白行として出力しました。\r\n%s";
inline constexpr std::string_view WaveJsonMasks = "次の行のﾏｽｸは出力されません。\r\n%s";
inline constexpr std::string_view WaveJsonNoCharacter =
    "次の行にはWaveJSONの文字がない値があります。Xとして出力しました。\r\n%s";
inline constexpr std::string_view WaveJsonNotWritten = "ﾏｰｸ、ｺﾒﾝﾄおよびｶｰｿﾙはWaveJSONに出力されません。";

}  // namespace pulsor::msg
