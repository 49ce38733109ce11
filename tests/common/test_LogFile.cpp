/*
 * These tests cover the log file writer and the named logger that writes through it. A TLogFile is
 * given a file name and enabled, and each call then appends one CR LF line with date, kernel
 * thread id, padded level and message. The helpers here parse those lines back and fail the test
 * on any malformed one. The tests cover value formatting, owner-only permissions and a refused
 * planted link, switching off and renaming, size-based rotation into numbered copies, whole lines
 * from many threads and a forked child, and the process-wide GlobalLogger that TLogger uses.
 */
#include "LogFile.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "untLogger.h"

namespace {

// A line of the log: "[dd.mm.yyyy hh:mm:ss.zzz] [thread] [LEVEL] message" and CR.
struct LogLine {
  // Only the date is kept as numbers: parseLine checks that the time has the right form but does
  // not store it.
  int day = 0, month = 0, year = 0;
  std::string thread, level, message;  // level with its brackets and the space after them
};

// The line's fields; fails the test on a line of another form.
LogLine parseLine(const std::string& l) {
  // Each 'd' must be a digit and every other character must match exactly, so a line parses only
  // if its thread id fills all eight digits.
  static const std::string form = "[dd.dd.dddd dd:dd:dd.ddd] [dddddddd] ";
  static const std::set<std::string> levels = {"[TRACE] ", "[ INFO] ", "[ERROR] ", "[DEBUG] "};
  // The prefix is 37 characters and the level 8 more, so the message starts at offset 45.
  const size_t head = form.size() + 8;
  // getline has already taken the LF, so the line must end in its one and only CR and carry one of
  // the four known levels.
  bool whole = l.size() > head && l.back() == '\r' && l.find('\r') == l.size() - 1 &&
               levels.count(l.substr(form.size(), 8)) == 1;
  for (size_t i = 0; whole && i < form.size(); ++i)
    whole = form[i] == 'd' ? l[i] >= '0' && l[i] <= '9' : l[i] == form[i];
  EXPECT_TRUE(whole) << "malformed line: " << l;
  if (!whole) return {};
  // Day, month and year sit at offsets 1, 4 and 7. The thread id starts after the form's last '[',
  // at 27, and the message runs from 45 up to, but not including, the CR.
  return {std::stoi(l.substr(1, 2)),           std::stoi(l.substr(4, 2)), std::stoi(l.substr(7, 4)),
          l.substr(form.rfind('[') + 1, 8), l.substr(form.size(), 8), l.substr(head, l.size() - 1 - head)};
}

// The file's lines without their CR LF; fails the test on a line that is not whole.
std::vector<LogLine> parseLines(const std::string& text) {
  std::istringstream in(text);
  std::vector<LogLine> out;
  for (std::string l; std::getline(in, l);) out.push_back(parseLine(l));
  return out;
}

std::vector<std::string> messages(const std::string& file) {
  std::vector<std::string> result;
  for (const auto& m : parseLines(readAll(file))) result.push_back(m.level + m.message);
  return result;
}

struct LogFixture : ::testing::Test {
  TempDir dir;
  // The log lies in a subfolder that does not exist yet, so an enabled log must create it on its
  // first line.
  std::string name = dir.path("sub/qx.log");
  TLogFile log;
  void SetUp() override {
    log.setFileName(name);
    log.setEnabled(true);
  }
};

TEST_F(LogFixture, LineCarriesDateTimeThreadLevelAndMessage) {
  log.Info("hello");
  const auto lines = parseLines(readAll(name));
  ASSERT_EQ(lines.size(), 1u);
  const auto& m = lines[0];
  // The thread field is the kernel's thread id, not a number the logger counts itself.
  EXPECT_EQ(std::stoi(m.thread), static_cast<int>(syscall(SYS_gettid)));
  EXPECT_GE(m.year, 2024);
  EXPECT_LE(m.day, 31);
  EXPECT_LE(m.month, 12);
  EXPECT_EQ(m.level + m.message, "[ INFO] hello");
  EXPECT_EQ(readAll(name).substr(readAll(name).size() - 2), "\r\n");
}

TEST_F(LogFixture, FileIsTheOwnersAndALinkIsNotFollowed) {
  log.Info("x");
  // The file is created readable and writable by its owner only, 0600.
  EXPECT_EQ(std::filesystem::status(name).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A link planted where the log should be is refused: the target stays untouched.
  const std::string target = dir.path("target.txt");
  { std::ofstream(target) << "keep"; }
  const std::string planted = dir.path("planted.log");
  std::filesystem::create_symlink(target, planted);
  TLogFile other;
  other.setFileName(planted);
  other.setEnabled(true);
  other.Info("secret");
  // GetOpened stays false because the link is not followed, so the target keeps its text.
  EXPECT_FALSE(other.GetOpened());
  EXPECT_EQ(readAll(target), "keep");
}

TEST_F(LogFixture, LevelsAndValueForms) {
  log.Trace("t");
  log.Info("i");
  log.Error("e");
  log.Debug("d");
  log.Error("failed", std::runtime_error("boom"));
  // Values are rendered as the last message below shows: quoted strings with #$hex for control
  // characters, NULL for a null value, True, and the largest uint64 in full.
  log.Info("Call", {1, -2, "a\tb", nullptr, true, 1.5, std::string(), uint64_t{18446744073709551615ULL}});
  // The argument list goes in parentheses, followed by '=' and the result.
  log.Debug("Sum", {2, 3}, 5);
  log.Debug("Name", "x");
  log.Trace("Empty", {});
  log.Info("Utf8 текст");
  EXPECT_EQ(messages(name), (std::vector<std::string>{
                                "[TRACE] t",
                                "[ INFO] i",
                                "[ERROR] e",
                                "[DEBUG] d",
                                "[ERROR] failed boom",
                                "[ INFO] Call(1, -2, 'a'#$09'b', NULL, True, 1.5, '', 18446744073709551615)",
                                "[DEBUG] Sum(2, 3)=5",
                                "[DEBUG] Name='x'",
                                "[TRACE] Empty()",
                                "[ INFO] Utf8 текст",
                            }));
}

TEST(LogFile, StrToTextQuotesRunsAndEscapesControlCharacters) {
  const struct {
    std::string in, out;
  } cases[] = {{"", "''"},
               {"abc", "'abc'"},
               {"A\tB", "'A'#$09'B'"},
               {"\x01", "#$01"},
               {"\r\n", "#$0D#$0A"},
               {"a\x1f", "'a'#$1F"},
               {"да", "'да'"}};
  // Runs of printable text are quoted, and each control character stands outside the quotes as #$
  // and two hex digits. Empty text becomes '' and UTF-8 letters stay as they are.
  for (const auto& c : cases) EXPECT_EQ(TLogFile::StrToText(c.in), c.out);
  EXPECT_EQ(TLogFile::VariantToStr(LogValue()), "NULL");
  EXPECT_EQ(TLogFile::VariantToStr(false), "False");
}

TEST_F(LogFixture, DisabledWritesNothing) {
  log.setEnabled(false);
  log.Info("x");
  // A disabled log creates neither the file nor its folder.
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_FALSE(std::filesystem::exists(dir.path("sub")));
  EXPECT_FALSE(log.GetOpened());
}

TEST(LogFile, EmptyFileNameDropsLines) {
  TLogFile log;
  log.setEnabled(true);
  log.Info("x");
  EXPECT_FALSE(log.GetOpened());
  EXPECT_EQ(log.GetFileSize(), 0);
}

TEST_F(LogFixture, SwitchingOffAndOnClosesAndAppends) {
  log.Info("one");
  EXPECT_TRUE(log.GetOpened());
  EXPECT_GT(log.GetFileSize(), 0);
  log.setEnabled(false);
  EXPECT_FALSE(log.GetOpened());
  // A closed log reports its size as 0.
  EXPECT_EQ(log.GetFileSize(), 0);
  log.setEnabled(true);
  log.Info("two");
  EXPECT_EQ(messages(name), (std::vector<std::string>{"[ INFO] one", "[ INFO] two"}));
}

TEST_F(LogFixture, ChangingTheFileNameClosesTheFile) {
  log.Info("one");
  const std::string other = dir.path("other.log");
  // Setting a new name closes the old file, and later lines go only to the new one.
  log.setFileName(other);
  EXPECT_FALSE(log.GetOpened());
  EXPECT_EQ(log.FileName(), other);
  log.Info("two");
  EXPECT_EQ(messages(name), std::vector<std::string>{"[ INFO] one"});
  EXPECT_EQ(messages(other), std::vector<std::string>{"[ INFO] two"});
}

struct RotationFixture : LogFixture {
  void SetUp() override {
    LogFixture::SetUp();
    // The seeded file sits 10 bytes under 1 MiB, so the next line takes it past a size limit of 1,
    // with three copies kept.
    log.setMaxFileSize(1);
    log.setMaxFileCount(3);
    std::filesystem::create_directories(dir.path("sub"));
    writeAll(name + ".1.log", "one");
    writeAll(name + ".2.log", "two");
    writeAll(name + ".3.log", "three");
    // A copy named without ".log" is removed by the rotation, as FilePastTheLimitMovesToCopyOne
    // checks.
    writeAll(name + ".3", "legacy");
    writeAll(name, std::string(1048576 - 10, 'x'));  // the next line takes it past 1 MiB
  }
  std::string copy(int i) const { return name + "." + std::to_string(i) + ".log"; }
};

TEST_F(RotationFixture, FilePastTheLimitMovesToCopyOne) {
  // The line is written before the move, so copy 1 holds the old text plus it and exceeds 1 MiB.
  // Copies shift up one, the old third is dropped, and a fresh empty file is opened.
  log.Info("a line");
  EXPECT_EQ(readAll(copy(1)).substr(0, 5), "xxxxx");
  EXPECT_GT(readAll(copy(1)).size(), 1048576u);
  EXPECT_EQ(readAll(copy(2)), "one");
  EXPECT_EQ(readAll(copy(3)), "two");
  EXPECT_FALSE(std::filesystem::exists(copy(4)));
  EXPECT_FALSE(std::filesystem::exists(name + ".3"));
  EXPECT_TRUE(log.GetOpened());
  EXPECT_EQ(log.GetFileSize(), 0);
  log.Info("next");
  EXPECT_EQ(messages(name), std::vector<std::string>{"[ INFO] next"});
}

TEST_F(RotationFixture, NoRotationWithoutCountOrSize) {
  // A count of 0 or a size of 0 turns rotation off, so copy 1 keeps "one" and the file only grows.
  log.setMaxFileCount(0);
  log.Info("a line");
  log.setMaxFileCount(3);
  log.setMaxFileSize(0);
  log.Info("another");
  EXPECT_EQ(readAll(copy(1)), "one");
  EXPECT_GT(std::filesystem::file_size(name), 1048576u);
}

// Cannot move the log file itself aside, as when another process holds it.
class StuckLogFile : public TLogFile {
 protected:
  // The rename of the log file itself fails, while renames of the numbered copies still succeed.
  bool RenameFile(const std::string& from, const std::string& to) override {
    return from != FileName() && TLogFile::RenameFile(from, to);
  }
};

TEST_F(RotationFixture, FailedRenameDoesNotDeleteTheKeptCopies) {
  StuckLogFile stuck;
  stuck.setFileName(name);
  stuck.setEnabled(true);
  stuck.setMaxFileSize(1);
  stuck.setMaxFileCount(3);
  for (int i = 0; i < 5; ++i) stuck.Info("line " + std::to_string(i));
  // The one attempt shifted the copies as a rotation does; later writes leave them alone.
  EXPECT_EQ(readAll(copy(2)), "one");
  EXPECT_EQ(readAll(copy(3)), "two");
  const auto text = readAll(name);
  EXPECT_EQ(text.substr(0, 5), "xxxxx");
  EXPECT_NE(text.find("line 4\r\n"), std::string::npos);
  EXPECT_NE(text.find("line 0\r\n"), std::string::npos);
}

TEST_F(LogFixture, ThreadsWriteWholeLines) {
  // 8 threads write 300 lines each, 2400 in all, and every line must parse whole.
  constexpr int kThreads = 8, kLines = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, t] {
      for (int i = 0; i < kLines; ++i) log.Debug("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  const auto lines = parseLines(readAll(name));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  std::map<std::string, std::set<std::string>> idsPerThread;
  for (const auto& m : lines) {
    const std::string& msg = m.message;
    // Lines are grouped by the "thread N" part of the message, and each writer must map to exactly
    // one thread id.
    idsPerThread[msg.substr(0, msg.find(" line"))].insert(m.thread);
  }
  ASSERT_EQ(idsPerThread.size(), static_cast<size_t>(kThreads));
  for (const auto& [thread, ids] : idsPerThread) EXPECT_EQ(ids.size(), 1u) << thread;
}

// Each line names the thread that wrote it, also after the id was first asked for: other
// threads, and a forked child, whose one thread is new to the system.
TEST_F(LogFixture, EveryLineNamesItsOwnThread) {
  // Each message carries the writer's own id, so the id in the line can be compared against it.
  const auto self = [] { return std::to_string(syscall(SYS_gettid)); };
  log.Info("main " + self());
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&] {
      log.Info("worker " + self());
      log.Info("worker " + self());
    });
  for (auto& th : threads) th.join();
  // The child's one thread has a new id, so its line must not reuse the id the parent had already
  // asked for.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    log.Info("child " + self());
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  log.Info("main " + self());
  const auto lines = parseLines(readAll(name));
  // Nine lines: main, two from each of three workers, the child, then main again.
  ASSERT_EQ(lines.size(), 9u);
  std::set<std::string> ids;
  for (const auto& m : lines) {
    const std::string& msg = m.message;
    EXPECT_EQ(std::stoll(m.thread), std::stoll(msg.substr(msg.find(' ') + 1))) << msg;
    ids.insert(m.thread);
  }
  EXPECT_EQ(ids.size(), 5u);  // main, three workers, the child
}

struct LoggerFixture : ::testing::Test {
  TempDir dir;
  std::string name = dir.path("named.log");
  void SetUp() override {
    // Every test here shares the process-wide logger, and TearDown frees it so the next test gets
    // a fresh one.
    GlobalLogger().setFileName(name);
    GlobalLogger().setEnabled(true);
  }
  void TearDown() override { FreeLogFile(); }
};

TEST_F(LoggerFixture, NamedLoggerPutsItsNameFirst) {
  TLogger logger("TDriver30");
  logger.Info("Open");
  logger.Debug("Close");
  logger.Error("failed");
  logger.Error("failed", std::runtime_error("boom"));
  logger.WriteMethodName("GetStatus");
  logger.WriteMethodValue("ResultCode", 0);
  logger.WriteMethodValue("Text", "a\tb");
  logger.WriteSeparator();
  // Sent bytes follow "-> " as spaced hex, and empty received data still writes its "<- " line.
  logger.WriteTxData("\x01\xAB");
  logger.WriteRxData("");
  EXPECT_EQ(messages(name), (std::vector<std::string>{
                                "[ INFO] TDriver30 Open",
                                "[DEBUG] TDriver30 Close",
                                "[ERROR] TDriver30 failed",
                                "[ERROR] TDriver30 failed (boom)",
                                "[DEBUG] TDriver30 GetStatus",
                                "[DEBUG] TDriver30 ResultCode: 0",
                                "[DEBUG] TDriver30 Text: a\tb",
                                "[ INFO] TDriver30 " + std::string(60, '-'),
                                "[DEBUG] TDriver30 -> 01 AB",
                                "[DEBUG] TDriver30 <- ",
                            }));
}

TEST_F(LoggerFixture, WriteDataBreaksLinesAfterTwentyBytes) {
  std::string data;
  // 41 bytes give lines of 20, 20 and 1 bytes.
  for (int i = 0; i < 41; ++i) data += static_cast<char>(i);
  TLogger("L").WriteData("> ", data);
  const auto lines = messages(name);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[DEBUG] L > 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13");
  EXPECT_EQ(lines[1], "[DEBUG] L > 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25 26 27");
  EXPECT_EQ(lines[2], "[DEBUG] L > 28");
}

TEST(GlobalLogger, IsOneObjectUntilFreed) {
  TLogFile* first = &GlobalLogger();
  EXPECT_EQ(first, &GlobalLogger());
  // A logger nobody has set up is disabled and has no file name, and after FreeLogFile the next
  // call again gives one that is disabled.
  EXPECT_FALSE(first->Enabled());
  EXPECT_EQ(first->FileName(), "");
  FreeLogFile();
  EXPECT_FALSE(GlobalLogger().Enabled());
}

}  // namespace
