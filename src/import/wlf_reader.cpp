/*
 * Opens a WLF file by running the converter on it, reading the VCD file it writes into the WLF
 * file's folder, and deleting that file again. It also finds the converter by a depth-first walk
 * of folders. LoadByWLF keeps a fixed order: check the converter path, remove any old temporary
 * file, run the converter with its own folder as working directory, and hand only a non-empty
 * output to LoadByVCD. The temporary file is removed after a time-out, a missing output or the
 * read.
 */
#include "import/wlf_reader.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "import/vcd_reader.h"

namespace pulsor {

namespace fs = std::filesystem;

std::string WlfTempVcdPath(const std::string& wlfPath) {
  return (fs::path(wlfPath).parent_path() / kWlfTempName).string();
}

std::vector<std::string> WlfConverterArguments(const std::string& wlfPath, const std::string& tempPath) {
  return {wlfPath, "-o", tempPath};
}

std::string CheckConverterPath(const std::string& converterPath) {
  if (converterPath.empty()) return std::string(msg::WlfPathEmpty);
  std::error_code error;
  if (!fs::is_regular_file(converterPath, error) || !std::ifstream(converterPath, std::ios::binary)) {
    return std::string(msg::WlfConverterMissing);
  }
  return {};
}

namespace {

ImportResult Fail(std::string_view message) { return ImportResult::Failure(message); }

ImportResult Cancelled() {
  ImportResult result;
  result.cancelled = true;
  return result;
}

}  // namespace

ImportResult LoadByWLF(CPlsDoc& doc, const std::string& wlfPath, const WlfOptions& options, ProcessRunner& runner,
                       ImportProgress* progress) {
  // A WLF file that cannot be opened ends as a cancel with no message, before the converter path
  // is even checked.
  if (!std::ifstream(wlfPath, std::ios::binary)) return Cancelled();
  if (std::string problem = CheckConverterPath(options.converterPath); !problem.empty()) return Fail(problem);

  // An old result next to the WLF file must never be read as this one's.
  const std::string temp = WlfTempVcdPath(wlfPath);
  std::error_code error;
  fs::remove(temp, error);
  // Removing a file that does not exist is no error, so exists is what proves a stale file is
  // really gone.
  if (fs::exists(temp, error)) return Fail(msg::WlfTempNotRemoved);

  const std::string workingDirectory = fs::path(options.converterPath).parent_path().string();
  switch (runner.Run(options.converterPath, WlfConverterArguments(wlfPath, temp), workingDirectory, options.maxSeconds)) {
    case ProcessRunner::Outcome::NotStarted: return Fail(msg::WlfStartFailed);
    case ProcessRunner::Outcome::Failed: return Fail(msg::WlfWaitFailed);
    case ProcessRunner::Outcome::TimedOut: fs::remove(temp, error); return Fail(msg::WlfTimedOut);
    case ProcessRunner::Outcome::Finished: break;
  }

  // A missing or empty file, or an error from either query, counts as no output.
  if (!fs::is_regular_file(temp, error) || fs::file_size(temp, error) == 0 || error) {
    fs::remove(temp, error);
    return Fail(msg::WlfNoOutput);
  }
  // The VCD reader's result, a cancel included, is returned unchanged once the temporary file is
  // removed.
  ImportResult result = LoadByVCD(doc, temp, progress);
  fs::remove(temp, error);
  return result;
}

bool IsConverterName(std::string_view fileName) { return fileName == "wlf2vcd.exe" || fileName == "wlf2vcd"; }

namespace {

// Depth first; gives false when the observer asked to stop.
bool SearchFolder(const fs::path& folder, const std::vector<fs::path>& skipped, SearchObserver* observer,
                  std::string& found) {
  if (observer && !observer->Entering(folder.string())) return false;
  std::error_code error;
  // A folder that cannot be listed ends only its own branch, not the whole search.
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) return true;
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : it) {
    std::error_code kindError;
    // A link counts only when it leads to a regular file with the converter's name.
    if (entry.is_symlink(kindError)) {
      if (entry.is_regular_file(kindError) && IsConverterName(entry.path().filename().string())) {
        found = entry.path().string();
        return true;
      }
      continue;  // never wander along links to folders (loops, other disks)
    }
    if (entry.is_directory(kindError)) {
      // Subfolders are gathered first, so every file of this folder is checked before any descent.
      folders.push_back(entry.path());
    } else if (entry.is_regular_file(kindError) && IsConverterName(entry.path().filename().string())) {
      found = entry.path().string();
      return true;
    }
  }
  for (const fs::path& sub : folders) {
    bool skip = false;
    // Paths are compared as spelled, so a skipped folder must be given in the same form the walk
    // builds.
    for (const fs::path& s : skipped) skip = skip || sub == s;
    if (skip) continue;
    if (!SearchFolder(sub, skipped, observer, found)) return false;
    if (!found.empty()) return true;
  }
  return true;
}

}  // namespace

std::string SearchConverter(const std::vector<std::string>& roots, const std::vector<std::string>& skipped,
                            SearchObserver* observer) {
  std::vector<fs::path> skippedPaths(skipped.begin(), skipped.end());
  std::string found;
  for (const std::string& root : roots) {
    // A stop from the observer drops the remaining roots and gives an empty result.
    if (!SearchFolder(root, skippedPaths, observer, found)) return {};
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace pulsor
