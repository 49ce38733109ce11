// The TCP connection page: announcements received as real datagrams on a loopback
// socket, the list they fill, and the connection check against the emulated register.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <memory>

#include "EmulatedWorld.h"
#include "Emulator.h"
#include "SysUtils.h"
#include "TCPDeviceSearch.h"
#include "TestDialogs.h"
#include "WizardJournal.h"
#include "WizardWait.h"
#include "fmuTCPParams.h"
#include "untController.h"
#include "untDriverObject.h"

namespace {

using zentor::World;

class TCPParamsTest : public ::testing::Test {
 protected:
  // The order matters: the world is reset before the controller and the driver object are made,
  // and the page is made last, once the driver object exists.
  void SetUp() override {
    World::instance().reset();
    TTCPDeviceSearch::SetListenPort(0);  // a port the system chooses
    Controller() = TController();
    CreateDriverObject();
    Page = std::make_unique<TfmTCPParams>();
  }
  // Teardown runs in the reverse order of SetUp, so the page goes before the driver object. The
  // listen port is set back to kAnnouncementPort so that code run after this fixture sees the
  // default port again.
  void TearDown() override {
    Page.reset();
    FreeDriverObject();
    TTCPDeviceSearch::SetListenPort(TTCPDeviceSearch::kAnnouncementPort);
    World::instance().reset();
  }

  // Looks up a child of the page by object name. It yields null when no child has that name or the
  // child is not a W, so the tests depend on the names in the page's layout.
  template <class W>
  W* Find(const char* name) {
    return Page->findChild<W*>(name);
  }
  QTreeWidget* List() { return Find<QTreeWidget>("ListView"); }
  // Gives the serial, address and port columns of top-level row i. There is no check that the row
  // exists, so callers first wait for the row count.
  QStringList Row(int i) {
    auto* item = List()->topLevelItem(i);
    return {item->text(0), item->text(1), item->text(2)};
  }
  // Sends to the loopback address at the port the page's search is bound to. Before FormShow that
  // port is 0 (the first test checks that FormShow makes it nonzero), so sending only makes sense
  // after the page has been shown.
  void Send(const QByteArray& datagram) {
    Sender.writeDatagram(datagram, QHostAddress::LocalHost, Page->Search()->BoundPort());
  }
  // Sends the datagrams and a last one that adds a row, and waits for that row.
  void SendAll(const QList<QByteArray>& datagrams, int rowsThen) {
    // Datagrams arrive asynchronously. The marker is sent last and always adds a row, so once the
    // count reaches rowsThen + 1 the earlier datagrams have been handled on the loopback path.
    // Waiting for the marker avoids waiting on rows that a rejected datagram never adds.
    for (const auto& d : datagrams) Send(d);
    Send("SN:end;IP:10.9.9.9;port:1");
    ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() == rowsThen + 1; }));
    // The marker row is taken out so that Row indices and counts reflect only the datagrams under
    // test. takeTopLevelItem hands over ownership, hence the delete.
    delete List()->takeTopLevelItem(rowsThen);
  }

  // A single sending socket is used for every datagram a test sends.
  QUdpSocket Sender;
  // Catches the page's message boxes; ConnectionCheck reads their texts and clears them between
  // cases.
  TTestDialogs Dialogs;
  std::unique_ptr<TfmTCPParams> Page;
};

// isVisibleTo(Page) is used because the page itself is never shown on screen, so plain isVisible
// would be false for every child.
TEST_F(TCPParamsTest, ShowingFillsTheAddressFromTheDriverAndListens) {
  DriverObject().setComputerName("10.0.0.7");
  DriverObject().setTCPPort(7000);
  // The journal is cleared after the driver setters, so only what FormShow does is left: a single
  // Disconnect.
  ClearJournal();
  Page->FormShow();
  EXPECT_EQ(Find<QLineEdit>("edtIP")->text(), "10.0.0.7");
  EXPECT_EQ(Find<QLineEdit>("edtTCPPort")->text(), "7000");
  EXPECT_EQ(Actions(), Strings{"Disconnect()"});
  EXPECT_NE(Page->Search()->BoundPort(), 0);
  EXPECT_FALSE(Find<QLabel>("lblSearchNote")->isVisibleTo(Page.get()));
  EXPECT_TRUE(Find<QProgressBar>("gifProgress")->isVisibleTo(Page.get()));
}

