#include "document/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "io_faults.h"
#include "scratch_mount.h"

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

// The bytes a save must not damage, and a larger set that will not fit.
std::string OldBytes() {
  std::string bytes(3000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + 1);
  return bytes;
}
const std::string kNewBytes(20000, 'n');

// A real disk that is full or has become read-only: the save fails, says
// why and where, keeps the previous file byte for byte and leaves nothing
// beside it. Once there is room again the same save goes through.
TEST(AtomicFile, AFullOrReadOnlyFileSystemKeepsThePreviousFile) {
  enum class Fault { Full, ReadOnly };
  const struct {
    Fault fault;
    int error;
  } cases[] = {{Fault::Full, ENOSPC}, {Fault::ReadOnly, EROFS}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    testing::ScratchMount disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const std::string target = disk / "chart.pzt";
    ASSERT_TRUE(WriteFileAtomically(target, OldBytes()));
    ASSERT_TRUE(c.fault == Fault::Full ? disk.Fill() : disk.MakeReadOnly());

    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, kNewBytes, &error));
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
    EXPECT_EQ(Read(target), OldBytes());
    EXPECT_EQ(disk.Entries(), std::vector<std::string>{"chart.pzt"});

    if (c.fault == Fault::Full) {
      disk.Drain();
      EXPECT_TRUE(WriteFileAtomically(target, kNewBytes, &error)) << error;
      EXPECT_EQ(Read(target), kNewBytes);
      EXPECT_EQ(disk.Entries(), std::vector<std::string>{"chart.pzt"});
    }
  }
}

// Each step of writing the new file can fail: a write that stops short or
// fails at once, a flush that fails, a close that reports a lost write (as
// network file systems do), a write that makes no progress. Every one of them
// fails the save with its cause, and the previous file stays as it was.
TEST(AtomicFile, AFailingWriteFlushOrCloseKeepsThePreviousFile) {
  using testing::IoCall;
  const struct {
    const char* what;
    IoCall call;
    int injected;
    size_t acceptBytes;
    int reported;
  } cases[] = {
      {"write fails at once", IoCall::Write, ENOSPC, 0, ENOSPC},
      {"write stops short, then fails", IoCall::Write, ENOSPC, 4096, ENOSPC},
      {"write over quota", IoCall::Write, EDQUOT, 100, EDQUOT},
      {"flush finds no room", IoCall::Fsync, ENOSPC, 0, ENOSPC},
      {"flush meets a disk error", IoCall::Fsync, EIO, 0, EIO},
      {"close reports a lost write", IoCall::Close, ENOSPC, 0, ENOSPC},
      {"close reports a disk error", IoCall::Close, EIO, 0, EIO},
      // The fault gives up with EIO only after many calls; a writer that
      // stops at once reports the lack of room itself.
      {"write makes no progress", IoCall::NoProgress, EIO, 0, ENOSPC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string target = dir / "chart.pzt";
    ASSERT_TRUE(WriteFileAtomically(target, OldBytes()));

    std::string error;
    bool written = false;
    int hits = 0;
    {
      testing::IoFault fault(dir.path(), c.call, c.injected, c.acceptBytes);
      written = WriteFileAtomically(target, kNewBytes, &error);
      hits = fault.hits();
    }
    EXPECT_FALSE(written);
    // A short write is answered first, then its failing follow-up.
    EXPECT_EQ(hits, c.acceptBytes > 0 ? 2 : 1) << "the writer went on after the first failure";
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(c.reported)), std::string::npos) << error;
    EXPECT_EQ(Read(target), OldBytes());
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"chart.pzt"});
  }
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
