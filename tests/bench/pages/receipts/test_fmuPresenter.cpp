// The presenter, print server and cash-control pages.
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <csignal>
#include <memory>
#include <utility>
#include <sys/resource.h>
#include <vector>

#include "PageFixture.h"
#include "behaviours/Peripherals.h"
#include "behaviours/Status.h"
#include "behaviours/TextPrinting.h"
#include "fmuCashControl.h"
#include "fmuConnectionTest.h"
#include "fmuPresenter.h"
#include "fmuPrintServer.h"

using namespace zentor;

namespace {

// Returns a marker text instead of dereferencing null when the page has no memo of that name, so a
// wrong name shows up as a mismatch.
QString MemoText(QWidget* page, const char* name) {
  auto* memo = page->findChild<QPlainTextEdit*>(QString::fromUtf8(name));
  return memo ? memo->toPlainText() : QString("<no memo>");
}

TEST_F(PageTest, PresenterOperationsAndSensors) {
  auto* page = MakePageOnMain<TfmPresenter>();
  ClearJournal();
  Click(page, "btnOutputReceipt1");
  Click(page, "btnOutputReceipt2");
  Click(page, "btnOpenScreen");
  Click(page, "btnCloseScreen");
  EXPECT_EQ(Actions(), (Strings{"ReceiptOutputType=1", "OutputReceipt()", "ReceiptOutputType=2", "OutputReceipt()",
                                "OpenScreen()", "CloseScreen()"}));
  // The device state records each output type in the order it was sent.
  EXPECT_EQ(World::instance().device().state<Presenter>().outputs, (std::vector<int>{1, 2}));

  Click(page, "btnGetECRStatus");
  EXPECT_EQ(MemoText(page, "Memo"), "Бумага на входе в накопитель [нет]\nБумага на выходе из накопителя [да]");
  // Outputting a receipt changes the sensors that the next status query reports: the two lines
  // swap from no/yes to yes/no.
  Click(page, "btnOutputReceipt1");
  Click(page, "btnGetECRStatus");
  EXPECT_EQ(MemoText(page, "Memo"), "Бумага на входе в накопитель [да]\nБумага на выходе из накопителя [нет]");

  // A failed status query leaves the memo empty.
  World::instance().script("GetECRStatus", {-1});
  Click(page, "btnGetECRStatus");
  EXPECT_TRUE(MemoText(page, "Memo").isEmpty());
  // The result panel shows the return code in parentheses first.
  EXPECT_TRUE(PanelText("edtResult").startsWith("(-1)"));
}

TEST_F(PageTest, PrintServerConnectAndPortLocks) {
  auto* page = MakePageOnMain<TfmPrintServer>();
  ClearJournal();
  Edit(page, "edtComputerName")->setText("KASSA1");
  Click(page, "btnServerConnect");
  // Combo index 4 is sent as ComNumber=5, and the lock is then owned under the name COM5.
  Find<QComboBox>(page, "cbCOMNumber")->setCurrentIndex(4);
  Click(page, "btnLockPort");
  EXPECT_EQ(Actions(), (Strings{"ComputerName=KASSA1", "ServerConnect()", "ComNumber=5", "LockPort()"}));
  EXPECT_EQ(World::instance().state<PrintServer>().connected.size(), 1u);
  auto& owners = World::instance().state<PortLock>().owners;
  EXPECT_EQ(owners.count("COM5"), 1u);

  ClearJournal();
  // Each unlock button and the disconnect send one call each. Afterwards no port has an owner and
  // no connection remains.
  Click(page, "btnAdminUnlockPort");
  Click(page, "btnUnlockPort");
  Click(page, "btnAdminUnlockPorts");
  Click(page, "btnServerDisconnect");
  EXPECT_EQ(Actions(), (Strings{"AdminUnlockPort()", "UnlockPort()", "AdminUnlockPorts()", "ServerDisconnect()"}));
  EXPECT_TRUE(owners.empty());
  EXPECT_TRUE(World::instance().state<PrintServer>().connected.empty());
}

// Showing the page reads an existing driver object only; a port number beyond the list
// selects nothing.
TEST_F(PageTest, PrintServerShowsTheDriversSettings) {
  // Each show below makes the page read the driver again, so the test hides the page between the
  // steps.
  auto* page = MakePage<TfmPrintServer>();
  Edit(page, "edtComputerName")->setText("stored");
  page->show();
  // With no driver object yet, showing the page creates none and leaves the typed name alone.
  EXPECT_FALSE(DriverExists());
  EXPECT_EQ(Edit(page, "edtComputerName")->text(), "stored");
  page->hide();

  Driver().setComNumber(3);
  Driver().setComputerName("HOST");
  page->show();
  // Port numbers start at 1 in the list, so port 3 selects index 2.
  EXPECT_EQ(Find<QComboBox>(page, "cbCOMNumber")->currentIndex(), 2);
  EXPECT_EQ(Edit(page, "edtComputerName")->text(), "HOST");
  page->hide();

  Driver().setComNumber(300);
  page->show();
  EXPECT_EQ(Find<QComboBox>(page, "cbCOMNumber")->currentIndex(), -1);
}

TEST_F(PageTest, PrintServerCreateAndDeleteDriver) {
  auto* page = MakePage<TfmPrintServer>();
  Click(page, "btnCreateDriver");
  ASSERT_TRUE(DriverExists());
  Driver().setComputerName("old object");
  Click(page, "btnDeleteDriver");
  EXPECT_FALSE(DriverExists());
  // A second delete, with no object left, changes nothing; the last check shows it raises no
  // message either.
  Click(page, "btnDeleteDriver");
  EXPECT_FALSE(DriverExists());
  Click(page, "btnCreateDriver");
  EXPECT_TRUE(DriverExists());
  // The empty name shows that a new object was made rather than the deleted one being kept.
  EXPECT_EQ(Driver().ComputerName(), "");
  EXPECT_TRUE(TestDialogs.messages.empty());
}

// The driver object is not freed under a worker that runs calls on it.
TEST_F(PageTest, DeleteDriverRefusedWhileAWorkerRuns) {
  // Sleeps become no-ops so the worker loops without real delays.
  World::instance().sleepMs = [](int) {};
  auto* test = MakePage<TfmConnectionTest>();
  auto* page = MakePage<TfmPrintServer>();
  Click(test, "btnStart");
  ASSERT_TRUE(test->Running());
  Click(page, "btnDeleteDriver");
  EXPECT_TRUE(DriverExists());
  EXPECT_EQ(TestDialogs.texts(), QStringList{QString::fromUtf8(kDriverInUseText)});
  Click(test, "btnStop");
  // The worker stops asynchronously, so the test polls for it before deleting again.
  ASSERT_TRUE(WaitFor([&] { return !test->Running(); }));
  Click(page, "btnDeleteDriver");
  EXPECT_FALSE(DriverExists());
}

TEST(CashControlText, LinesAndCodePages) {
  struct Case {
    QByteArray data;
    int lines;
  } cases[] = {{"abc", 1}, {"a\r\nb", 2}, {"a\r\nb\r\n", 2}, {"a\rb\nc", 3}, {"\r\n\r\n", 2}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(CashControlLineCount(CashControlText(c.data, false)), c.lines) << c.data.data();
  // "Тест" in code page 866 and in 1251.
  EXPECT_EQ(CashControlText(QByteArray("\x92\xA5\xE1\xE2"), true), "Тест");
  EXPECT_EQ(CashControlText(QByteArray("\xD2\xE5\xF1\xF2"), false), "Тест");
}

class CashControlTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePage<TfmCashControl>();
    Edit(page, "edtPort")->setText("0");  // any free port
  }
  // Selects the protocol's radio button, opens the port, and requires a real port to be listening.
  void open(const char* protocol) {
    Find<QRadioButton>(page, protocol)->setChecked(true);
    Click(page, "btnOpenPort");
    ASSERT_NE(page->ListeningPort(), 0);
  }
  // The label shows how many lines have arrived in total.
  QString count() { return Find<QLabel>(page, "lblCount")->text(); }

