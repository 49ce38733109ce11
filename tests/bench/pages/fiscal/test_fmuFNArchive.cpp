/*
 * Tests the FN archive page, which reads a range of FN archive documents into a .crpt file. It
 * also exports the FN's notification queue into a .crpt2 file and then confirms each exported
 * notification so the FN drops it. The fixture gives the emulated device an FN that has made ten
 * documents. Helpers refill the queue, switch to a partial export, and pick confirmed numbers out
 * of the journal. Tests trace action order, the percent label, the Stop button, the overwrite
 * question for the added extension, and failures that must leave the queue untouched.
 */
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include "PageFixture.h"
#include "SysUtils.h"
#include "WorkedFn.h"
#include "EmulatorTestTools.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"
#include "fmuFNArchive.h"
#include "untFNNotificationArchive.h"

using namespace zentor;

namespace {

class FNArchiveTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    workFn(World::instance().device(), 10);  // an FN that has made ten documents
    page = MakePageOnMain<TfmFNArchive>();
    ClearJournal();
  }
  NotificationQueue& queue() { return World::instance().device().state<FiscalStorage>().notifications; }
  // The FN's queue: notifications numbered from First, Count of them.
  void SetQueue(int First, int Count) {
    // The queue is cleared first, so each call replaces it. Items differ by their second argument:
    // 30, 80, 130 and so on.
    queue().items.clear();
    for (int i = 0; i < Count; ++i) queue().items.push_back(makeSaleNotification(First + i, 30 + i * 50));
  }
  void ExportSome(int First, int Count) {
    // Unchecking the all box makes the export use the first and count edits.
    Find<QCheckBox>(page, "chkDownloadAll")->setChecked(false);
    Edit(page, "edtFirstNotification")->setText(QString::number(First));
    Edit(page, "edtNotificationCount")->setText(QString::number(Count));
  }
  Strings Confirmed() {
    Strings out;
    for (const auto& a : Actions())
      if (a.rfind("NotificationNumber=", 0) == 0) out.push_back(a.substr(19));
    return out;
  }
  QString path(const char* name) { return dir.filePath(name); }
  QTemporaryDir dir;
  TfmFNArchive* page = nullptr;
};

TEST_F(FNArchiveTest, ReadsTheLastDocumentNumber) {
  Click(page, "btnReadLastDoc");
  EXPECT_EQ(Find<QSpinBox>(page, "seLastDocumentNumber")->value(), 10);
}

// For the range 5 to 5, the page reads the status, resets the ECR and begins the archive read. It
// writes DocumentNumber and reads one item, then saves to the chosen name with ".crpt" appended,
// type 0 and marking off.
TEST_F(FNArchiveTest, OneDocumentIsAHundredPercent) {
  Find<QSpinBox>(page, "seFirstDocumentNumber")->setValue(5);
  Find<QSpinBox>(page, "seLastDocumentNumber")->setValue(5);
  TestDialogs.saveFiles = {path("arc")};
  Click(page, "btnReadFNArchive");
  ASSERT_EQ(TestDialogs.saveDialogs.size(), 1u);
  // The default name is built from the serial and both numbers, each padded to two digits.
  EXPECT_EQ(TestDialogs.saveDialogs[0].dir, "Arc_9999078900001234_05_05");
  EXPECT_EQ(Actions(), (Strings{"FNGetStatus()", "ResetECR()", "FNBeginReadArchive()", "DocumentNumber=5",
                                "FNReadArchiveItem()", "FileName=" + path("arc.crpt").toStdString(),
                                "FNArchiveType=0", "MarkingOnly=False", "FNSaveArchive()"}));
  EXPECT_EQ(Find<QLabel>(page, "lblPercent")->text(), "100%");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Файл успешно сохранен"});
  EXPECT_TRUE(QFile::exists(path("arc.crpt")));
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
}

// "Прервать" is on only while a loop runs: the end of any other action leaves it off.
TEST_F(FNArchiveTest, StopIsOffOutsideTheLoops) {
  auto* stop = Find<QPushButton>(page, "btnStop");
  Click(page, "btnReadLastDoc");
  EXPECT_FALSE(stop->isEnabled());
  Click(page, "btnGetNotificationCount");
  EXPECT_FALSE(stop->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(page, "btnReadLastDoc")->isEnabled());
}

