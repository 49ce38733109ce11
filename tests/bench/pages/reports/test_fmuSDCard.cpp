/*
 * Drives the SD card page of the bench. Each test picks a file through the scripted open dialog
 * and clicks a page button. It then reads the journal of driver property writes and calls, the
 * simulated card's stored files, and the page's labels and buttons. A write goes in 128-byte
 * blocks with one LoadBlockOnSDCard call per block, so each expected count below is the file size
 * divided by 128, rounded up, plus one when a closing empty block is sent. SetUp clears the
 * journal after the page is built, so each test starts from an empty record.
 */
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <functional>

#include "TempDir.h"
#include "PageFixture.h"
#include "behaviours/SDCard.h"
#include "behaviours/Status.h"
#include "fmuSDCard.h"

using namespace zentor;

namespace {

class SDCardPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmSDCard>();
    ClearJournal();
  }
  // Writes size bytes, each the value i*13 truncated to a char, so a block sent out of order or
  // twice would not match the file read back. The name is f<size>.bin, so two calls with one size
  // reuse the same path: File(0x7000) gives f28672.bin.
  QString File(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 13);
    const std::string name = dir.path("f" + std::to_string(size) + ".bin");
    writeAll(name, data);
    return QString::fromStdString(name);
  }
  // Counts exact matches of a method name, without brackets, in the journal's call list; a
  // 0x7000-byte loader gives 224 entries of LoadBlockOnSDCard.
  static int CountCalls(const std::string& name) {
    const Strings calls = Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }
  // The closing empty block is the last write of BlockData.
  static bool Closed() { return World::instance().journal().lastWrite("BlockData") == std::string(); }
  // The slot on the simulated card that a write fills: index 0 takes what btnWriteLoader sends and
  // index 1 what btnWriteFirmware sends, as the kind-to-button choice in the table test shows.
  SDCard::File& CardFile(int kind) { return World::instance().device().state<SDCard>().files[kind]; }
  QString Label(const char* name) { return Find<QLabel>(page, name)->text(); }

  TfmSDCard* page = nullptr;
  TempDir dir;
};