  TfmCashControl* page = nullptr;
};

TEST_F(CashControlTest, TcpPacketsFromARealSocket) {
  open("rbTCP");
  // While the port is open, only the close button is enabled.
  EXPECT_FALSE(Find<QWidget>(page, "btnOpenPort")->isEnabled());
  EXPECT_TRUE(Find<QWidget>(page, "btnClosePort")->isEnabled());
  QTcpSocket peer;
  peer.connectToHost(QHostAddress::LocalHost, page->ListeningPort());
  ASSERT_TRUE(WaitFor([&] { return peer.state() == QAbstractSocket::ConnectedState; }));
  peer.write("\x8F\xE0\xA8\xA2\xA5\xE2\r\nline 2\r\n");  // "Привет" in code page 866
  // Data arrives through the event loop, so the test polls until both lines are counted.
  ASSERT_TRUE(WaitFor([&] { return page->LineCount() == 2; }));
  EXPECT_EQ(MemoText(page, "Memo"), "Привет\nline 2\n");
  EXPECT_EQ(count(), "2");

  Click(page, "btnClosePort");
  // Closing sets the listening port back to 0 and enables the open button again.
  EXPECT_EQ(page->ListeningPort(), 0);
  EXPECT_TRUE(Find<QWidget>(page, "btnOpenPort")->isEnabled());
  EXPECT_FALSE(Find<QWidget>(page, "btnClosePort")->isEnabled());
}

