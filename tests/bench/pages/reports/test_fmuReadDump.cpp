/*
 * Tests the dump-reading page. Blocks can be read one at a time on the main thread, or the whole
 * dump can be downloaded on a worker thread that the page owns. Atomics shared with a DataBlock
 * reader hook let a test park the worker in the middle of a read, release it, or drop the link
 * after a chosen number of blocks. Each test waits for Downloading() to turn false before it
 * checks the buttons, the progress bar, the bytes kept, the call journal and the warning message.
 * The dump dialog's grid, saving and comparison are tested too.
 */
#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QThread>
#include <atomic>
#include <thread>

#include "TempDir.h"
#include "PageFixture.h"
#include "behaviours/Dumps.h"
#include "fmuDump.h"
#include "fmuReadDump.h"

using namespace zentor;

namespace {

// A worker parked in its read of DataBlock until the test lets it go.
std::atomic<int> gParkAtBlock{0};
// Set by the hook once the worker is parked, so the test knows the read it wants to interrupt is
// in progress.
std::atomic<bool> gParked{false};
// Releases a parked worker. TearDown sets it as well, so a worker can never stay parked after a
// test.
std::atomic<bool> gRelease{false};
// The link goes down after this many blocks.
std::atomic<int> gLinkDownAfter{0};

class ReadDumpPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    gParkAtBlock = 0;
    gParked = false;
    gRelease = false;
    gLinkDownAfter = 0;
    // A lambda without captures cannot hold a counter of its own, so the count is a function-local
    // static that is reset on each SetUp.
    static int blocksRead = 0;
    blocksRead = 0;
    World::instance().addReader("DataBlock", [](CallContext& c) {
      ++blocksRead;
      // The count starts at 1, so the default value 0 never drops the link.
      if (blocksRead == gLinkDownAfter) c.device()->linkDown = true;
      if (blocksRead != gParkAtBlock) return;
      gParked = true;
      while (!gRelease) QThread::yieldCurrentThread();
    });
    parts()[1] = Bytes(70);  // three blocks of 32, 32 and 6 bytes
    page = MakePage<TfmReadDump>();
    // Index 1 selects device code 1, the code that the 70-byte part is stored under.
    Find<QComboBox>(page, "cbDeviceCode")->setCurrentIndex(1);
    ClearJournal();
  }
  void TearDown() override {
    gRelease = true;
    PageTest::TearDown();
  }
  // Byte i holds the value i (wrapping past 255), so any missing or shifted byte changes the
  // comparison.
  static std::string Bytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i);
    return s;
  }
  std::map<int, std::string>& parts() { return World::instance().device().state<MemoryDumps>().parts; }
  bool Enabled(const char* name) { return Find<QWidget>(page, name)->isEnabled(); }
  bool Download() {
    Click(page, "btnStart");
    // Returns false if the worker does not finish within WaitFor's time limit, which lets callers
    // ASSERT on it.
    return WaitFor([&] { return !page->Downloading(); });
  }

  TfmReadDump* page = nullptr;
  TempDir dir;
};

TEST_F(ReadDumpPageTest, DeviceListCarriesTheCodes) {
  auto* cb = Find<QComboBox>(page, "cbDeviceCode");
  ASSERT_EQ(cb->count(), 12);
  EXPECT_EQ(cb->itemText(5), "05h Процессор ФП / Память программ ФП");
  EXPECT_EQ(cb->itemData(10).toInt(), 10);
  // The item data holds the device code. The last entry's code is 134, not its index.
  EXPECT_EQ(cb->itemData(11).toInt(), 134);
  EXPECT_FALSE(Enabled("btnStop"));
}

