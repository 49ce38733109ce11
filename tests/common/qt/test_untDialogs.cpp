#include <gtest/gtest.h>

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

}  // namespace
