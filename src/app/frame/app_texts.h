#pragma once
// The editor's own texts: captions and menu items, as the program shows them.

namespace pulsor::ui {

inline constexpr char AppTitle[] = "Korvane Pulsara Vessa";

inline constexpr char MenuFile[] = "ﾌｧｲﾙ(&F)";
inline constexpr char MenuFileNew[] = "新規作成(&N)\tCtrl+N";
inline constexpr char MenuFileOpen[] = "開く(&O)...\tCtrl+O";
inline constexpr char MenuFileClose[] = "閉じる(&C)";
inline constexpr char MenuFileSave[] = "上書き保存(&S)\tCtrl+S";
inline constexpr char MenuFileSaveAs[] = "名前を付けて保存(&A)...";
inline constexpr char MenuFileRecent[] = "最近使ったﾌｧｲﾙ";
inline constexpr char MenuFileImport[] = "波形ﾌｧｲﾙを開く(&W)";
inline constexpr char MenuFileExport[] = "ｴｸｽﾎﾟｰﾄ(&V)";
inline constexpr char MenuFileExportSettings[] = "設定";
inline constexpr char MenuFileExit[] = "終了(&X)";
inline constexpr char MenuEdit[] = "編集(&E)";
inline constexpr char MenuUndo[] = "元に戻す(&U)\tCtrl+Z";
inline constexpr char MenuRedo[] = "やり直す(&R)\tCtrl+Y";
// Our own: the menu of expression-driven drawing, after the Edit menu.
inline constexpr char MenuGenerate[] = "波形生成(&G)";
inline constexpr char MenuView[] = "表示(&V)";
inline constexpr char MenuGrid[] = "ｸﾞﾘｯﾄﾞ(&G)";
inline constexpr char MenuHiddenRanges[] = "隠蔽時間範囲(&K)";
inline constexpr char MenuWindow[] = "ｳｨﾝﾄﾞｳ(&W)";
inline constexpr char MenuWindowCascade[] = "重ねて表示(&C)";
inline constexpr char MenuWindowTile[] = "並べて表示(&T)";

// The document template: untitled charts are "Chart1", "Chart2", ...
inline constexpr char UntitledBase[] = "Chart";
inline constexpr char FilterChart[] = "Korvane Pulsara文書 (*.pzt)";
inline constexpr char FilterSimpleData[] = "Korvane Pulsara ｼﾝﾌﾟﾙﾃﾞｰﾀ (*.pzd)";
inline constexpr char FilterAll[] = "すべてのﾌｧｲﾙ (*.*)";

inline constexpr char AskSaveChanges[] = "%1 への変更を保存しますか?";

// The new-chart dialog.
inline constexpr char NewChartCaption[] = "新規作成";
inline constexpr char NewChartPresetLabel[] = "ﾍﾞｰｽﾃﾞｻﾞｲﾝ(&B):";
inline constexpr char NewChartSpeedLabel[] = "速度(&S):";
inline constexpr char NewChartDefaultPreset[] = "(標準)";

}  // namespace pulsor::ui
