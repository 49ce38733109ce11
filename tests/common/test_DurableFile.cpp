// Writing a file whole: each stage's failure, links, long names and a killed write's leftovers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "DurableFile.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Fails one stage with an errno for the fixture's lifetime.
class DurableFileTest : public ::testing::Test {
 protected:
  void TearDown() override { SetDurableWriteFault({}); }
  void FailAt(EDurableWrite::TStage stage, int error) {
    SetDurableWriteFault([=](EDurableWrite::TStage at) { return at == stage ? error : 0; });
  }
  // The error WriteFileDurably raised; fails the test when it raised none.
  EDurableWrite WriteExpectingError(const std::string& path, const std::string& bytes) {
    try {
      WriteFileDurably(path, bytes);
    } catch (const EDurableWrite& e) {
      return e;
    }
    ADD_FAILURE() << "no error writing " << path;
    return EDurableWrite(EDurableWrite::Open, 0, path);
  }
  TempDir dir;
};

TEST_F(DurableFileTest, EachStagesFailureKeepsTheOldFileAndLeavesNoTemporaryFile) {
  struct Case {
    EDurableWrite::TStage stage;
    int error;
    const char* reason;  // as the message says it
  };
  const Case cases[] = {
      {EDurableWrite::Open, EACCES, "нет доступа"},
      {EDurableWrite::Write, ENOSPC, "нет места на диске"},
      {EDurableWrite::Sync, EIO, "ошибка ввода-вывода"},
      {EDurableWrite::Replace, EXDEV, "системная ошибка, код 18"},
  };
  for (const Case& c : cases) {
    for (const bool existed : {true, false}) {
      SCOPED_TRACE(std::to_string(c.stage) + (existed ? " over an old file" : " as a new file"));
      const std::string path = dir.path("report.txt");
      fs::remove(path);
      if (existed) writeAll(path, "old");
      FailAt(c.stage, c.error);
      const EDurableWrite e = WriteExpectingError(path, "new bytes");
      SetDurableWriteFault({});
      EXPECT_EQ(e.Stage, c.stage);
      EXPECT_EQ(e.Error, c.error);
      EXPECT_EQ(std::string(e.what()), "Не удалось записать файл \"" + path + "\": " + c.reason);
      if (existed)
        EXPECT_EQ(readAll(path), "old");
      else
        EXPECT_FALSE(fs::exists(path));
      EXPECT_EQ(FolderEntries(dir.path()), existed ? std::set<std::string>{"report.txt"} : std::set<std::string>{});
    }
  }
}

// After the rename the file is in place and whole: a folder that cannot be synced then
// (a failing disk, or a file system without folders to sync) is no failure of the write.
TEST_F(DurableFileTest, AFolderThatCannotBeSyncedAfterTheRenameIsNoFailure) {
  for (const int error : {EIO, EINVAL, EACCES}) {
    SCOPED_TRACE(error);
    const std::string path = dir.path("a.txt");
    writeAll(path, "old");
    FailAt(EDurableWrite::SyncFolder, error);
    EXPECT_NO_THROW(WriteFileDurably(path, "bytes"));
    EXPECT_EQ(readAll(path), "bytes");
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"a.txt"});
  }
}

TEST_F(DurableFileTest, AReplacedFileKeepsItsPermissions) {
  const std::string path = dir.path("secret.txt");
  writeAll(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  WriteFileDurably(path, "new");
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(readAll(path), "new");
}

// A link is written through: the file it points to gets the bytes, the link stays a link.
TEST_F(DurableFileTest, ALinkIsWrittenThroughToItsTarget) {
  fs::create_directory(dir.path("real"));
  fs::create_directory(dir.path("links"));
  struct Case {
    const char* name;
    std::string target;  // as the link holds it
    bool targetExists;
  };
  const Case cases[] = {
      {"absolute", dir.path("real/a.txt"), true},
      {"relative", "../real/b.txt", true},
      {"dangling", "../real/c.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = dir.path(std::string("links/") + c.name);
    const std::string real = dir.path(std::string("real/") + fs::path(c.target).filename().string());
    if (c.targetExists) writeAll(real, "old");
    fs::create_symlink(c.target, link);
    WriteFileDurably(link, "through");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link).string(), c.target);
    EXPECT_EQ(readAll(real), "through");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
  }
  EXPECT_EQ(FolderEntries(dir.path("links")), (std::set<std::string>{"absolute", "dangling", "relative"}));
  EXPECT_EQ(FolderEntries(dir.path("real")), (std::set<std::string>{"a.txt", "b.txt", "c.txt"}));

  // A cycle of links is refused, both links left as they were.
  fs::create_symlink("loop2", dir.path("links/loop1"));
  fs::create_symlink("loop1", dir.path("links/loop2"));
  const EDurableWrite e = WriteExpectingError(dir.path("links/loop1"), "x");
  EXPECT_EQ(e.Stage, EDurableWrite::Open);
  EXPECT_EQ(e.Error, ELOOP);
  EXPECT_TRUE(fs::is_symlink(dir.path("links/loop1")));
}

// A name as long as a file name may be: the temporary file beside it still fits.
TEST_F(DurableFileTest, TheLongestNameIsWrittenAndALongerOneRefusedByName) {
  std::string cyrillic;  // 127 two-byte letters and one byte: 255 bytes, cut inside a letter
  for (int i = 0; i < 127; ++i) cyrillic += "ж";
  cyrillic += "x";
  for (const std::string& name : {std::string(255, 'n'), cyrillic}) {
    SCOPED_TRACE(name.size());
    const std::string path = dir.path(name);
    writeAll(path, "old");
    WriteFileDurably(path, "new");
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{name});
    fs::remove(path);
  }
  const std::string tooLong = dir.path(std::string(256, 'n'));
  const EDurableWrite e = WriteExpectingError(tooLong, "x");
  EXPECT_EQ(e.Stage, EDurableWrite::Open);
  EXPECT_EQ(std::string(e.what()), "Не удалось записать файл \"" + tooLong + "\": слишком длинное имя");
  EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

// A write killed after its bytes reached the temporary file leaves that file; the next
// write beside it removes it. A temporary file of a process still running stays.
TEST_F(DurableFileTest, AKilledWritesTemporaryFileIsRemovedByTheNextWrite) {
  const std::string path = dir.path("export.bin");
  writeAll(path, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetDurableWriteFault([](EDurableWrite::TStage stage) {
      if (stage == EDurableWrite::Sync) ::raise(SIGKILL);
      return 0;
    });
    WriteFileDurably(path, "never in place");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  std::set<std::string> entries = FolderEntries(dir.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(readAll(path), "old");

  // Another program writing the same file right now (pid 1 is always running).
  const std::string live = ".export.bin~1-0.tmp";
  writeAll(dir.path(live), "in progress");
  WriteFileDurably(path, "new");
  EXPECT_EQ(readAll(path), "new");
  EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"export.bin", live}));
}

}  // namespace