TEST_F(ReadDumpPageTest, BlockByBlock) {
  Click(page, "btnDampRequest");
  EXPECT_EQ(Actions(), (Strings{"DeviceCode=1", "DampRequest()"}));
  // 70 bytes in 32-byte blocks gives 32, 32 and 6, so three blocks.
  EXPECT_EQ(Edit(page, "edtBlockCount")->text(), "3");

  Click(page, "btnGetData");
  EXPECT_EQ(Edit(page, "edtBlockNumber")->text(), "0");
  // Each block is shown in hex as lines of 16 bytes, each byte followed by a space.
  EXPECT_EQ(Find<QPlainTextEdit>(page, "Memo")->toPlainText(),
            "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \n10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F ");
  Click(page, "btnGetData");
  Click(page, "btnGetData");
  // The third block holds bytes 64 to 69, shown as 40 to 45 hex.
  EXPECT_EQ(Find<QPlainTextEdit>(page, "Memo")->toPlainText(), "40 41 42 43 44 45 ");
  EXPECT_FALSE(Enabled("btnStop"));

  // Past the last block: the number and the memo are cleared.
  Click(page, "btnGetData");
  EXPECT_EQ(Edit(page, "edtBlockNumber")->text(), "");
  EXPECT_EQ(Find<QPlainTextEdit>(page, "Memo")->toPlainText(), "");

  ClearJournal();
  Click(page, "btnInterruptDataStream");
  EXPECT_EQ(Actions(), (Strings{"InterruptDataStream()"}));

  Find<QComboBox>(page, "cbDeviceCode")->setCurrentIndex(3);  // no clock dump on this register
  Click(page, "btnDampRequest");
  EXPECT_EQ(Edit(page, "edtBlockCount")->text(), "");
}

