#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "SourceTree.h"
#include "TempDir.h"
#include "TestDialogs.h"
#include "untDialogs.h"

namespace {

TEST(SaveNameWithExt, TheExtensionNeverReplacesAnExistingFileUnasked) {
  TempDir dir;
  writeAll(dir.path("kept.txt"), "keep");
  const QString base = QString::fromStdString(dir.path());
  struct Case {
    const char* name;          // what the dialog answered
    QMessageBox::StandardButton answer;
    const char* expected;      // empty: nothing is saved
    bool asked;
  } cases[] = {
      {"new", QMessageBox::NoButton, "new.txt", false},       // no such file: no question
      {"report.csv", QMessageBox::NoButton, "report.csv", false},  // has an extension: the dialog asked
      {"kept", QMessageBox::No, "", true},                    // would replace kept.txt: the user keeps it
      {"kept", QMessageBox::Yes, "kept.txt", true},
  };
  for (const Case& c : cases) {
    TTestDialogs dialogs;
    if (c.answer != QMessageBox::NoButton) dialogs.answers = {c.answer};
    const QString name = base + "/" + c.name;
    const QString expected = *c.expected ? base + "/" + c.expected : QString();
    EXPECT_EQ(SaveNameWithExt(nullptr, name, ".txt"), expected) << c.name;
    ASSERT_EQ(dialogs.messages.size(), c.asked ? 1u : 0u) << c.name;
    if (c.asked) {
      EXPECT_TRUE(dialogs.messages[0].text.startsWith(base + "/kept.txt уже существует.")) << c.name;
    }
  }
  TTestDialogs dialogs;
  EXPECT_EQ(SaveNameWithExt(nullptr, QString(), ".txt"), QString());  // a cancelled dialog
  EXPECT_EQ(readAll(dir.path("kept.txt")), "keep");
}

// The tests' dialogs: an answer reaches only the kind of dialog it was given for, one that
// no dialog took fails the test, and a save never goes outside the temporary folder.
TEST(TestDialogs, AnswersReachTheirOwnKindAndNoneIsLeftUnseen) {
  QTemporaryDir dir;
  const QString saved = dir.filePath("saved.txt");
  {
    TTestDialogs dialogs;
    dialogs.openFiles = {dir.filePath("opened.txt")};
    dialogs.saveFiles = {saved};
    EXPECT_EQ(Dialogs().saveFileName(nullptr, {}, {}, {}), saved);
    EXPECT_EQ(Dialogs().saveFileName(nullptr, {}, {}, {}), QString());  // nothing left: cancelled
    EXPECT_EQ(Dialogs().existingDirectory(nullptr, {}, {}), QString());
    EXPECT_EQ(Dialogs().openFileName(nullptr, {}, {}, {}), dir.filePath("opened.txt"));
  }
  struct Case {
    const char* what;
    std::function<void(TTestDialogs&)> leave;
    const char* failure;
  } cases[] = {
      {"message", [](TTestDialogs& d) { d.answers = {QMessageBox::Yes}; }, "no message box took the answer"},
      {"open", [&](TTestDialogs& d) { d.openFiles = {saved}; }, "no open dialog took the answer"},
      {"save", [&](TTestDialogs& d) { d.saveFiles = {saved}; }, "no save dialog took the answer"},
      {"folder", [&](TTestDialogs& d) { d.folders = {dir.path()}; }, "no folder dialog took the answer"},
      {"filter", [](TTestDialogs& d) { d.filterIndexes = {2}; }, "no save dialog filter took the answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NONFATAL_FAILURE(
        {
          TTestDialogs dialogs;
          c.leave(dialogs);
        },
        c.failure);
  }
  // A save answered outside the temporary folder (a fixture's path, say) is refused: cancelled.
  TTestDialogs dialogs;
  dialogs.saveFiles = {QStringLiteral("/source/tests/fixtures/reg.txt")};
  QString answer = "unset";
  EXPECT_NONFATAL_FAILURE(answer = Dialogs().saveFileName(nullptr, {}, {}, {}), "outside the temporary folder");
  EXPECT_EQ(answer, QString());
}

// A checkout inside the temporary folder (CI's clone may be one) gives its fixtures no pass:
// a save answered with a fixture's path fails the test and is cancelled, and so does an open
// offered one, though both lie in the temporary folder.
TEST(TestDialogs, NoAnswerReachesTheSourceTree) {
  const QString fixture = QString::fromUtf8(SourceTree()) + "/tests/wizard/fixtures/q7-registration.txt";
  ASSERT_TRUE(QFileInfo::exists(fixture)) << fixture.toStdString();
  // The temporary folder, for this test: the folder that holds the checkout.
  struct TempAboveTheTree {
    TempAboveTheTree() { qputenv("TMPDIR", QFileInfo(QString::fromUtf8(SourceTree())).absolutePath().toUtf8()); }
    ~TempAboveTheTree() { had ? qputenv("TMPDIR", saved) : qunsetenv("TMPDIR"); }
    bool had = qEnvironmentVariableIsSet("TMPDIR");
    QByteArray saved = qgetenv("TMPDIR");
  } temp;
  ASSERT_TRUE(fixture.startsWith(QDir::tempPath() + "/"));
  TTestDialogs dialogs;
  dialogs.saveFiles = {fixture};
  dialogs.openFiles = {fixture};
  QString answer = "unset";
  EXPECT_NONFATAL_FAILURE(answer = Dialogs().saveFileName(nullptr, {}, {}, {}), "in the source tree: cancelled");
  EXPECT_EQ(answer, QString());
  EXPECT_NONFATAL_FAILURE(Dialogs().openFileName(nullptr, {}, {}, {}), "in the source tree");
}

}  // namespace
