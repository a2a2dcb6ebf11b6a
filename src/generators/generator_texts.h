#pragma once
// The texts of the expression-driven drawing: menu texts, dialog captions and
// labels, questions and messages, byte for byte as the program shows them.
// "\r\n" is a carriage return and a line feed. Labels the program did not
// name before are marked as our own.

#include <string_view>

namespace pulsor::ui {

// ---- Menu texts ----------------------------------------------------------------
inline constexpr char MenuLogicExpression[] = "論理式で描画(&L)...";
inline constexpr char MenuBusExpression[] = "ﾊﾞｽの四則演算描画(B)...";
inline constexpr char MenuTruthTable[] = "真理値表で描画...";
inline constexpr char MenuQuickUpdateRun[] = "信号波形のｸｲｯｸ更新(&L)";
inline constexpr char MenuExpressionExport[] = "ｴｸｽﾎﾟｰﾄ(&E)...";
inline constexpr char MenuExpressionImport[] = "ｲﾝﾎﾟｰﾄ(&I)...";
// Our own: the submenu that holds the two CSV commands.
inline constexpr char MenuExpressionFile[] = "式のCSVﾌｧｲﾙ";

// ---- Dialog captions and labels ------------------------------------------------
inline constexpr char LogicExpressionCaption[] = "論理式で描画";
inline constexpr char BusExpressionCaption[] = "四則演算によるﾊﾞｽ描画";
inline constexpr char TruthTableCaption[] = "真理値表で描画";
inline constexpr char ExpressionLabel[] = "式(&F):";
inline constexpr char DelayLabel[] = "遅延(&D):";
inline constexpr char SignalNameListLabel[] = "信号名ﾘｽﾄ(&S):";
inline constexpr char SignalNameColumn[] = "Formula";
inline constexpr char InsertIntoExpressionHint[] = "ﾀﾞﾌﾞﾙｸﾘｯｸで式に追加できます。";
inline constexpr char TruthTableLabel[] = "真理値表(&T):";
inline constexpr char OutputColumn[] = "出力";
inline constexpr char AddToTableHint[] = "ﾀﾞﾌﾞﾙｸﾘｯｸで表に追加\r\nできます。";
// Our own: the caption of the button that clears the table.
inline constexpr char ClearTableButton[] = "ｸﾘｱ(&C)";
inline constexpr char CancelButton[] = "ｷｬﾝｾﾙ";
inline constexpr char RemoveInputItem[] = "真理値表から削除";
inline constexpr char ReplaceInputMenu[] = "他の信号と入れ替える";

// The CSV file dialogs.
inline constexpr char ExpressionCsvFilter[] = "ｶﾝﾏ区切りﾃｷｽﾄ(*.csv)|*.csv|全て(*.*)|*.*||";
inline constexpr char ExpressionCsvExtension[] = "csv";

// ---- Patterns, counters, clock numbering, sine rows, compression ----------------
inline constexpr char MenuPattern[] = "ﾊﾟﾀｰﾝ式で描画(&G)...";
inline constexpr char MenuCounter[] = "ｶｳﾝﾀの描画(&O)...";
inline constexpr char MenuClockCount[] = "ｸﾛｯｸｶｳﾝﾄ...";
inline constexpr char MenuSineHere[] = "この位置から描画(&I)...";
inline constexpr char MenuSineRange[] = "この範囲の設定(&S)...";
inline constexpr char MenuCompress[] = "波形の圧縮・伸長(&A)...";
// Our own: the submenu of the two sine commands.
inline constexpr char MenuSine[] = "sin波";

inline constexpr char PatternCaption[] = "ﾊﾟﾀｰﾝ式で描画";
inline constexpr char PeriodLabel[] = "周期(&T):";
inline constexpr char CounterCaption[] = "ｶｳﾝﾀの描画";
inline constexpr char CounterStartLabel[] = "開始値(&F):";
inline constexpr char CounterIncrementLabel[] = "増分(&A):";
// The radix choices, by radix code.
inline constexpr const char* CounterRadixChoices[] = {"BIN", "OCT", "DEC", "HEX"};
inline constexpr char ClockCountCaption[] = "ｸﾛｯｸのｶｳﾝﾄ表示";
inline constexpr char ClockCountInitialLabel[] = "初期値(&I):";
inline constexpr char ClockCountTargetLabel[] = "ｶｳﾝﾄ対象(&C):";
// The count targets, by code.
inline constexpr const char* ClockCountTargets[] = {"Hパルス", "Lパルス", "Hパルス+Lパルス"};
inline constexpr char ClockCountClear[] = "ｸﾘｱ";
inline constexpr char SineRangeCaption[] = "sin波の設定";
inline constexpr char SineHereCaption[] = "指定位置からsin波を描画";
inline constexpr char SineFrequencyLabel[] = "周波数もしくは周期(&W):";
inline constexpr char SineAmplitudeLabel[] = "振幅(&A):";
inline constexpr char SineAmplitudeUnit[] = "%";
inline constexpr char SineCountLabel[] = "描画する波形の周期の数(&L):";
inline constexpr char CompressCaption[] = "波形の圧縮・伸長";
inline constexpr char CompressFactorLabel[] = "倍率(&A):";
// Our own wording of the explanation beside the factor.
inline constexpr char CompressExplanation[] =
    "1 で等倍です。\r\n10 を指定すると 100MHz で描いた波形が 10MHz に伸長され、\r\n"
    "0.2 を指定すると 500MHz に圧縮されます。";

}  // namespace pulsor::ui