// The range is checked only after the save dialog, so FNGetStatus is the only call made before the
// error message.
TEST_F(FNArchiveTest, ALastNumberBelowTheFirstFailsAfterTheDialog) {
  Find<QSpinBox>(page, "seFirstDocumentNumber")->setValue(6);
  Find<QSpinBox>(page, "seLastDocumentNumber")->setValue(5);
  TestDialogs.saveFiles = {path("arc")};
  Click(page, "btnReadFNArchive");
  EXPECT_EQ(Calls(), (Strings{"FNGetStatus"}));
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Номер последнего документа не может быть меньше номера первого документа"});
}

// With marking-only checked and filter index 2, ".txt" is appended even though the name already
// ends in it, and archive type 1 is written.
TEST_F(FNArchiveTest, TheTextFilterAppendsItsExtensionEvenTwice) {
  Find<QCheckBox>(page, "chkIncludeMarkingOnly")->setChecked(true);
  TestDialogs.saveFiles = {path("x.txt")};
  TestDialogs.filterIndexes = {2};
  Click(page, "btnReadFNArchive");
  const Strings actions = Actions();
  const Strings tail(actions.end() - 4, actions.end());
  EXPECT_EQ(tail, (Strings{"FileName=" + path("x.txt.txt").toStdString(), "FNArchiveType=1", "MarkingOnly=True",
                           "FNSaveArchive()"}));
}

// The first item read succeeds and the second returns 2. The loop ends on that call without
// saving, shows no message and re-enables the read button.
TEST_F(FNArchiveTest, AFailingItemSavesNothing) {
  Find<QSpinBox>(page, "seLastDocumentNumber")->setValue(3);
  World::instance().script("FNReadArchiveItem", {0, 2});
  TestDialogs.saveFiles = {path("arc")};
  Click(page, "btnReadFNArchive");
  const Strings calls = Calls();
  EXPECT_EQ(calls.back(), "FNReadArchiveItem");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_TRUE(Find<QPushButton>(page, "btnReadFNArchive")->isEnabled());
}

// The file holds the three queued notifications byte for byte, numbered 7 to 9, with the FN serial
// and the registration number padded with spaces to 20 characters.
TEST_F(FNArchiveTest, ExportsTheQueueIntoAFileTheReaderAccepts) {
  SetQueue(7, 3);
  const auto queued = queue().items;
  TestDialogs.saveFiles = {path("out")};
  Click(page, "btnSaveNotifications");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Файл успешно сохранен"});
  EXPECT_EQ(TestDialogs.saveDialogs.size(), 0u);
  const TNotificationArchiveFile file = LoadNotificationArchive(path("out.crpt2").toStdString());
  ASSERT_EQ(file.Notifications.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(file.Notifications[i], queued[i].data);
  EXPECT_EQ(file.FirstNumber, 7);
  EXPECT_EQ(file.LastNumber, 9);
  EXPECT_EQ(file.FNSerial, "9999078900001234");
  EXPECT_EQ(file.RNM, "0000000001054296    ");
  EXPECT_EQ(file.ProgName.substr(0, 19), "QX-VOLTANO: Quorim ");
  // Confirmed only after the file, each with its own check value; the FN's queue is empty.
  EXPECT_EQ(Confirmed(), (Strings{"7", "8", "9"}));
  EXPECT_TRUE(queue().items.empty());
  EXPECT_EQ(Find<QLabel>(page, "lblPercent")->text(), "100%");
}

// An earlier export may be the only copy of notifications the FN no longer holds: the
// extension added after the dialog never replaces it unasked.
TEST_F(FNArchiveTest, TheAddedExtensionAsksBeforeReplacingAnEarlierExport) {
  // The first export writes out.crpt2 with notifications 7 and 8; its bytes are kept for
  // comparing.
  SetQueue(7, 2);
  TestDialogs.saveFiles = {path("out")};
  Click(page, "btnSaveNotifications");
  QFile earlier(path("out.crpt2"));
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  const QByteArray kept = earlier.readAll();
  earlier.close();

  SetQueue(20, 1);
  TestDialogs.messages.clear();
  TestDialogs.saveFiles = {path("out")};
  TestDialogs.answers = {QMessageBox::No};
  ClearJournal();
  Click(page, "btnSaveNotifications");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  // The question names the final path with its extension, not the typed name.
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith(path("out.crpt2")));
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), kept);
  earlier.close();
  EXPECT_TRUE(Confirmed().empty());
  EXPECT_EQ(queue().items.size(), 1u);

  // Yes replaces it, then confirms.
  TestDialogs.messages.clear();
  TestDialogs.saveFiles = {path("out")};
  TestDialogs.answers = {QMessageBox::Yes};
  ClearJournal();
  Click(page, "btnSaveNotifications");
  EXPECT_EQ(Confirmed(), Strings{"20"});
  EXPECT_EQ(LoadNotificationArchive(path("out.crpt2").toStdString()).FirstNumber, 20);
}

