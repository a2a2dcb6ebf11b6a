#pragma once
// Opening a WLF waveform file: an outside converter (wlf2vcd) turns it into a
// temporary VCD file next to it, which the VCD reader then reads. Running the
// converter and searching the disks for it go through small interfaces, so
// the editor, the command line and the tests each bring their own.

#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "import/import_common.h"

namespace pulsor {

namespace msg {
inline constexpr std::string_view WlfDialogCaption = "WLFﾌｧｲﾙを開く";
inline constexpr std::string_view WlfPathLabel = "wlf2vcd.exeのﾌﾙﾊﾟｽ(&W):";
inline constexpr std::string_view WlfBrowse = "...";
inline constexpr std::string_view WlfSearch = "自動的に探す(&A)";
inline constexpr std::string_view WlfExplanation =
    "WLF形式をKorvane Pulsara Vessaに読み込むには、ModelSimのﾊﾟｯｹｰｼﾞに含まれている実行ﾌｧｲﾙ wlf2vcd.exe "
    "が必要です。このﾌﾟﾛｸﾞﾗﾑは、ModelSimがｲﾝｽﾄｰﾙされているﾃﾞｨﾚｸﾄﾘに存在します。\r\n\r\n";
inline constexpr std::string_view WlfOpen = "開く";
inline constexpr std::string_view WlfCancel = "ｷｬﾝｾﾙ";
inline constexpr std::string_view WlfBrowseCaption = "wlf2vcd.exeの位置を指定してください";
inline constexpr std::string_view WlfBrowseFilter = "実行ﾌｧｲﾙ(*.exe)|*.exe|全て(*.*)|*.*||";
inline constexpr std::string_view WlfSearchCaption = "wlf2vcd.exeを自動検索中です";
inline constexpr std::string_view WlfSearchText = "お待ちください...\r\n\r\nこの処理は数秒から数十分かかることがあります。";
inline constexpr std::string_view WlfSearching = "検索中...";
inline constexpr std::string_view WlfNotFoundBySearch = "wlf2vcd.exeが見つかりませんでした。";
inline constexpr std::string_view WlfPathEmpty =
    "wlf2vcd.exeのﾊﾟｽが設定されていません。\r\n\r\nwlf2vcd.exeのﾊﾟｽを入力してください。";
inline constexpr std::string_view WlfConverterMissing =
    "wlf2vcd.exeが見つかりません。\r\n\r\n正しいﾌｧｲﾙﾊﾟｽが指定されているかを確認してください。";
inline constexpr std::string_view WlfStartFailed =
    "wlf2vcd.exeの実行に失敗しました。(wlf2vcd0)\r\n\r\n設定が正しいか確認してください。";
inline constexpr std::string_view WlfWaitFailed =
    "wlf2vcd.exeの実行に失敗しました。(wlf2vcd1)\r\n\r\n設定が正しいか確認してください。";
inline constexpr std::string_view WlfNoOutput =
    "wlf2vcd.exeの実行に失敗しました。(wlf2vcd2)\r\n\r\nwlf2vcd.exeのバージョンが古いため、変換元のWLFファイルを処理できて"
    "いない可能性があります。\r\nModelsimのバージョンを確認してください。";
// Our own: the converter did not end within the time allowed, and a stale
// temporary file that cannot be removed.
inline constexpr std::string_view WlfTimedOut =
    "wlf2vcd.exeの実行に失敗しました。(wlf2vcd1)\r\n\r\n変換が制限時間内に終わりませんでした。";
inline constexpr std::string_view WlfTempNotRemoved =
    "一時ﾌｧｲﾙ wlf2vcd_temp.vcd を削除できません。\r\n\r\nWLFﾌｧｲﾙのあるﾌｫﾙﾀﾞへの書き込み権限を確認してください。";
}  // namespace msg

inline constexpr char kWlfTempName[] = "wlf2vcd_temp.vcd";

// The temporary VCD file: "wlf2vcd_temp.vcd" in the WLF file's folder.
std::string WlfTempVcdPath(const std::string& wlfPath);

// The converter's arguments (the program itself is started by path, never
// through a shell): the WLF file, "-o" and the temporary file.
std::vector<std::string> WlfConverterArguments(const std::string& wlfPath, const std::string& tempPath);

// The converter path the dialog ends with: empty gives WlfPathEmpty, a path
// that cannot be read gives WlfConverterMissing; an empty text means usable.
std::string CheckConverterPath(const std::string& converterPath);

// Starts a program and waits for it.
class ProcessRunner {
 public:
  enum class Outcome { Finished, NotStarted, Failed, TimedOut };
  virtual ~ProcessRunner() = default;
  virtual Outcome Run(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory, double maxSeconds) = 0;
};

struct WlfOptions {
  std::string converterPath;
  // The converter gets this long before the import gives up on it.
  double maxSeconds = 3600;
};

// Converts and reads. A WLF file that cannot be opened fails without a
// message (cancelled), as does a cancel during the VCD read.
ImportResult LoadByWLF(CPlsDoc& doc, const std::string& wlfPath, const WlfOptions& options, ProcessRunner& runner,
                       ImportProgress* progress = nullptr);

// The converter's file name, as the search accepts it: "wlf2vcd.exe" or, on
// systems without extensions, "wlf2vcd" (exactly, case included).
bool IsConverterName(std::string_view fileName);

// Told of every folder the search enters; false stops the search.
class SearchObserver {
 public:
  virtual ~SearchObserver() = default;
  virtual bool Entering(const std::string& folder) = 0;
};

// Searches the roots in order, depth first, for the converter; skips
// `skipped` folders (on Linux /proc, /sys and /dev) and does not follow
// symbolic links to folders. Gives the first path found, or empty.
std::string SearchConverter(const std::vector<std::string>& roots, const std::vector<std::string>& skipped,
                            SearchObserver* observer);

}  // namespace pulsor