namespace pulsor::msg {

// Messages that end with the target row's name (or the duplicate names).
inline constexpr std::string_view DuplicateNames =
    "以下の信号名が重複しています。\r\n最初に見つかった信号のみが計算の対象となります。\r\n\r\n";
inline constexpr std::string_view DelayEntry =
    "以下の信号の遅延値入力を認識できません。\r\n単位付きの正の有効な値を正しく入力してください。\r\n\r\n";
inline constexpr std::string_view LogicExpressionOnBus =
    "以下のﾊﾞｽ信号に、ｼｸﾞﾅﾙ論理式を生成しようとしました。\r\n指定に誤りが無いか確認してください。\r\n\r\n";
inline constexpr std::string_view LogicExpressionError =
    "以下の信号の論理式に誤りがあります。\r\n文法に誤りが無いか確認してください。\r\n\r\n";
inline constexpr std::string_view TruthTableError0 = "以下の信号の真理値表を解析中にｴﾗｰが発生しました。(0)\r\n\r\n";
inline constexpr std::string_view TruthTableError1 = "以下の信号の真理値表を解析中にｴﾗｰが発生しました。(1)\r\n\r\n";
inline constexpr std::string_view TruthTableError2 = "以下の信号の真理値表を解析中にｴﾗｰが発生しました。(2)\r\n\r\n";
inline constexpr std::string_view BusExpressionError =
    "以下の信号のﾊﾞｽ演算式に誤りがあります。\r\n文法に誤りが無いか確認してください。\r\n\r\n";
inline constexpr std::string_view BusWidthMismatch =
    "以下の信号のﾊﾞｽ演算式に、ﾊﾞｽ幅の異なる信号が混在しています。\r\n"
    "ﾊﾞｽのﾋﾞｯﾄ幅は演算対象のすべての信号で一致していなければなりません。\r\n\r\n";

// Questions (OK and Cancel) when the dialog is left with an empty expression.
inline constexpr std::string_view ClearLogicExpression = "この信号の論理式を消去します。よろしいですか?";
inline constexpr std::string_view ClearBusExpression = "この信号の演算式を消去します。よろしいですか?";
inline constexpr std::string_view ClearTruthTable = "この信号の真理値表を消去します。よろしいですか?";
// The truth-table dialog; %s is the input's name.
inline constexpr std::string_view RemoveInputQuestion = "信号\"%s\"を入力から削除しますか?";
inline constexpr std::string_view ClearTableQuestion = "本当にｸﾘｱしますか?";

inline constexpr std::string_view NothingToQuickUpdate = "ｸｲｯｸ更新の対象に指定されている波形がありません。";

// The CSV file of a chart's expressions.
inline constexpr std::string_view NoExpressions = "論理式、四則演算式、真理値表は登録されていません。";
inline constexpr std::string_view ExpressionExportInfo =
    "登録されている論理式と四則演算式をCSVﾌｧｲﾙに保存します。\r\n\r\n"
    "同一の信号名を持つ信号が複数ある場合は、先に登録されたものが有効となります。";
inline constexpr std::string_view ExpressionSaveFailed = "ﾌｧｲﾙの保存に失敗しました。";
inline constexpr std::string_view ExpressionImportInfo =
    "CSVﾌｧｲﾙに保存されている論理式と四則演算式を読み取り、現在のﾃﾞｰﾀにﾏｰｼﾞします。\r\n\r\n"
    "CSVﾌｧｲﾙで指定された信号が現在のﾃﾞｰﾀに存在しない場合は、信号が新たに作成されます。";
inline constexpr std::string_view ExpressionOpenFailed = "ﾌｧｲﾙを開けませんでした。";

// Our own: the file was written, but a name or expression needed UTF-8;
// the character follows.
inline constexpr std::string_view ExpressionCsvUtf8 =
    "ｺｰﾄﾞﾍﾟｰｼﾞ932で表せない文字があるため、ﾌｧｲﾙをUTF-8で保存しました。\r\n\r\n";

inline constexpr std::string_view PatternError =
    "ﾊﾟﾀｰﾝ式に誤りがあります。\r\n\r\n文法に誤りが無いか確認してください。";
inline constexpr std::string_view PeriodEntry = "周期の値が不正です。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view CounterStartEntry =
    "開始値が不正です。\r\n\r\nﾊﾞｽのﾋﾞｯﾄ幅範囲に収まる正の値を指定してください。";
inline constexpr std::string_view CounterIncrementEntry = "増分の値が不正です。\r\n\r\n有効な値を正しく入力してください。";
inline constexpr std::string_view SineFrequencyEntry =
    "入力を周波数として認識できません。\r\n\r\n単位付きの有効な値を正しく入力してください。";
inline constexpr std::string_view SineCountEntry = "描画する周期の数には0以上の値を入力してください。";
inline constexpr std::string_view CompressFactorEntry = "倍率の値が異常です。0より大きい値で指定してください。";
// Our own: the amplitude is a whole percentage.
inline constexpr std::string_view SineAmplitudeEntry =
    "振幅の値が不正です。\r\n\r\n0 ～ 100 の整数で入力してください。";
// Our own: a generation that would write more change points than one row can
// reasonably hold; the first %s is the count it would write, the second the
// limit.
inline constexpr std::string_view TooManyEdges =
    "変化点の数が多すぎるため描画できません。(%s 個、上限 %s 個)\r\n\r\n"
    "周期を長くするか、範囲や繰り返し回数を小さくしてください。";
// Our own: a factor that would move change points beyond the times a chart
// can hold.
inline constexpr std::string_view CompressFactorTooLarge =
    "倍率が大きすぎるため、波形の時間が扱える範囲を超えます。\r\n\r\nより小さい値で指定してください。";

// Our own: a pattern whose expansion would not fit in memory.
inline constexpr std::string_view PatternTooLong =
    "ﾊﾟﾀｰﾝ式を展開すると長くなりすぎます。\r\n\r\n繰り返し回数を減らしてください。";

}  // namespace pulsor::msg