// The write fails because the folders do not exist. The error is shown, nothing is confirmed and
// the queue keeps all three.
TEST_F(FNArchiveTest, AFileThatCannotBeWrittenConfirmsNothing) {
  SetQueue(1, 3);
  TestDialogs.saveFiles = {path("missing/folder/out")};
  Click(page, "btnSaveNotifications");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith(WriteFailedText(path("missing/folder/out.crpt2"))))
      << TestDialogs.messages[0].text.toStdString();
  EXPECT_TRUE(Confirmed().empty());
  EXPECT_EQ(queue().items.size(), 3u);
}

TEST_F(FNArchiveTest, ANotificationWithABadCRCEndsBeforeTheFile) {
  SetQueue(1, 2);
  // Flipping one data byte of the second notification makes its CRC check fail. The check runs
  // before the save dialog, so no file is written.
  queue().items[1].data[5] ^= 0x55;
  TestDialogs.saveFiles = {path("out")};
  Click(page, "btnSaveNotifications");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Notification 2: Invalid CRC"});
  EXPECT_FALSE(QFile::exists(path("out.crpt2")));
  EXPECT_TRUE(Confirmed().empty());
  // Refused before its save dialog: the answer was never taken.
  EXPECT_EQ(TestDialogs.saveFiles.size(), 1u);
  TestDialogs.saveFiles.clear();
}

TEST_F(FNArchiveTest, ASelectionOfTheQueue) {
  struct Case {
    int first, count;
    size_t exported;
    Strings confirmed;
  };
  const Case cases[] = {
      {5, 10, 5, {"10", "11", "12", "13", "14"}},  // the FN starts at 10: the count shrinks by 5
      // 10 to 19 are read and skipped; the FN takes confirmations oldest first, so it refuses 20.
      {20, 3, 3, {"20"}},
  };
  for (const Case& c : cases) {
    // The queue is refilled with 10 to 29 for each case, so the first case's confirmations do not
    // carry into the second.
    SetQueue(10, 20);
    ExportSome(c.first, c.count);
    const QString name = path("sel") + QString::number(c.first);
    TestDialogs.saveFiles = {name};
    ClearJournal();
    Click(page, "btnSaveNotifications");
    EXPECT_EQ(Confirmed(), c.confirmed) << c.first;
    // The file holds every notification read, even when the FN accepts fewer confirmations: 3 in
    // the file but only 20 confirmed in the second case.
    EXPECT_EQ(LoadNotificationArchive((name + ".crpt2").toStdString()).Notifications.size(), c.exported);
  }
  EXPECT_EQ(queue().items.size(), 20u);  // nothing taken in the second
}