TEST_F(SDCardPageTest, LoaderOfExactlyTheMinimumHasNoClosingBlock) {
  const QString name = File(0x7000);
  TestDialogs.openFiles = {name};
  Click(page, "btnWriteLoader");
  const Strings a = Actions();
  // The status is read before anything is written, then the file type, then block 0, which carries
  // the first 128 bytes of the file as hex text.
  EXPECT_EQ(Strings(a.begin(), a.begin() + 4),
            (Strings{"GetECRStatus()", "FileType=0", "BlockNumber=0",
                     "BlockData=" + hexText(readAll(name.toStdString()).substr(0, 128))}));
  EXPECT_EQ(a[4], "LoadBlockOnSDCard()");
  EXPECT_EQ(a[5], "BlockNumber=1");
  // 0x7000 is 28672 bytes, exactly 224 blocks of 128, so there is no short last block and no
  // closing one.
  EXPECT_EQ(CountCalls("LoadBlockOnSDCard"), 224);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(CardFile(0).data, readAll(name.toStdString()));
  EXPECT_EQ(Find<QProgressBar>(page, "Progress")->value(), 100);
  EXPECT_EQ(Label("lblLoading"), "Загрузка: 100%");
  EXPECT_EQ(Label("lblSuccess"), "Запись прошла успешно");
  EXPECT_TRUE(Find<QLabel>(page, "lblSuccess")->isVisibleTo(page));
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(page, "btnWriteLoader")->isEnabled());
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(SDCardPageTest, ClosingBlockByKindSizeAndVersion) {
  struct Case {
    int kind;
    size_t size;
    const char* version;
    int blocks;  // LoadBlockOnSDCard calls, the closing one included
    bool closed;
  };
  // 0x7001 bytes need 225 blocks (224 full plus one byte), or 226 with the closing block. 0x78000
  // is exactly 3840 blocks. 0x78001 needs 3841, or 3842 with the closing block. Kind and version
  // together decide the closing block, not the size alone.
  const Case cases[] = {
      {0, 0x7001, "C.1", 226, true},
      {0, 0x7001, "D.3.2", 225, false},
      {1, 0x78000, "C.1", 3840, false},
      {1, 0x78001, "D.3.2", 3842, true},
  };
  for (const Case& c : cases) {
    // The version the simulated status reports is set before each click, since it is one of the
    // inputs that decides the closing block.
    World::instance().device().state<EcrStatus>().softVersion = c.version;
    TestDialogs.openFiles = {File(c.size)};
    // Cleared per case so the call counts do not add up across cases.
    ClearJournal();
    Click(page, c.kind == 0 ? "btnWriteLoader" : "btnWriteFirmware");
    EXPECT_EQ(CountCalls("LoadBlockOnSDCard"), c.blocks) << c.size << c.version;
    EXPECT_EQ(Closed(), c.closed) << c.size << c.version;
    EXPECT_EQ(CardFile(c.kind).data.size(), c.size);
    EXPECT_EQ(World::instance().journal().lastWrite("FileType"), std::to_string(c.kind));
  }
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(SDCardPageTest, TooShortFileIsRefusedBeforeAnyBlock) {
  // One byte under each minimum, 0x6FFF for a loader and 0x77FFF for firmware, is refused with a
  // message before any block goes out. The stop button stays disabled and the write buttons stay
  // usable.
  TestDialogs.openFiles = {File(0x7000 - 1)};
  Click(page, "btnWriteLoader");
  EXPECT_EQ(CountCalls("LoadBlockOnSDCard"), 0);
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Invalid file size"});
  EXPECT_FALSE(Find<QLabel>(page, "lblSuccess")->isVisibleTo(page));
  EXPECT_FALSE(Find<QPushButton>(page, "btnStop")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(page, "btnWriteFirmware")->isEnabled());

  TestDialogs.messages.clear();
  TestDialogs.openFiles = {File(0x78000 - 1)};
  Click(page, "btnWriteFirmware");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Invalid file size"});
  // A cancelled dialog does nothing at all.
  ClearJournal();
  Click(page, "btnWriteLoader");
  EXPECT_TRUE(Actions().empty());
}

TEST_F(SDCardPageTest, RefusedBlockEndsTheWriteWithTheDriversError) {
  TestDialogs.openFiles = {File(0x7000)};
  // The first LoadBlockOnSDCard returns 51, so the write stops after one call. The driver's text
  // for that code goes into lblSuccess rather than a message box.
  World::instance().script("LoadBlockOnSDCard", {51});
  Click(page, "btnWriteLoader");
  EXPECT_EQ(CountCalls("LoadBlockOnSDCard"), 1);
  EXPECT_EQ(Label("lblSuccess"), "Ошибка: Некорректный параметр в команде");
  EXPECT_TRUE(Find<QLabel>(page, "lblSuccess")->isVisibleTo(page));
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
}

TEST_F(SDCardPageTest, StopEndsAfterTheBlockInProgress) {
  auto* stop = Find<QPushButton>(page, "btnStop");
  // Clicked once "Прервать" is enabled, i.e. while the first block goes: the write ends
  // after it, at the loop's first question.
  std::function<void()> clickStop = [&] {
    if (stop->isEnabled()) stop->click();
    else QMetaObject::invokeMethod(page, clickStop, Qt::QueuedConnection);
  };
  // clickStop queues itself again until the button is enabled. It runs only because the write
  // processes events between blocks, and it captures itself by reference so that it can requeue.
  QMetaObject::invokeMethod(page, clickStop, Qt::QueuedConnection);
  TestDialogs.openFiles = {File(0x7000)};
  Click(page, "btnWriteLoader");
  // Only the block in progress when the stop came is sent.
  EXPECT_EQ(CountCalls("LoadBlockOnSDCard"), 1);
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Операция отменена"});
  EXPECT_FALSE(Find<QLabel>(page, "lblSuccess")->isVisibleTo(page));
  EXPECT_FALSE(stop->isEnabled());
  // The next write starts again at block 0.
  TestDialogs.openFiles = {File(0x7000)};
  ClearJournal();
  Click(page, "btnWriteLoader");
  EXPECT_EQ(CountCalls("LoadBlockOnSDCard"), 224);
  EXPECT_EQ(Label("lblSuccess"), "Запись прошла успешно");
}

// The window goes while the write lets it work: the write ends there, and nothing of the
// page is touched or shown after it.
TEST_F(SDCardPageTest, TheWindowGoingMidWriteEndsIt) {
  // Waits until the first block is journaled, then resets Main; page is not used again after Click
  // returns.
  std::function<void()> destroy = [&] {
    if (CountCalls("LoadBlockOnSDCard") > 0) Main.reset();
    else QMetaObject::invokeMethod(Main.get(), destroy, Qt::QueuedConnection);
  };
  QMetaObject::invokeMethod(Main.get(), destroy, Qt::QueuedConnection);
  TestDialogs.openFiles = {File(0x7000)};
  Click(page, "btnWriteLoader");
  EXPECT_EQ(Main, nullptr);
  EXPECT_EQ(CountCalls("LoadBlockOnSDCard"), 1);
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(SDCardPageTest, FormatSendsTheRawCommandAndEmptiesTheCard) {
  // A loader is written first so that the format visibly empties slot 0.
  TestDialogs.openFiles = {File(0x7000)};
  Click(page, "btnWriteLoader");
  ASSERT_FALSE(CardFile(0).data.empty());
  ClearJournal();
  Click(page, "btnFormatSDCard");
  // The format goes as raw bytes through the binary exchange, not as a named driver method. The
  // simulator answers 0 and counts one format.
  EXPECT_EQ(Actions(), (Strings{"BinaryConversion=1", "TransferBytes=FE 04 00 00 00 00", "ExchangeBytes()"}));
  EXPECT_EQ(Driver().ResultCode(), 0);
  EXPECT_TRUE(CardFile(0).data.empty());
  EXPECT_EQ(World::instance().device().state<SDCard>().formats, 1);
}

}  // namespace
