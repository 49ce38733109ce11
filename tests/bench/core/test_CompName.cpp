/*
 * Drives BrowseComputer and TBrowseFolderDlg through TTestDialogs. It records the object name of
 * each dialog run, and onExec can edit the dialog's widgets and pick the result. The folder dialog
 * instead takes its answers from the folders list, in order. The stored name changes only when the
 * dialog is accepted with a non-empty entry, which is trimmed.
 */
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "CompName.h"
#include "TestDialogs.h"

namespace {

TEST(CompName, CancelLeavesTheNameAsItWas) {
  TTestDialogs dialogs;
  QString name = "server1";
  // No onExec is set, so the dialog counts as cancelled and the call returns false.
  EXPECT_FALSE(BrowseComputer(nullptr, name, "Выберите компьютер", 1));
  EXPECT_EQ(name, "server1");
  EXPECT_EQ(dialogs.executed, std::vector<QString>{"fmBrowseComputer"});
}

TEST(CompName, ConfirmedChoiceIsStored) {
  TTestDialogs dialogs;
  bool helpShown = false;
  dialogs.onExec = [&](QDialog* d) {
    helpShown = d->findChild<QPushButton*>("btnHelp") != nullptr;
    EXPECT_EQ(d->findChild<QLineEdit*>("edtComputer")->text(), "server1");  // the initial selection
    // Spaces are typed around the name to show that the stored name is trimmed.
    d->findChild<QLineEdit*>("edtComputer")->setText(" kkt-host ");
    return int(QDialog::Accepted);
  };
  QString name = "server1";
  EXPECT_TRUE(BrowseComputer(nullptr, name, "Выберите компьютер", 1));
  EXPECT_EQ(name, "kkt-host");
  EXPECT_TRUE(helpShown);
}

TEST(CompName, AnEmptyChoiceCannotBeConfirmed) {
  TTestDialogs dialogs;
  dialogs.onExec = [](QDialog* d) {
    d->findChild<QLineEdit*>("edtComputer")->clear();
    EXPECT_FALSE(d->findChild<QPushButton*>("btnOK")->isEnabled());
    return int(QDialog::Accepted);
  };
  QString name = "server1";
  // The handler returns Accepted, yet the call reports false because an empty entry cannot be
  // confirmed.
  EXPECT_FALSE(BrowseComputer(nullptr, name, "", 0));
  EXPECT_EQ(name, "server1");
}

TEST(CompName, FolderChoiceDropsTheTrailingDelimiter) {
  TTestDialogs dialogs;
  // The answers are used in order; once they run out, Execute reports a cancel.
  dialogs.folders = {"/tmp/some/dir/", "/"};
  TBrowseFolderDlg dlg;
  ASSERT_TRUE(dlg.Execute());
  EXPECT_EQ(dlg.FFolderName, "/tmp/some/dir");
  ASSERT_TRUE(dlg.Execute());
  // A lone "/" keeps its delimiter; stripping it would leave an empty name.
  EXPECT_EQ(dlg.FFolderName, "/");
  EXPECT_FALSE(dlg.Execute());  // cancelled
  EXPECT_EQ(dlg.FFolderName, "/");
}

}  // namespace