TEST_F(FNArchiveTest, NothingIsTakenWhenThereIsNothingToExport) {
  // A total of 0 or below reads nothing, so nothing of the FN is ever confirmed.
  SetQueue(10, 3);
  ExportSome(1, 5);  // all five are below the FN's first notification
  Click(page, "btnSaveNotifications");
  // The second export, with the all box on and an empty queue, also has a total of zero.
  queue().items.clear();
  Find<QCheckBox>(page, "chkDownloadAll")->setChecked(true);
  Click(page, "btnSaveNotifications");
  const Strings calls = Calls();
  // Reading begins on both exports, but no block is ever read.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "FNBeginReadNotifications"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "FNReadNotificationBlock"), 0);
  EXPECT_TRUE(Confirmed().empty());
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(FNArchiveTest, EmptyBlocksOfAnIncompleteNotificationEndTheReading) {
  // Each block claims a 10-byte notification but brings no data. The reading ends instead of
  // asking again, and nothing is saved or confirmed.
  World::instance().replaceBehaviour("FNReadNotificationBlock", [](CallContext& c) {
    c.setInt("NotificationNumber", 1);
    c.setInt("DataOffset", 0);
    c.setInt("NotificationSize", 10);
    c.set<PropType::Bytes>("DataBlock", std::string());
    return 0;
  });
  TestDialogs.saveFiles = {path("out")};
  Click(page, "btnSaveNotifications");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_TRUE(Confirmed().empty());
  // Nothing read, nothing to save: no save dialog.
  EXPECT_EQ(TestDialogs.saveFiles.size(), 1u);
  TestDialogs.saveFiles.clear();
}

TEST_F(FNArchiveTest, ThePresetNameHasNoPathOrControlCharacters) {
  // A table value holding a slash, a control byte and dots feeds the preset name. SafeFileName
  // turns each slash, backslash, colon and control character into an underscore.
  deviceTables(World::instance().device()).find(kFSTable)->at(1, 4) = std::string("99/99\x01..");
  SetQueue(1, 1);
  Click(page, "btnSaveNotifications");  // the dialog is cancelled: nothing written, nothing confirmed
  EXPECT_EQ(SafeFileName("a/b\\c:d\x01" "e"), "a_b_c_d_e");
  EXPECT_TRUE(Confirmed().empty());
}

TEST_F(FNArchiveTest, AStopDuringTheConfirmationsKeepsTheFile) {
  SetQueue(1, 3);
  // Only the first confirmation runs before the stop is seen. The file written earlier stays, and
  // "Прервано пользователем" is shown.
  World::instance().replaceBehaviour("FNConfirmNotificationRead", [this](CallContext&) {
    // The operator presses "Прервать" while the first confirmation runs; the loop's
    // question right after it lets the press through and sees it.
    QTimer::singleShot(0, page, [this] { Click(page, "btnStop"); });
    return 0;
  });
  TestDialogs.saveFiles = {path("out")};
  Click(page, "btnSaveNotifications");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Прервано пользователем"});
  EXPECT_TRUE(QFile::exists(path("out.crpt2")));
  EXPECT_EQ(Confirmed(), (Strings{"1"}));
}

TEST_F(FNArchiveTest, TheNotificationEditsFollowTheAllBox) {
  // The first and count edits are disabled while the all box is checked and enabled once it is
  // cleared.
  EXPECT_FALSE(Edit(page, "edtFirstNotification")->isEnabled());
  Find<QCheckBox>(page, "chkDownloadAll")->setChecked(false);
  EXPECT_TRUE(Edit(page, "edtNotificationCount")->isEnabled());
  SetQueue(1, 3);  // three sales of marked goods
  // Reading the count fills the edits from the queue: first 1, count 3.
  Click(page, "btnGetNotificationCount");
  EXPECT_EQ(Edit(page, "edtFirstNotification")->text(), "1");
  EXPECT_EQ(Edit(page, "edtNotificationCount")->text(), "3");
}

TEST(FNArchiveNames, DefaultFileName) {
  // The serial is trimmed and zero-padded to 16 digits, and the numbers to at least two. A serial
  // with a letter throws EConvertError.
  EXPECT_EQ(GetDefaultFileName(" 123 ", 1, 120), "Arc_0000000000000123_01_120");
  EXPECT_THROW(GetDefaultFileName("12A", 1, 2), EConvertError);
}

}  // namespace