TEST_F(CashControlTest, UdpDatagramsRunOnOneLine) {
  // With the box unchecked, the data is read as code page 1251.
  Find<QCheckBox>(page, "chbCP866")->setChecked(false);
  open("rbUDP");
  QUdpSocket peer;
  peer.writeDatagram("abc", QHostAddress::LocalHost, page->ListeningPort());
  peer.writeDatagram("def", QHostAddress::LocalHost, page->ListeningPort());
  // Each datagram without a break counts as one line, yet the memo joins the two with no
  // separator.
  ASSERT_TRUE(WaitFor([&] { return page->LineCount() == 2; }));
  EXPECT_EQ(MemoText(page, "Memo"), "abcdef");

  // Hidden data still counts; clearing keeps the counter.
  Find<QCheckBox>(page, "chbShowData")->setChecked(false);
  Click(page, "btnClear");
  // "x\ny" adds two lines, so the counter goes from 2 to 4 even though the memo stays empty.
  page->ServerData("x\ny");
  EXPECT_TRUE(MemoText(page, "Memo").isEmpty());
  EXPECT_EQ(count(), "4");
}

TEST_F(CashControlTest, BadPortLeavesTheButtons) {
  // A port text that is not a number is refused with a message, and no port is left listening.
  Edit(page, "edtPort")->setText("port");
  Click(page, "btnOpenPort");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Неверный номер порта: port"});
  EXPECT_TRUE(Find<QWidget>(page, "btnOpenPort")->isEnabled());
  EXPECT_EQ(page->ListeningPort(), 0);
}

// A port another socket holds: the reason in our words, for either protocol, and the page
// stays closed with its buttons as they were.
TEST_F(CashControlTest, APortInUseIsNamed) {
  QTcpServer tcp;
  // Both sockets take free system-chosen ports on every address, so the page's attempt on the same
  // port must fail.
  ASSERT_TRUE(tcp.listen(QHostAddress::Any, 0));
  QUdpSocket udp;
  ASSERT_TRUE(udp.bind(QHostAddress::Any, 0));
  for (const auto& [protocol, port] : {std::pair{"rbTCP", tcp.serverPort()}, std::pair{"rbUDP", udp.localPort()}}) {
    SCOPED_TRACE(protocol);
    // Messages are cleared each round so each protocol is checked against its own single message.
    TestDialogs.messages.clear();
    Find<QRadioButton>(page, protocol)->setChecked(true);
    Edit(page, "edtPort")->setText(QString::number(port));
    Click(page, "btnOpenPort");
    EXPECT_EQ(TestDialogs.texts(),
              QStringList{QString("Не удалось открыть порт %1: порт уже занят другой программой").arg(port)});
    EXPECT_EQ(page->ListeningPort(), 0);
    EXPECT_TRUE(Find<QWidget>(page, "btnOpenPort")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(page, "btnClosePort")->isEnabled());
  }
}

// A flooding peer: the memo keeps only the newest text, within the cap.
TEST_F(CashControlTest, KeptTextIsCapped) {
  QByteArray chunk;
  // Each chunk is 512 lines of 127 letters plus a newline, which is 65536 characters.
  for (int i = 0; i < 512; ++i) chunk += QByteArray(127, 'z') + '\n';
  // Enough whole chunks for about twice the cap, so trimming has to happen.
  const int chunks = TfmCashControl::MaxKeptChars / chunk.size() * 2;
  for (int i = 0; i < chunks; ++i) page->ServerData(chunk);
  page->ServerData("END");
  const QString text = MemoText(page, "Memo");
  // The bounds let the kept text exceed the cap by up to an eighth or fall one short of it, so
  // trimming need not stop at the exact cap.
  EXPECT_LE(text.size(), TfmCashControl::MaxKeptChars + TfmCashControl::MaxKeptChars / 8 + 1);
  EXPECT_GE(text.size(), TfmCashControl::MaxKeptChars - 1);
  // The text ends with the last data sent, so trimming dropped the oldest text.
  EXPECT_TRUE(text.endsWith("zz\nEND"));
}

