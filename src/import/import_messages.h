#pragma once
// The import readers' own texts, byte for byte as the program shows them:
// the shared messages, the messages of the raw-data, VCD, TDML and manuscript
// readers, and the menu, file dialog and option dialog texts of the
// open-as-waveform commands.
// "\r\n" is a carriage return and a line feed.

#include <array>
#include <string_view>

#include "model/messages.h"

namespace pulsor::msg {

// ---- Shared by every reader ---------------------------------------------------

// The period of an option dialog is not a time or a frequency.
inline constexpr std::string_view ImportPeriodNotReadable = ImportPeriodEntry;
inline constexpr std::string_view ImportFileNotOpened =
    "入力ﾌｧｲﾙを開くことができませんでした。\r\n\r\n"
    "正しいﾌｧｲﾙﾊﾟｽが指定されているか、指定したﾌｧｲﾙが使用中でないかを確認してください。";
// An internal error is this, the routine's name and step number, and ")".
inline constexpr std::string_view InternalErrorHead = "内部ｴﾗｰが発生しました。(";
inline constexpr std::string_view InternalErrorTail = ")";

// ---- The binary, text and Intel HEX readers ----------------------------------------

inline constexpr std::string_view HexNoData = "指定されたﾌｧｲﾙから有効なﾃﾞｰﾀを取得できませんでした。";
inline constexpr std::string_view HexChecksumError =
    "ﾁｪｯｸｻﾑ・ｴﾗｰを検出しました。\r\n\r\nｻﾑｴﾗｰを起こした行に該当するﾃﾞｰﾀは、画面上では赤色で描画されます。";

// ---- The VCD reader -------------------------------------------------------------

inline constexpr std::string_view VcdTimescaleError = "このVCDﾌｧｲﾙを処理できません。($timescale error)";
inline constexpr std::string_view VcdScopeError = "このVCDﾌｧｲﾙを処理できません。($scope error)";
inline constexpr std::string_view VcdVarError0 = "このVCDﾌｧｲﾙを処理できません。($var error0)";
inline constexpr std::string_view VcdVarError1 = "このVCDﾌｧｲﾙを処理できません。($var error1)";
inline constexpr std::string_view VcdDataError0 = "このVCDﾌｧｲﾙを処理できません。(data error0)";
inline constexpr std::string_view VcdDataError1 = "このVCDﾌｧｲﾙを処理できません。(data error1)";
// Shown once per file; the import goes on with a width of 64.
inline constexpr std::string_view VcdBusTooWide =
    "ﾊﾞｽのﾋﾞｯﾄ幅が64を超えている信号があります。Korvane Pulsara Nimbrelでは64本以上のﾊﾞｽを扱うことが出来ません。\r\n\r\n"
    "ﾊﾞｽの値は文字列として正しく保持しようとしますが、信号の本数は64本に削減されます。";

// Our own texts for the limits this reader keeps so that no input can make it
// hold far more than the file gives: a line of more than 16 MB, and aliases
// whose copied change points would outgrow the file by far.
inline constexpr std::string_view VcdLineTooLong = "このVCDﾌｧｲﾙを処理できません。(line length error)";
inline constexpr std::string_view VcdTooManyChangePoints =
    "このVCDﾌｧｲﾙを処理できません。(too many change points)";
// A warning (the import goes on): a file whose bus values, widened to their
// declared widths, would take far more memory than the file itself; the
// values from there on are kept with the digits the file gives.
inline constexpr std::string_view VcdWideningStopped =
    "ﾊﾞｽの値をﾋﾞｯﾄ幅まで補うと大量のﾒﾓﾘが必要になるため、途中から値をﾌｧｲﾙに書かれた桁数のまま読み込みました。";
// A warning (the import goes on): value changes on lines of three or more
// tokens are not read. The two numbers are the first such line and how many
// there were.
inline constexpr std::string_view VcdLinesIgnoredFormat =
    "ｾｸｼｮﾝの外にある3個以上のﾄｰｸﾝを含む行は読み込まれませんでした。(最初は%lld行目、全部で%lld行)";

// ---- The TDML reader -------------------------------------------------------------

// The XML could not be read: this, with the reading step's text in place of %s.
inline constexpr std::string_view TdmlReadErrorFormat =
    "TDMLﾌｧｲﾙの読み取り、あるいは文法解釈中にｴﾗｰが発生しました。\r\n\r\n%s";
// The reading step's texts by result code.
inline constexpr std::string_view TdmlReadOk = "OK";
inline constexpr std::string_view TdmlReadNotOpened = "ファイルを開けませんでした.";
inline constexpr std::string_view TdmlReadTagUnclosed = "タグが>で閉じられていません.";
inline constexpr std::string_view TdmlReadNoTagName = "タグ名を取得できません.";
inline constexpr std::string_view TdmlReadTooManyEndTags = "終了タグ過多です.";
inline constexpr std::string_view TdmlReadTooManyStartTags = "開始タグ過多です.";
inline constexpr std::string_view TdmlReadBrokenTag = "不完全で解釈できないタグが存在します.";
// Our own: a document that declares entities (which could name other files
// or expand without bound) is not read, nor one nested deeper than any
// timing diagram needs.
inline constexpr std::string_view TdmlReadEntityRefused = "実体(ENTITY)を宣言した文書は読み込めません.";
inline constexpr std::string_view TdmlReadTooDeep = "要素の入れ子が深すぎます.";

// The walk stopped at something it cannot place.
inline constexpr std::string_view TdmlSyntax0 = "このTDMLﾌｧｲﾙを処理できません。(syntax0)";
inline constexpr std::string_view TdmlSyntax6 = "このTDMLﾌｧｲﾙを処理できません。(syntax6)";
inline constexpr std::string_view TdmlSyntax7 = "このTDMLﾌｧｲﾙを処理できません。(syntax7)";
inline constexpr std::string_view TdmlSyntax8 = "このTDMLﾌｧｲﾙを処理できません。(syntax8)";
inline constexpr std::string_view TdmlSyntax13 = "このTDMLﾌｧｲﾙを処理できません。(syntax13)";
inline constexpr std::string_view TdmlSyntax17 = "このTDMLﾌｧｲﾙを処理できません。(syntax17)";
inline constexpr std::string_view TdmlSyntax20 = "このTDMLﾌｧｲﾙを処理できません。(syntax20)";
inline constexpr std::string_view TdmlSyntax21 = "このTDMLﾌｧｲﾙを処理できません。(syntax21)";
inline constexpr std::string_view TdmlSyntax22 = "このTDMLﾌｧｲﾙを処理できません。(syntax22)";
inline constexpr std::string_view TdmlSyntax30 = "このTDMLﾌｧｲﾙを処理できません。(syntax30)";
inline constexpr std::string_view TdmlSyntax31 = "このTDMLﾌｧｲﾙを処理できません。(syntax31)";
inline constexpr std::string_view TdmlSyntax31_2 = "このTDMLﾌｧｲﾙを処理できません。(syntax31-2)";
inline constexpr std::string_view TdmlSyntax31_3 = "このTDMLﾌｧｲﾙを処理できません。(syntax31-3)";
inline constexpr std::string_view TdmlSyntax40 = "このTDMLﾌｧｲﾙを処理できません。(syntax40)";
inline constexpr std::string_view TdmlEventTime0 = "このTDMLﾌｧｲﾙを処理できません。(e-te illegal value0)";
inline constexpr std::string_view TdmlEventTime1 = "このTDMLﾌｧｲﾙを処理できません。(e-te illegal value1)";
inline constexpr std::string_view TdmlEventTime2 = "このTDMLﾌｧｲﾙを処理できません。(e-te illegal value2)";
inline constexpr std::string_view TdmlEventTime3 = "このTDMLﾌｧｲﾙを処理できません。(e-te illegal value3)";
inline constexpr std::string_view TdmlEventTimes = "このTDMLﾌｧｲﾙを処理できません。(e-te e-tl illegal value)";
inline constexpr std::string_view TdmlSourceNotFound = "このTDMLﾌｧｲﾙを処理できません。(two.edge-source.e not found)";
inline constexpr std::string_view TdmlSourceIllegal =
    "このTDMLﾌｧｲﾙを処理できません。(two.edge-source.e illegal value)";
inline constexpr std::string_view TdmlTargetNotFound = "このTDMLﾌｧｲﾙを処理できません。(two.edge-target.e not found)";
inline constexpr std::string_view TdmlTargetIllegal =
    "このTDMLﾌｧｲﾙを処理できません。(two.edge-target.e illegal value)";
inline constexpr std::string_view TdmlOneEdgeIllegal = "このTDMLﾌｧｲﾙを処理できません。(one.edge-e.ptr illegal value)";
inline constexpr std::string_view TdmlXOffsetNotFound =
    "このTDMLﾌｧｲﾙを処理できません。(annotation-x.offset not found)";
inline constexpr std::string_view TdmlYOffsetNotFound =
    "このTDMLﾌｧｲﾙを処理できません。(annotation-y.offset not found)";
inline constexpr std::string_view TdmlAnnotationEventIllegal =
    "このTDMLﾌｧｲﾙを処理できません。(annotation-e.ptr illegal value)";
inline constexpr std::string_view TdmlAnnotationSignalIllegal =
    "このTDMLﾌｧｲﾙを処理できません。(annotation-signal.ptr illegal value)";
inline constexpr std::string_view TdmlCursorIdNotFound = "このTDMLﾌｧｲﾙを処理できません。(tdml.cc-id not found)";
inline constexpr std::string_view TdmlSignalIdNotFound = "このTDMLﾌｧｲﾙを処理できません。(signal-id not found)";
inline constexpr std::string_view TdmlValueTypeNotFound =
    "このTDMLﾌｧｲﾙを処理できません。(tdml.value-value.type not found)";
inline constexpr std::string_view TdmlTimeUnitsNotFound =
    "このTDMLﾌｧｲﾙを処理できません。(default.time.units not found)";
inline constexpr std::string_view TdmlTimingDiagramNotFound =
    "このTDMLﾌｧｲﾙを処理できません。(tag timing.diagram not found)";

// ---- The manuscript reader ---------------------------------------------------------

inline constexpr std::string_view PsmlStepError = "このPSMLﾌｧｲﾙを処理できません。(@step error)";
// Our own texts for what a manuscript written by hand never holds: control
// characters other than blanks and line ends (a binary file), a line of more
// than a million characters, more labels than a chart can show, and no line
// that draws a signal at all (an empty file, say).
inline constexpr std::string_view PsmlBinaryData = "このPSMLﾌｧｲﾙを処理できません。(binary data)";
inline constexpr std::string_view PsmlLineTooLong = "このPSMLﾌｧｲﾙを処理できません。(line length error)";
inline constexpr std::string_view PsmlTooManyLabels = "このPSMLﾌｧｲﾙを処理できません。(too many labels)";
inline constexpr std::string_view PsmlNoSignal = "このPSMLﾌｧｲﾙを処理できません。(no signal)";

// ---- The tester pattern reader (four files) ------------------------------------------

inline constexpr std::string_view Vt800PinNameNotOpened =
    "ﾋﾟﾝ名称定義ﾌｧｲﾙを開くことができませんでした。\r\n\r\n"
    "正しいﾌｧｲﾙﾊﾟｽが指定されているか、指定したﾌｧｲﾙが使用中でないかを確認してください。";
inline constexpr std::string_view Vt800PinGroupNotOpened =
    "ﾋﾟﾝｸﾞﾙｰﾌﾟ定義ﾌｧｲﾙを開くことができませんでした。\r\n\r\n"
    "正しいﾌｧｲﾙﾊﾟｽが指定されているか、指定したﾌｧｲﾙが使用中でないかを確認してください。";
inline constexpr std::string_view Vt800ConditionNotOpened =
    "信号条件ﾌｧｲﾙを開くことができませんでした。\r\n\r\n"
    "正しいﾌｧｲﾙﾊﾟｽが指定されているか、指定したﾌｧｲﾙが使用中でないかを確認してください。";
inline constexpr std::string_view Vt800PatternNotOpened =
    "ﾊﾟﾀｰﾝﾌｧｲﾙを開くことができませんでした。\r\n\r\n"
    "正しいﾌｧｲﾙﾊﾟｽが指定されているか、指定したﾌｧｲﾙが使用中でないかを確認してください。";
// The signal-condition errors: the heading, the path, the tail, then one
// "line N : " + reason + "\r\n" per bad line.
inline constexpr std::string_view Vt800ConditionErrorHead = "信号条件ﾌｧｲﾙ\r\n";
inline constexpr std::string_view Vt800FileErrorTail = "\r\nの記述にｴﾗｰがあります。\r\n\r\nｲﾝﾎﾟｰﾄ処理を中止しました。\r\n\r\n";
inline constexpr std::string_view Vt800LinePrefix = "line ";
inline constexpr std::string_view Vt800LineSeparator = " : ";
inline constexpr std::string_view Vt800IllegalTsNumber = "Illegal Value : TS No.";
inline constexpr std::string_view Vt800IllegalPeriod = "Illegal Value : period.";
inline constexpr std::string_view Vt800IllegalWfc0 = "Illegal Name : WFC0.";
// Our own, in the manner of the WFC0 one.
inline constexpr std::string_view Vt800IllegalWfc1 = "Illegal Name : WFC1.";
// The pattern errors: the heading, the path, the tail, then the line and one
// of these.
inline constexpr std::string_view Vt800PatternErrorHead = "ﾊﾟﾀｰﾝﾌｧｲﾙ\r\n";
inline constexpr std::string_view Vt800NoTimingKeyword = "Wｷｰﾜｰﾄﾞがありません。";
// "\"" + name + this.
inline constexpr std::string_view Vt800SignalNotFoundTail = "\"という名前の信号が見つかりません。";
// Our own: a pattern whose repeats would draw more change points than a chart
// can hold.
inline constexpr std::string_view Vt800TooManyChangePoints = "ﾊﾟﾀｰﾝが長すぎるため、波形を作成できません。";

// ---- The logic-analyzer readers ------------------------------------------------------

inline constexpr std::string_view LaNoData = "指定されたﾌｧｲﾙから有効なﾃﾞｰﾀを読み取れませんでした。";
inline constexpr std::string_view LaHpNoSignal = "指定されたﾌｧｲﾙから有効なﾃﾞｰﾀを読み取れませんでした。(LoadByLA_HP2)";
inline constexpr std::string_view LaHpNoTime = "指定されたﾌｧｲﾙから有効なﾃﾞｰﾀを読み取れませんでした。(LoadByLA_HP3)";
inline constexpr std::string_view LaNdsNoSampleRate = "このﾌｧｲﾙを処理できませんでした。(LoadByLA_NDS syntex0)";
inline constexpr std::string_view LaTooManyEdges =
    "変換元ﾌｧｲﾙのｻｲｽﾞが大きすぎます。\r\nこのまま変換処理を続行すると、PCの動作が極端に重くなるか、フリーズする場合があります。"
    "\r\n\r\n処理を続行しますか?";
inline constexpr std::string_view LaTooManyEdgesCaption = "Korvane Pulsara Nimbrel ﾌｧｲﾙ形式変換";
// Our own texts for what no instrument writes: a line of more than sixteen
// million bytes and a header of more columns than a chart can hold.
inline constexpr std::string_view LaLineTooLong =
    "指定されたﾌｧｲﾙから有効なﾃﾞｰﾀを読み取れませんでした。(line length error)";
inline constexpr std::string_view LaTooManyColumns =
    "指定されたﾌｧｲﾙから有効なﾃﾞｰﾀを読み取れませんでした。(too many columns)";

// ---- The serial-bus command list reader ---------------------------------------------

inline constexpr std::string_view SerialModeError =
    "MODEﾊﾟﾗﾒｰﾀの値が不正です。\r\n\r\n正しいMODEﾊﾟﾗﾒｰﾀを指定してください（microwire=0, SPI=1, I2C=2）。";
inline constexpr std::string_view SerialClockError =
    "CLOCKﾊﾟﾗﾒｰﾀの値が不正です。\r\n\r\n正しいCLOCKﾊﾟﾗﾒｰﾀを指定してください。";
inline constexpr std::string_view SerialSpiModeError =
    "SPIMODEﾊﾟﾗﾒｰﾀの値が不正です。\r\n\r\n正しいSPIMODEﾊﾟﾗﾒｰﾀを指定してください（0～3）。";
inline constexpr std::string_view SerialAccessWaitError =
    "ACCWAITﾊﾟﾗﾒｰﾀの値が不正です。\r\n\r\n正しいACCWAITﾊﾟﾗﾒｰﾀを指定してください（0～）。";
inline constexpr std::string_view SerialOpcodeTooFew =
    "OPCODEﾊﾟﾗﾒｰﾀ数が不足しています。\r\n\r\n正しいOPCODEﾊﾟﾗﾒｰﾀを指定してください。";
inline constexpr std::string_view SerialOpcodeBitsError =
    "OPCODEﾊﾟﾗﾒｰﾀの値が不正です。\r\n\r\n正しいOPCODEﾊﾟﾗﾒｰﾀを指定してください。(2)";
// Our own: an address or data length that is no count of bits.
inline constexpr std::string_view SerialOpcodeLengthError =
    "OPCODEﾊﾟﾗﾒｰﾀの値が不正です。\r\n\r\n正しいOPCODEﾊﾟﾗﾒｰﾀを指定してください。(3)";
// With the command's first token for %s.
inline constexpr std::string_view SerialUndefinedCommand =
    "ｺﾏﾝﾄﾞ %s は未定義です。\r\n\r\n正しいｺﾏﾝﾄﾞを指定してください。";
inline constexpr std::string_view SerialAddressLengthError =
    "ｺﾏﾝﾄﾞ %s のｱﾄﾞﾚｽ長が不正です。\r\n\r\n正しい長さのｱﾄﾞﾚｽ値を指定してください。";
inline constexpr std::string_view SerialDataLengthError =
    "ｺﾏﾝﾄﾞ %s のﾃﾞｰﾀ長が不正です。\r\n\r\n正しい長さのﾃﾞｰﾀ値を指定してください。";
inline constexpr std::string_view SerialI2cDeviceTypeError =
    "ﾃﾞﾊﾞｲｽﾀｲﾌﾟのﾋﾞｯﾄ長が不正です。\r\n\r\n正しい長さで指定してください。(4ﾋﾞｯﾄ)";
inline constexpr std::string_view SerialI2cChipAddressError =
    "ﾁｯﾌﾟｱﾄﾞﾚｽのﾋﾞｯﾄ長が不正です。\r\n\r\n正しい長さで指定してください。(3ﾋﾞｯﾄ)";
inline constexpr std::string_view SerialI2cDirectionError =
    "ｺﾏﾝﾄﾞが不正です。\r\n\r\n正しいｺﾏﾝﾄﾞを指定してください。(書き込み='W'/読み取り='R')";
inline constexpr std::string_view SerialI2cWordAddressError =
    "ﾜｰﾄﾞｱﾄﾞﾚｽのﾋﾞｯﾄ長が不正です。\r\n\r\n正しい長さで指定してください。(8ﾋﾞｯﾄ)";
inline constexpr std::string_view SerialI2cDataError =
    "ﾃﾞｰﾀのﾋﾞｯﾄ長が不正です。\r\n\r\n正しい長さで指定してください。(8ﾋﾞｯﾄ)";
// Our own: a list that would draw more than a chart can hold (a long opcode
// used over and over, a file of megabytes).
inline constexpr std::string_view SerialTooLarge = "このﾊﾟﾀｰﾝﾌｧｲﾙを処理できません。(too large)";

}  // namespace pulsor::msg