TEST_F(ReadDumpPageTest, DownloadReadsEveryBlockOnTheWorker) {
  ASSERT_TRUE(Download());
  // A finished download ends the stream with InterruptDataStream.
  EXPECT_EQ(Actions(), (Strings{"DeviceCode=1", "DampRequest()", "GetData()", "GetData()", "GetData()",
                                "InterruptDataStream()"}));
  EXPECT_EQ(page->Dump(), Bytes(70));
  for (const char* b : {"btnStart", "btnDampRequest", "btnGetData", "btnViewData", "btnSaveDump"})
    EXPECT_TRUE(Enabled(b)) << b;
  EXPECT_FALSE(Enabled("btnStop"));
  EXPECT_FALSE(Find<QProgressBar>(page, "ProgressBar")->isVisibleTo(page));
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(ReadDumpPageTest, DriverErrorKeepsTheBlocksReadAndWarns) {
  // The link drops while the second block is read, after two full blocks, and 64 bytes are kept.
  gLinkDownAfter = 2;
  parts()[1] = Bytes(200);
  ASSERT_TRUE(Download());
  EXPECT_EQ(page->Dump(), Bytes(64));
  EXPECT_EQ(Calls().back(), "GetData");  // no InterruptDataStream after an error
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  // The warning gives the driver code and its text, ending in "\n\r".
  EXPECT_EQ(TestDialogs.messages[0].text, "Ошибка -1: Нет связи\n\r");
  EXPECT_EQ(TestDialogs.messages[0].icon, QMessageBox::Warning);
}

TEST_F(ReadDumpPageTest, RequestErrorStartsNoWorker) {
  World::instance().script("DampRequest", {51});
  Click(page, "btnStart");
  EXPECT_FALSE(page->Downloading());
  // A failed DampRequest starts no worker, and no message box appears.
  EXPECT_EQ(Calls(), (Strings{"DampRequest"}));
  EXPECT_TRUE(Enabled("btnStart"));
  EXPECT_FALSE(Enabled("btnStop"));
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(ReadDumpPageTest, StopEnablesTheButtonsAtOnceAndKeepsTheBlocksRead) {
  // The worker parks inside its second block read, after one block has been received, which the
  // progress label shows.
  gParkAtBlock = 2;
  Click(page, "btnStart");
  ASSERT_TRUE(WaitFor([] { return gParked.load(); }));
  EXPECT_TRUE(Enabled("btnStop"));
  EXPECT_FALSE(Enabled("btnGetData"));
  EXPECT_TRUE(Find<QProgressBar>(page, "ProgressBar")->isVisibleTo(page));
  page->UpdateProgress();
  EXPECT_EQ(Find<QLabel>(page, "lblProgress")->text(), "Получено блоков: 1");

  // Stop re-enables the controls before the parked worker returns.
  Click(page, "btnStop");
  EXPECT_TRUE(Enabled("btnGetData"));
  EXPECT_FALSE(Enabled("btnStop"));
  EXPECT_FALSE(Find<QProgressBar>(page, "ProgressBar")->isVisibleTo(page));
  gRelease = true;
  ASSERT_TRUE(WaitFor([&] { return !page->Downloading(); }));
  // The block that was being read when Stop was pressed is still stored, so 64 bytes are kept. The
  // stream is then interrupted.
  EXPECT_EQ(page->Dump(), Bytes(64));
  EXPECT_EQ(Calls(), (Strings{"DampRequest", "GetData", "GetData", "InterruptDataStream"}));
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(ReadDumpPageTest, DestroyingThePageStopsTheWorker) {
  // 10000 blocks is far more than could be read before the page is destroyed, so a full read would
  // show the stop flag was ignored.
  const int blocks = 10000;
  parts()[1] = std::string(static_cast<size_t>(blocks) * kDumpBlockSize, 'x');
  gParkAtBlock = 1;
  Click(page, "btnStart");
  ASSERT_TRUE(WaitFor([] { return gParked.load(); }));
  // Releases the parked worker from another thread while TearDown waits for it.
  std::thread releaser([] { gRelease = true; });
  PageTest::TearDown();  // frees the page, which raises its stop flag and waits for its worker
  releaser.join();
  const Strings calls = Calls();
  EXPECT_LT(std::count(calls.begin(), calls.end(), "GetData"), blocks);
  EXPECT_EQ(calls.back(), "InterruptDataStream");
}

TEST_F(ReadDumpPageTest, GridRowsOfSixteenBytes) {
  struct Case {
    size_t size;
    int rows;
  };
  // Row 0 is the header of column labels. Column 0 holds six-digit hex offsets. Even an empty dump
  // has one data row with empty cells, and 17 bytes need a third row at offset 000010.
  for (const Case c : {Case{0, 2}, Case{16, 2}, Case{17, 3}}) {
    TfmDump dialog(page);
    dialog.SetDump(Bytes(c.size), {1, "Накопитель ФП1"});
    dialog.UpdatePage();
    QAbstractItemModel* m = Find<QTableView>(&dialog, "Grid")->model();
    ASSERT_EQ(m->rowCount(), c.rows) << c.size;
    ASSERT_EQ(m->columnCount(), 17);
    EXPECT_EQ(m->index(0, 1).data().toString(), "00");
    EXPECT_EQ(m->index(0, 16).data().toString(), "0F");
    EXPECT_EQ(m->index(1, 0).data().toString(), "000000");
    EXPECT_EQ(m->index(1, 1).data().toString(), c.size ? "00" : "");
    if (c.size == 17) {
      EXPECT_EQ(m->index(2, 0).data().toString(), "000010");
      EXPECT_EQ(m->index(2, 1).data().toString(), "10");
      EXPECT_EQ(m->index(2, 2).data().toString(), "");
    }
  }
}

TEST_F(ReadDumpPageTest, ViewSaveAndCompare) {
  ASSERT_TRUE(Download());
  // The page's save and the dialog's save write the same bytes.
  const std::string fromPage = dir.path("page.bin"), fromDialog = dir.path("dialog.bin");
  TestDialogs.saveFiles = {QString::fromStdString(fromPage)};
  Click(page, "btnSaveDump");
  EXPECT_EQ(readAll(fromPage), Bytes(70));

  TestDialogs.saveFiles = {QString::fromStdString(fromDialog)};
  // The two queued open names serve the two Compare clicks in turn. The first file is identical,
  // and the second is one byte longer.
  TestDialogs.openFiles = {QString::fromStdString(fromPage), QString::fromStdString(dir.path("other.bin"))};
  writeAll(dir.path("other.bin"), Bytes(71));
  int rows = 0;
  TestDialogs.onExec = [&](QDialog* d) {
    rows = Find<QTableView>(d, "Grid")->model()->rowCount();
    Click(d, "btnSave");
    Click(d, "btnCompare");
    Click(d, "btnCompare");
    return int(QDialog::Accepted);
  };
  Click(page, "btnViewData");
  EXPECT_EQ(TestDialogs.executed, (std::vector<QString>{"fmDump"}));
  // 70 bytes need five rows of 16, plus the header row, which makes six.
  EXPECT_EQ(rows, 6);
  EXPECT_EQ(readAll(fromDialog), readAll(fromPage));
  EXPECT_EQ(TestDialogs.texts(),
            (QStringList{"Прошивка совпадает с эталонной.", "Прошивка не совпадает с эталонной."}));
}

TEST_F(ReadDumpPageTest, FailedSaveLeavesNoFileAndSaysWhy) {
  ASSERT_TRUE(Download());
  const std::string name = dir.path("missing/dump.bin");
  TestDialogs.saveFiles = {QString::fromStdString(name)};
  Click(page, "btnSaveDump");
  // A failed save leaves no file and shows one message that begins with the write-failed text.
  EXPECT_FALSE(std::filesystem::exists(name));
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith(WriteFailedText(name)))
      << TestDialogs.messages[0].text.toStdString();
}

}  // namespace