TEST_F(CashControlTest, SaveWritesTheMemoLines) {
  // The last line has no break, yet the file below ends every line with "\r\n".
  page->ServerData("one\r\ntwo");
  QTemporaryDir dir;
  const QString path = dir.filePath("out");
  TestDialogs.saveFiles.push_back(path);
  Click(page, "btnSaveData");
  ASSERT_EQ(TestDialogs.saveDialogs.size(), 1u);
  // The save dialog opens in the CashControl folder, and ".txt" is added to the chosen name.
  EXPECT_EQ(TestDialogs.saveDialogs[0].dir, "CashControl");
  QFile file(path + ".txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("one\r\ntwo\r\n"));
}

// Port 0 lets the system choose; the port edit then shows the one it chose.
TEST_F(CashControlTest, PortZeroShowsTheChosenPort) {
  open("rbTCP");
  EXPECT_EQ(Edit(page, "edtPort")->text(), QString::number(page->ListeningPort()));
}

// Peers beyond the cap are closed as they come, so idle peers cannot take every file
// descriptor of the program.
TEST_F(CashControlTest, ConnectionsAreCapped) {
  open("rbTCP");
  std::vector<std::unique_ptr<QTcpSocket>> peers;
  for (int i = 0; i < TfmCashControl::MaxConnections; ++i) {
    peers.push_back(std::make_unique<QTcpSocket>());
    peers.back()->connectToHost(QHostAddress::LocalHost, page->ListeningPort());
  }
  ASSERT_TRUE(WaitFor([&] { return page->ConnectionCount() == TfmCashControl::MaxConnections; }));
  QTcpSocket extra;
  extra.connectToHost(QHostAddress::LocalHost, page->ListeningPort());
  // The extra peer is closed by the page, so it ends unconnected while the count stays at the cap.
  ASSERT_TRUE(WaitFor([&] { return extra.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(page->ConnectionCount(), TfmCashControl::MaxConnections);
  // The peers served still deliver.
  peers.front()->write("x\n");
  ASSERT_TRUE(WaitFor([&] { return page->LineCount() == 1; }));
  // Closing the port drops them all.
  Click(page, "btnClosePort");
  // Checked without waiting: closing the port drops every peer at once.
  EXPECT_EQ(page->ConnectionCount(), 0);
}

// A peer that keeps sending stays; one that falls silent is closed after the idle time.
TEST_F(CashControlTest, IdlePeersAreClosed) {
  // The idle time is in milliseconds, kept short for the test.
  page->SetIdleTimeout(300);
  open("rbTCP");
  QTcpSocket peer;
  peer.connectToHost(QHostAddress::LocalHost, page->ListeningPort());
  ASSERT_TRUE(WaitFor([&] { return page->ConnectionCount() == 1; }));
  for (int i = 1; i <= 4; ++i) {
    QElapsedTimer t;
    t.start();
    // Each round waits about half the idle time before writing. Over four rounds, about 600 ms,
    // the peer outlives the 300 ms timeout while it keeps writing.
    ASSERT_TRUE(WaitFor([&] { return t.elapsed() > 150 || peer.state() != QAbstractSocket::ConnectedState; }));
    ASSERT_EQ(peer.state(), QAbstractSocket::ConnectedState) << i;
    peer.write("a\n");
    ASSERT_TRUE(WaitFor([&] { return page->LineCount() == i; }));
  }
  // After its last write the peer stays silent, and the page closes it.
  ASSERT_TRUE(WaitFor([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(page->ConnectionCount(), 0);
}

// A page closed while a peer is connected closes the peer; nothing of the page is touched
// as its sockets go.
TEST_F(CashControlTest, ClosingThePageWithAPeerConnected) {
  // The page is built here rather than by the fixture, so the test can destroy it while a peer is
  // connected.
  auto own = std::make_unique<TfmCashControl>();
  own->Initialize();
  Edit(own.get(), "edtPort")->setText("0");
  Click(own.get(), "btnOpenPort");
  QTcpSocket peer;
  peer.connectToHost(QHostAddress::LocalHost, own->ListeningPort());
  ASSERT_TRUE(WaitFor([&] { return own->ConnectionCount() == 1; }));
  // Destroying the page must close the peer's connection.
  own.reset();
  ASSERT_TRUE(WaitFor([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
}

// A save that cannot be written whole (here: a file size limit, as a full disk) is an error,
// and the earlier file stays as it was.
TEST_F(CashControlTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
  page->ServerData(QByteArray(8000, 'z'));
  QTemporaryDir dir;
  const QString path = dir.filePath("out.txt");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
  }
  TestDialogs.saveFiles.push_back(path);
  // Capping the file size at 1024 bytes makes the save of 8000 bytes fail part way.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 1024;
  // SIGXFSZ is ignored because its default action ends the process. With the signal ignored, the
  // over-size write fails instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Click(page, "btnSaveData");
  // The limit and the handler are restored straight after the click, before any assertion can
  // return early.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith(WriteFailedText(path)));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("previous"));
}

}  // namespace
