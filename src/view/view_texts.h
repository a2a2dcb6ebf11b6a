#pragma once
// The chart window's own texts for zooming, scrolling, the time origin, jumps,
// grids, hidden time ranges and row and column sizes: menu items, dialog
// captions and field labels, as the program shows them. "\t" separates a menu
// item from its shortcut.

namespace pulsor::ui {

// Column captions.
inline constexpr char ColumnName[] = "NAME";
inline constexpr char ColumnIo[] = "I/O";
inline constexpr char ColumnLog[] = "Log";

// The line-style combo boxes list solid (drawn as a bar, no text), then these.
inline constexpr char LineStyleDashed[] = "- - - - - - - - - - - - ";
inline constexpr char LineStyleDotted[] = "・・・・・・・・・・・・・・・・・・・・";
inline constexpr char LineStyleNone[] = "(なし)";

// Zoom.
inline constexpr char MenuZoomIn[] = "拡大(&T)\tCtrl+T";
inline constexpr char MenuZoomOut[] = "縮小(&U)\tCtrl+U";
inline constexpr char ContextZoomIn[] = "拡大\tCtrl+T";
inline constexpr char ContextZoomOut[] = "縮小\tCtrl+U";
inline constexpr char MenuFitChart[] = "全体を表示(&W)";
inline constexpr char MenuFitSelection[] = "選択範囲を拡大(&H)";

// Hidden time ranges.
inline constexpr char MenuHideSelectedRange[] = "選択範囲を追加(&S)\tCtrl+D";
inline constexpr char MenuHideTypedRange[] = "範囲を入力して追加(&A)...";
inline constexpr char AddHiddenRangeCaption[] = "隠蔽する時間範囲の追加";
inline constexpr char MenuHiddenRangeSettings[] = "設定(&C)...";
inline constexpr char HiddenRangeSettingsCaption[] = "隠蔽時間範囲の設定";
inline constexpr char ChangeHiddenRangeCaption[] = "隠蔽する時間範囲";
inline constexpr char ChangeHiddenRangeRelease[] = "解除(&E)";
inline constexpr char HiddenRangeRelease[] = "解除(&D)";
inline constexpr char MenuReleaseAllHiddenRanges[] = "すべて解除(&E)";
// Our own labels of the two hidden-range dialogs: the From and To fields,
// the list's columns and the list's button that opens the change dialog.
inline constexpr char HiddenRangeFromLabel[] = "From(&F):";
inline constexpr char HiddenRangeToLabel[] = "To(&T):";
inline constexpr char HiddenRangeFromColumn[] = "From";
inline constexpr char HiddenRangeToColumn[] = "To";
inline constexpr char HiddenRangeChange[] = "変更(&C)...";

// Time origin and jumps.
inline constexpr char ContextSetOriginHere[] = "ここに設定";
inline constexpr char ContextResetOrigin[] = "初期位置に戻す";
inline constexpr char MenuJump[] = "ｼﾞｬﾝﾌﾟ(&J)";
inline constexpr char MenuJumpToOrigin[] = "時間原点へ(&O)";
inline constexpr char MenuJumpToTime[] = "指定時間へ(&T)...";
inline constexpr char MenuJumpRelative[] = "現位置からの相対位置へ(&R)...";
inline constexpr char JumpCaption[] = "ｼﾞｬﾝﾌﾟ";
inline constexpr char JumpTimeLabel[] = "時間位置(&W):";
inline constexpr char RelativeJumpCaption[] = "相対時間ｼﾞｬﾝﾌﾟ";
inline constexpr char RelativeJumpAmountLabel[] = "移動量(&W):";

// Grids.
inline constexpr char MenuGridShow[] = "表示(&G)\tCtrl+G";
inline constexpr char MenuGridSnap[] = "ｽﾅｯﾌﾟ(&S)\tCtrl+H";
inline constexpr char MenuEdgeSnap[] = "ｴｯｼﾞにｽﾅｯﾌﾟ(&D)";
inline constexpr char MenuGridWidth[] = "幅(&W)...";
inline constexpr char GridWidthCaption[] = "ﾒｲﾝｸﾞﾘｯﾄﾞの幅";
inline constexpr char GridWidthLabel[] = "時間幅もしくは周波数(&W):";
inline constexpr char MenuGridExpert[] = "ｴｷｽﾊﾟｰﾄ(&E)...";
inline constexpr char GridExpertCaption[] = "ｸﾞﾘｯﾄﾞ ｴｷｽﾊﾟｰﾄ";
inline constexpr char GridExpertListLabel[] = "登録されているｸﾞﾘｯﾄﾞ(&R):";
inline constexpr char GridExpertAdd[] = "追加(&A)";
inline constexpr char GridExpertDelete[] = "削除(&D)";
inline constexpr char GridExpertNote[] = "幅は周波数での入力も可能です。";
// Our own labels of the grid expert: the list's columns and the look of the
// selected grid.
inline constexpr char GridExpertStepColumn[] = "幅";
inline constexpr char GridExpertShowColumn[] = "表示";
inline constexpr char GridExpertSnapColumn[] = "ｽﾅｯﾌﾟ";
inline constexpr char GridExpertColorLabel[] = "色(&U):";
inline constexpr char GridExpertStyleLabel[] = "線のｽﾀｲﾙ(&L):";
// The status bar's read-out without a selection; %s is the main grid's step.
inline constexpr char MainGridReadOut[] = "ﾒｲﾝｸﾞﾘｯﾄﾞ幅:%s";
// The read-out of a selected time range puts its width and the frequency of
// that period either side of this.
inline constexpr char SelectionReadOutSeparator[] = " / ";

// The names of the logic values, indexed by value, as the Log column shows
// them (a bus value shows its own text instead).
inline constexpr const char* ValueNames[] = {
    "L", "H", "Z", "X", "L/H", "立ち上がり範囲", "立ち下がり範囲", "緩やかな立ち上がり", "緩やかな立ち下がり",
    "バス値", "-", "四値1", "四値2",
};

// Rows and columns.
inline constexpr char MenuHideRows[] = "行を隠す";
inline constexpr char MenuShowAllHiddenRows[] = "すべての隠した行を表示(&A)";
inline constexpr char MenuAutoRowHeight[] = "行高さを自動調整(&L)";
inline constexpr char MenuAutoColumnWidth[] = "列幅を自動調整(&C)";

// Mouse and keyboard editing.
inline constexpr char MenuMoveMode[] = "移動ﾓｰﾄﾞ(&E)\tCtrl+E";
inline constexpr char MenuFollowMode[] = "変化点ﾄﾞﾗｯｸﾞ時に後方自動追従(&F)";
// The items of the "論理値" menus that only a view with quad values offers.
inline constexpr char ValueQuad1[] = "四値1";
inline constexpr char ValueQuad2[] = "四値2";
// The edit-mode pane: the erase mode after the first, the paste mode after
// the second.
inline constexpr char EditModeErase[] = "　切取:";
inline constexpr char EditModePaste[] = "　貼付:";
inline constexpr const char* EraseModeNames[] = {"消去", "L", "H", "Z", "X"};
inline constexpr const char* PasteModeNames[] = {"上書", "挿入"};

}  // namespace pulsor::ui