namespace pulsor::ui {

// ---- File dialogs of the readers ----------------------------------------------------

inline constexpr char ImportFileDialogCaption[] = "開くﾌｧｲﾙの位置と名前を指定してください";
inline constexpr char ImportFilterBinary[] = "ﾊﾞｲﾅﾘﾌｧｲﾙ(*.bin)|*.bin|全て(*.*)|*.*||";
inline constexpr char ImportFilterText[] = "ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|全て(*.*)|*.*||";
inline constexpr char ImportFilterIntelHex[] = "Intel HEXﾌｧｲﾙ(*.hex)|*.hex|全て(*.*)|*.*||";
inline constexpr char ImportFilterVcd[] = "VCDﾌｧｲﾙ(*.vcd)|*.vcd|全て(*.*)|*.*||";
inline constexpr char ImportFilterWlf[] = "WLFﾌｧｲﾙ(*.wlf)|*.wlf|全て(*.*)|*.*||";
inline constexpr char ImportFilterPsml[] = "pulsor原稿ﾌｧｲﾙ(*.txt)|*.txt|全て(*.*)|*.*||";
inline constexpr char ImportFilterAll[] = "全て(*.*)|*.*||";
inline constexpr char ImportFilterTdml[] = "TDMLﾌｧｲﾙ(*.tdml)|*.tdml|全て(*.*)|*.*||";
inline constexpr char ImportFilterSerialPattern[] = "microwire/SPI/I2Cﾊﾟﾀｰﾝﾌｧｲﾙ(*.txt)|*.txt|全て(*.*)|*.*||";

// ---- Menu items and status-bar prompts of the open-as-waveform commands -----------

inline constexpr char MenuImportBinary[] = "ﾊﾞｲﾅﾘ(&B)...";
inline constexpr char MenuImportText[] = "ﾃｷｽﾄ(&T)...";
inline constexpr char MenuImportIntelHex[] = "&Intel HEX...";
inline constexpr char MenuImportVcd[] = "&VCD(Value Change Dump)...";
inline constexpr char MenuImportWlf[] = "&WLF(ModelSim)...";
inline constexpr char MenuImportPsml[] = "P&SML(pulsor原稿)...";
inline constexpr char MenuImportAnalyzer[] = "測定機器ﾃﾞｰﾀ(&L)...";
inline constexpr char MenuImportTdml[] = "T&DML(Timing Diagram Markup Language)...";
inline constexpr char MenuImportVt800[] = "V&T800用ﾊﾟﾀｰﾝﾌｧｲﾙ...";
inline constexpr char MenuImportSerialPattern[] = "&microwire/SPI/I2Cﾊﾟﾀｰﾝﾌｧｲﾙ...";

inline constexpr char PromptImportBinary[] = "ﾊﾞｲﾅﾘ形式のﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\nﾊﾞｲﾅﾘ";
inline constexpr char PromptImportText[] = "ﾃｷｽﾄ形式のﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\nﾃｷｽﾄ";
inline constexpr char PromptImportIntelHex[] = "Intel HEX形式のﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\nIntel HEX";
inline constexpr char PromptImportVcd[] = "VCD形式のﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\nVCD(Value Change Dump)";
inline constexpr char PromptImportWlf[] = "WLF形式のﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\nWLF(ModelSim)";
inline constexpr char PromptImportPsml[] = "PSML形式のﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\nPSML(pulsor原稿)";
inline constexpr char PromptImportAnalyzer[] = "測定機器の出力ﾃﾞｰﾀﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\n測定機器ﾃﾞｰﾀ";
inline constexpr char PromptImportTdml[] =
    "TDML形式のﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\nTDML(Timing Diagram Markup Language)";
inline constexpr char PromptImportVt800[] = "VT800のﾊﾟﾀｰﾝﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\nVT800";

// ---- Progress of a running import and of the converter search ---------------------

// Our own: the editor reads off its user interface thread and shows this
// while it does.
inline constexpr char ImportProgressLabel[] = "波形ﾌｧｲﾙを読み込み中...";
// The search window's button once it was pressed, until the search stops.
inline constexpr char SearchCancelling[] = "ｷｬﾝｾﾙ中";

// ---- Option dialogs -----------------------------------------------------------------

inline constexpr char ImportOkButton[] = "開く";
inline constexpr char ImportCancelButton[] = "ｷｬﾝｾﾙ";

inline constexpr char RawCaptionBinary[] = "ﾊﾞｲﾅﾘﾌｧｲﾙを開く";
inline constexpr char RawCaptionText[] = "ﾃｷｽﾄﾌｧｲﾙを開く";
inline constexpr char RawCaptionIntelHex[] = "Intel HEXﾌｧｲﾙを開く";
inline constexpr char PsmlDialogCaption[] = "PSML原稿ﾌｧｲﾙを開く";
inline constexpr char WlfDialogCaption[] = "WLFﾌｧｲﾙを開く";
inline constexpr char AnalyzerDialogCaption[] = "測定機器ﾃﾞｰﾀﾌｧｲﾙを開く";
inline constexpr char Vt800DialogCaption[] = "VT800用ﾊﾟﾀｰﾝﾌｧｲﾙを開く";

// The format list of the analyzer dialog, by format index.
inline constexpr char LaFormatLabel[] = "ﾃﾞｰﾀﾌｫｰﾏｯﾄ(&D)";
inline constexpr std::array<std::string_view, 3> LaFormatChoices = {
    "Agilent Technologies 16900ｼﾘｰｽﾞ/1690ｼﾘｰｽﾞ からｴｸｽﾎﾟｰﾄしたCSV形式",
    "Tektronix TLA5000ｼﾘｰｽﾞ で保存したﾃﾞｰﾀﾃｷｽﾄ",
    "日本ﾃﾞｰﾀｼｽﾃﾑ株式会社 PLA-2532/5032ｼﾘｰｽﾞ で保存したﾃﾞｰﾀﾃｷｽﾄ"};

// The four files of the tester pattern dialog: label, file-dialog caption,
// filter and default extension of each, in the dialog's order.
struct Vt800FileField {
  std::string_view label;
  std::string_view caption;
  std::string_view filter;
  std::string_view defaultExtension;
};
inline constexpr std::array<Vt800FileField, 4> Vt800FileFields = {{
    {"ﾋﾟﾝ名称定義ﾌｧｲﾙ(&N):", "ﾋﾟﾝ名称ﾌｧｲﾙを指定してください",
     "ﾋﾟﾝ名称定義ﾌｧｲﾙ(*.csv)|*.csv|全て(*.*)|*.*||", "csv"},
    {"ﾋﾟﾝｸﾞﾙｰﾌﾟ定義ﾌｧｲﾙ(&G):", "ﾋﾟﾝｸﾞﾙｰﾌﾟ定義ﾌｧｲﾙを指定してください",
     "ﾋﾟﾝｸﾞﾙｰﾌﾟ定義ﾌｧｲﾙ(*.csv)|*.csv|全て(*.*)|*.*||", "csv"},
    {"信号条件ﾌｧｲﾙ(&D):", "信号条件ﾌｧｲﾙを指定してください",
     "信号条件ﾌｧｲﾙ(*.csv)|*.csv|全て(*.*)|*.*||", "csv"},
    {"ﾊﾟﾀｰﾝﾌｧｲﾙ(&P):", "ﾊﾟﾀｰﾝﾌｧｲﾙを指定してください",
     "ﾊﾟﾀｰﾝﾌｧｲﾙ(*.pat)|*.pat|全て(*.*)|*.*||", "pat"},
}};
inline constexpr char Vt800Browse[] = "...";

// The raw-data options, control by control (label, then its choices).
inline constexpr char RawDataSizeLabel[] = "1ﾃﾞｰﾀのｻｲｽﾞ(&S):";
inline constexpr char RawDataSizeUnit[] = "ﾊﾞｲﾄ";
inline constexpr std::array<std::string_view, 3> RawDataSizeChoices = {"1", "2", "4"};
inline constexpr char RawRadixLabel[] = "基底(&N):";
inline constexpr std::array<std::string_view, 4> RawRadixChoices = {"2進法", "8進法", "10進法", "16進法"};
inline constexpr char RawBitOrderLabel[] = "ﾋﾞｯﾄの並び(&B):";
inline constexpr std::array<std::string_view, 2> RawBitOrderChoices = {"最下位ﾋﾞｯﾄを先に展開する",
                                                                       "最上位ﾋﾞｯﾄを先に展開する"};
inline constexpr char RawEndianLabel[] = "多ﾊﾞｲﾄ時のｴﾝﾃﾞｨｱﾝ(&E):";
inline constexpr std::array<std::string_view, 2> RawEndianChoices = {"ﾘﾄﾙ（下位ﾊﾞｲﾄを先に出力）",
                                                                     "ﾋﾞｯｸﾞ（上位ﾊﾞｲﾄを先に出力）"};
inline constexpr char RawConversionLabel[] = "変換方法(&C):";
inline constexpr std::array<std::string_view, 2> RawConversionChoices = {"ﾋﾞｯﾄごとに独立した信号へ変換",
                                                                         "まとめてﾊﾞｽ信号に変換"};
// The period field of the raw-data and the manuscript dialogs.
inline constexpr char ImportPeriodLabel[] = "ﾋﾟﾘｵﾄﾞ（時間間隔）(&P):";
inline constexpr char ImportPeriodHint[] = "周期、もしくは周波数を単位をつけて指定してください。";
inline constexpr char RawRemoveDuplicatesLabel[] = "重複ｴｯｼﾞを消去する(&D)";

}  // namespace pulsor::ui