// Back on the page the address typed stays; a new job shows the driver's again.
TEST_F(TCPParamsTest, AddressTypedStaysUntilANewJob) {
  DriverObject().setComputerName("10.0.0.7");
  DriverObject().setTCPPort(7000);
  Page->FormShow();
  Find<QLineEdit>("edtIP")->setText("10.0.0.9");
  Find<QLineEdit>("edtTCPPort")->setText("7001");
  // Going back and showing the page again keeps the typed address; only SetDefaults, which a new
  // job triggers, brings back the driver's ComputerName and TCPPort.
  Page->Prev();
  Page->FormShow();
  EXPECT_EQ(Find<QLineEdit>("edtIP")->text(), "10.0.0.9");
  EXPECT_EQ(Find<QLineEdit>("edtTCPPort")->text(), "7001");
  Page->SetDefaults();
  Page->FormShow();
  EXPECT_EQ(Find<QLineEdit>("edtIP")->text(), "10.0.0.7");
  EXPECT_EQ(Find<QLineEdit>("edtTCPPort")->text(), "7000");
}

TEST_F(TCPParamsTest, AnnouncementsFillTheListOncePerRegister) {
  Page->FormShow();
  SendAll({"SN:0012345;IP:192.168.0.5;port:7778", "SN:0012345;IP:192.168.0.5;port:7778",
           "SN:0012345;IP:192.168.0.9;port:7001", "SN:0012346; IP:192.168.0.6; port:7000", "hello",
           "SN:0012347;IP:192.168.0.7;port:77ab", "SN:0012348;IP:192.168.0.8",
           QByteArray("SN:\xC0\x01;IP:10.0.0.1;port:80", 25)},
          3);
  EXPECT_EQ(Row(0), (QStringList{"0012345", "192.168.0.5", "7778"}));
  EXPECT_EQ(Row(1), (QStringList{"0012346", "192.168.0.6", "7000"}));
  EXPECT_EQ(Row(2), (QStringList{QString::fromUtf8("\xC3\x80\x01"), "10.0.0.1", "80"}));
  // Picking a row fills the address; the rows keep their texts after the search forgot
  // its entries.
  Page->Next();
  // Next makes the search forget its entries and stop listening (bound port 0), yet the list keeps
  // its rows for the pick that follows.
  EXPECT_EQ(Page->Search()->Items().GetCount(), 0);
  EXPECT_EQ(Page->Search()->BoundPort(), 0);
  // Both the current item and the click signal are set, as a real mouse click would do, before the
  // edits are checked.
  List()->setCurrentItem(List()->topLevelItem(1));
  emit List()->itemClicked(List()->topLevelItem(1), 0);
  EXPECT_EQ(Find<QLineEdit>("edtIP")->text(), "192.168.0.6");
  EXPECT_EQ(Find<QLineEdit>("edtTCPPort")->text(), "7000");
  EXPECT_EQ(Controller().NextPageClass, "TfmSelectWorkType");
  // Shown again: an empty list that fills afresh.
  Page->FormShow();
  // Showing the page again starts with an empty list.
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  // The same serial is accepted again, because its earlier entry was forgotten on Next.
  SendAll({"SN:0012345;IP:192.168.0.5;port:7778"}, 1);
}

TEST_F(TCPParamsTest, TheEmulatedRegistersAnnounceThemselves) {
  Page->FormShow();
  // The announcer sends to the port the page's search is bound to. The row expected here carries
  // the emulator's serial, the loopback address and port 7778.
  TEmulatedAnnouncer announcer(Page->Search()->BoundPort());
  announcer.Announce();
  ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() == 1; }));
  EXPECT_EQ(Row(0), (QStringList{"0012345678901234", "127.0.0.1", "7778"}));
}

TEST_F(TCPParamsTest, AnnouncementPortInUseLeavesTheAddressToBeTyped) {
  QUdpSocket holder;
  // DontShareAddress keeps the port held exclusively. Pointing the search at that port makes its
  // bind fail when the page is shown.
  ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
  TTCPDeviceSearch::SetListenPort(holder.localPort());
  Page->FormShow();
  // With no listening search, the note replaces the progress bar, and the IP edit stays enabled so
  // the address can be typed by hand.
  EXPECT_FALSE(Page->Search()->Active());
  EXPECT_TRUE(Find<QLabel>("lblSearchNote")->isVisibleTo(Page.get()));
  EXPECT_TRUE(Find<QLabel>("lblSearchNote")->text().startsWith("Порт UDP 16327 занят другой программой"));
  EXPECT_FALSE(Find<QProgressBar>("gifProgress")->isVisibleTo(Page.get()));
  EXPECT_TRUE(Find<QLineEdit>("edtIP")->isEnabled());
}

