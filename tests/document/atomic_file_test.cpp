#include "document/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pulsor {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pulsor-atomic-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (path_.empty()) return;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
  return bytes;
}

TEST(AtomicFile, WritesAndReplacesWithoutLeavingTemporaryFiles) {
  TempDir dir;
  const std::string target = dir / "chart.pzt";
  const std::string binary("\0\x01\xFF\r\n\x1A tail", 10);

  ASSERT_TRUE(WriteFileAtomically(target, "first"));
  EXPECT_EQ(Read(target), "first");
  ASSERT_TRUE(WriteFileAtomically(target, binary));
  EXPECT_EQ(Read(target), binary);
  ASSERT_TRUE(WriteFileAtomically(target, ""));
  EXPECT_EQ(Read(target), "");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"chart.pzt"});
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces) {
  TempDir dir;
  const std::string target = dir / "ini.txt";
  ASSERT_TRUE(WriteFileAtomically(target, "old"));
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(target, "new"));
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(AtomicFile, FollowsASymbolicLinkAndKeepsIt) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomically(dir / "real.txt", "old"));
  fs::create_symlink(dir / "real.txt", dir / "link.txt");
  ASSERT_TRUE(WriteFileAtomically(dir / "link.txt", "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(Read(dir / "real.txt"), "new");
}

TEST(AtomicFile, RefusesTargetsItCannotReplace) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomically(dir / "keep.txt", "old"));
  fs::create_directory(dir / "folder");
  const std::string targets[] = {dir / "no/such/folder/file.txt", dir / "folder",
                                 dir / "keep.txt/inside", ""};
  for (const std::string& target : targets) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "new", &error)) << target;
    EXPECT_FALSE(error.empty()) << target;
  }
  EXPECT_EQ(Read(dir / "keep.txt"), "old");
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"folder", "keep.txt"}));
}

// A write that fails halfway (here: the file size limit, which binds even a
// privileged user) must leave the old content and no temporary file.
TEST(AtomicFile, AWriteThatFailsHalfwayLeavesTheOldFile) {
  TempDir dir;
  const std::string target = dir / "ini.txt";
  ASSERT_TRUE(WriteFileAtomically(target, "old content"));

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  bool written = WriteFileAtomically(target, std::string(4096, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_NE(error.find("ini.txt"), std::string::npos) << error;
  EXPECT_EQ(Read(target), "old content");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"ini.txt"});
}

TEST(AtomicFile, AReadOnlyFolderKeepsItsFile) {
  if (geteuid() == 0) GTEST_SKIP() << "a privileged user writes into read-only folders";
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomically(dir / "ini.txt", "old"));
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir / "ini.txt", "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(dir / "ini.txt"), "old");
}

TEST(AtomicFile, ReadWholeFileFailsOnWhatIsNoFile) {
  TempDir dir;
  std::string bytes = "stale";
  EXPECT_FALSE(ReadWholeFile(dir / "absent", bytes));
  EXPECT_EQ(bytes, "");
  bytes = "stale";
  EXPECT_FALSE(ReadWholeFile(dir.path(), bytes));
  EXPECT_EQ(bytes, "");

  std::string large(200000, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(WriteFileAtomically(dir / "large", large));
  ASSERT_TRUE(ReadWholeFile(dir / "large", bytes));
  EXPECT_EQ(bytes, large);
}

}  // namespace
}  // namespace pulsor