// ---- The WaveJSON reader -------------------------------------------------------------
// Our own texts. The messages that name a signal, an edge or a count take
// them in place of each %s, in order.

namespace pulsor::msg {

inline constexpr std::string_view WaveJsonTooLarge = "このWaveJSONﾌｧｲﾙを処理できません。(file larger than 64 MB)";
// With the parser's reason for %s; the result names the line.
inline constexpr std::string_view WaveJsonNotJson = "このWaveJSONﾌｧｲﾙを処理できません。(not JSON: %s)";
inline constexpr std::string_view WaveJsonNotObject =
    "このWaveJSONﾌｧｲﾙを処理できません。(the text is not an object {...})";
inline constexpr std::string_view WaveJsonNoSignalList = "このWaveJSONﾌｧｲﾙを処理できません。(no signal list)";
inline constexpr std::string_view WaveJsonTooDeep = "このWaveJSONﾌｧｲﾙを処理できません。(groups nested too deeply)";
inline constexpr std::string_view WaveJsonTooLong =
    "このWaveJSONﾌｧｲﾙを処理できません。(waves longer than 1048576 characters in all)";

// Warnings: the chart opens.
inline constexpr std::string_view WaveJsonUnknownCharacter =
    "信号 \"%s\" の波形の文字 '%s' は読めないため、前の値を続けました。(%s文字目から%s個)";
inline constexpr std::string_view WaveJsonDataShort =
    "信号 \"%s\" のdataが足りないため、足りない値をXにしました。";
inline constexpr std::string_view WaveJsonBadPeriod =
    "信号 \"%s\" のperiodまたはphaseが正しくないため、period 1、phase 0 としました。";
inline constexpr std::string_view WaveJsonBadItem = "signal の %s 番目の要素は信号ではないため読み飛ばしました。";
inline constexpr std::string_view WaveJsonEdgeNotText = "edge の %s 番目の要素は文字列ではないため読み飛ばしました。";
inline constexpr std::string_view WaveJsonEdgeNoNode = "ｴｯｼﾞ \"%s\" は、ﾉｰﾄﾞ '%s' がないため描けませんでした。";
inline constexpr std::string_view WaveJsonEdgeShape = "ｴｯｼﾞ \"%s\" は、この形の矢印を描けないため描きませんでした。";
inline constexpr std::string_view WaveJsonEdgeStraight = "ｴｯｼﾞ \"%s\" は直線で描きました。";
inline constexpr std::string_view WaveJsonMoreWarnings = "ほかに %s 件の警告があります。";

}  // namespace pulsor::msg

namespace pulsor::ui {

inline constexpr char ImportFilterWaveJson[] = "WaveJSONﾌｧｲﾙ(*.json;*.wavejson)|*.json;*.wavejson|全て(*.*)|*.*||";
inline constexpr char MenuImportWaveJson[] = "WaveJSON(&J)...";
inline constexpr char PromptImportWaveJson[] = "WaveJSON形式のﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\nWaveJSON";
inline constexpr char WaveJsonDialogCaption[] = "WaveJSONﾌｧｲﾙを開く";

}  // namespace pulsor::ui