TEST_F(TCPParamsTest, ConnectionCheck) {
  Page->FormShow();
  Find<QLineEdit>("edtIP")->setText("127.0.0.1");
  Find<QLineEdit>("edtTCPPort")->setText("7778");
  ClearJournal();
  // On success the journal shows the connection properties written in this order, then the status
  // and serial reads, then Disconnect. The found model and serial also go into the controller's
  // KKTName and KKTSN.
  Page->btnCheckConnectionClick();
  EXPECT_EQ(Actions(), (Strings{"ConnectionType=6", "ProtocolType=0", "ComputerName=127.0.0.1", "UseIPAddress=False",
                                "TCPPort=7778", "TCPConnectionTimeout=2000", "GetECRStatus()", "ReadSerialNumber()",
                                "Disconnect()"}));
  EXPECT_EQ(Find<QLabel>("lblInfo")->text(),
            "Найдено устройство ККТ ЭМУЛЯТОР-Ф, Зав. номер: 0012345678901234\nДля продолжения нажмите \"Далее\"");
  EXPECT_EQ(Controller().KKTName, "ККТ ЭМУЛЯТОР-Ф");
  EXPECT_EQ(Controller().KKTSN, "0012345678901234");

  // Nobody at that port.
  Find<QLineEdit>("edtTCPPort")->setText("7779");
  ClearJournal();
  Page->btnCheckConnectionClick();
  EXPECT_EQ(Calls(), (Strings{"GetECRStatus", "Disconnect"}));
  EXPECT_EQ(Find<QLabel>("lblInfo")->text(), "Нет связи с устройством");

  // An address or port no register can have is refused, naming its field, before the
  // driver is touched.
  const struct {
    const char* ip;
    const char* port;
    const char* error;
  } wrong[] = {
      {"999.1.1.1", "7778", "Некорректное значение поля \"IP адрес\": \"999.1.1.1\"\nНужен IP адрес вида 192.168.1.10"},
      {"127.0.0", "7778", "Некорректное значение поля \"IP адрес\": \"127.0.0\"\nНужен IP адрес вида 192.168.1.10"},
      {"127.0.0.1", "70000", "Некорректное значение поля \"Порт\": \"70000\"\nНужен номер порта от 1 до 65535"},
      {"127.0.0.1", "", "Некорректное значение поля \"Порт\": \"\"\nНужен номер порта от 1 до 65535"},
  };
  // The button is clicked rather than the slot called, so the click's connection is exercised too.
  // Each case must produce exactly one dialog text and leave the journal empty.
  for (const auto& w : wrong) {
    Find<QLineEdit>("edtIP")->setText(w.ip);
    Find<QLineEdit>("edtTCPPort")->setText(w.port);
    Dialogs.messages.clear();
    ClearJournal();
    Find<QPushButton>("btnCheckConnection")->click();
    EXPECT_EQ(Dialogs.texts().join("|").toStdString(), w.error) << w.ip << " " << w.port;
    EXPECT_TRUE(Actions().empty()) << w.ip << " " << w.port;
  }
  // A valid address is restored for the remaining parts of the test.
  Find<QLineEdit>("edtIP")->setText("127.0.0.1");

  // Another program holds the register: said in the driver's words; once it lets go, the
  // check finds the register.
  Find<QLineEdit>("edtTCPPort")->setText("7778");
  // stick makes every GetECRStatus return -16 until unstick. The label then shows the driver's
  // code and text in parentheses, followed by the advice line.
  World::instance().stick("GetECRStatus", -16);
  Page->btnCheckConnectionClick();
  EXPECT_EQ(Find<QLabel>("lblInfo")->text().toStdString(),
            "Нет связи с устройством\n(-16) Порт занят другим приложением\nЗакройте программу, которая работает с "
            "ККТ, и проверьте связь снова");
  World::instance().unstick("GetECRStatus");
  Page->btnCheckConnectionClick();
  EXPECT_TRUE(Find<QLabel>("lblInfo")->text().startsWith("Найдено устройство ККТ ЭМУЛЯТОР-Ф"));

  // The serial number cannot be read: the driver's error.
  Find<QLineEdit>("edtTCPPort")->setText("7778");
  // Only the next ReadSerialNumber returns 3. This failure is not turned into label text: it
  // leaves btnCheckConnectionClick as an EDriverError carrying that code, and FAIL() runs only if
  // nothing was thrown.
  World::instance().script("ReadSerialNumber", {3});
  try {
    Page->btnCheckConnectionClick();
    FAIL();
  } catch (const EDriverError& e) {
    EXPECT_EQ(e.Code, 3);
  }
}

}  // namespace
