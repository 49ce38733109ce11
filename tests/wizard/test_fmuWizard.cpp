// Fenmar's main window, flow and pages, driven against the emulated register.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Emulator.h"
#include "TestDialogs.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/FontMetrics.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Wizard.h"
#include "fmuBeforeCloseFN.h"
#include "fmuCheckStatus.h"
#include "fmuCloseFN.h"
#include "fmuEnterSerial.h"
#include "fmuFFD.h"
#include "fmuINN.h"
#include "fmuKKTParamsQ7.h"
#include "fmuOpenRegParamsQ7.h"
#include "fmuRegParamsQ7.h"
#include "fmuUserParams.h"
#include "fmuWorkMode.h"
#include "fmuConnectDevice.h"
#include "fmuFinalMessage.h"
#include "fmuFiscalizationBefore.h"
#include "fmuFiscalizationInfo.h"
#include "fmuMain.h"
#include "fmuOFDExchangeState.h"
#include "fmuSelectClientType.h"
#include "fmuSelectPortType.h"
#include "fmuSelectWorkType.h"
#include "untController.h"
#include "WizardFixture.h"
#include "WizardJournal.h"
#include "untDriverObject.h"


namespace {

// Start() without an argument runs in normal mode. With the default driver version, startup writes
// only OFDExchangeSuspended=True and leaves the info label hidden.
TEST_F(WizardTest, StartsOnTheConnectionPageWithTheDriverCreated) {
  Start();
  EXPECT_TRUE(Main->windowTitle().startsWith("Fenmar "));
  EXPECT_TRUE(Main->windowTitle().endsWith(" (64-bit)"));
  EXPECT_FALSE(Controller().Q7Mode);
  EXPECT_EQ(ShownClass(), "TfmConnectDevice");
  EXPECT_EQ(Title(), "Подключите устройство");
  EXPECT_FALSE(PrevButton()->isEnabled());
  EXPECT_TRUE(NextButton()->isEnabled());
  EXPECT_FALSE(Find<QLabel>("lblInfo")->isVisible());
  EXPECT_EQ(Actions(), (Strings{"OFDExchangeSuspended=True"}));
  EXPECT_EQ(Controller().NextPageClass, "TfmSelectWorkType");
  // The 32 pages in the wizard's order, each with its title; the second status page
  // before the archive closing is never reached and is not made.
  const char* expected[32][2] = {
      {"TfmConnectDevice", "Подключите устройство"},
      {"TfmSearchDevice", "Поиск устройств"},
      {"TfmSelectWorkType", "Выберите тип работы"},
      {"TfmSelectClientType", "Выберите тип работы"},
      {"TfmEnterSerial", "Введите заводской номер"},
      {"TfmOFDParams", "Настройки ОФД"},
      {"TfmUserParams", "Настройки места установки ККТ"},
      {"TfmWorkMode", "Тип налогообложения и режим работы ККТ"},
      {"TfmINN", "Введите ИНН и РНМ ККТ"},
      {"TfmFiscalizationBefore", "Регистрация ККТ"},
      {"TfmFiscalizationInfo", "Печать чека о фискализации"},
      {"TfmSelectNetType", "Выберите тип подключения к ОФД"},
      {"TfmEthernetParams", "Параметры Ethernet"},
      {"TfmRNDISParams", "Настройки подключения RNDIS"},
      {"TfmWiFiParams", "Настройки подключения WiFi"},
      {"TfmCheckRNDIS", "Проверка связи по RNDIS"},
      {"TfmOFDExchangeState", "Проверка отправки данных в ОФД"},
      {"TfmFinalMessage", "Завершение"},
      {"TfmSelectPortType", "Выберите тип подключения к ККТ"},
      {"TfmTCPParams", "Параметры подключения по TCP"},
      {"TfmCheckEthernet", "Проверка связи по Ethernet"},
      {"TfmBeforeCloseFN", "Закрытие архива ФН"},
      {"TfmFFD", "Версия ФФД"},
      {"TfmCloseFN", "Закрытие архива ФН"},
      {"TfmKKTParamsQ7", "Сохранить параметры ФР (Q7)"},
      {"TfmOpenRegParamsQ7", "Открыть файл с парметрами (Q7)"},
      {"TFmCheckStatusBeforeCloseFN", "Проверка состояния"},
      {"TfmRegParamsQ7", "Параметры регистрации (Q7)"},
      {"TfmCalculationStateReport", "Отчет о текущем состоянии расчетов"},
      {"", "Проверка состояния"},
      {"TFmCheckStatusBeforeRegistration", "Проверка состояния"},
      {"TFmCheckStatusBeforeReRegistration", "Проверка состояния"},
  };
  // made lists the class name and caption of each page actually built, in the order of Pages.
  // wanted lists the slots that have a Create function. Comparing the two checks which pages exist
  // as well as their order.
  const auto defs = FenmarPages().Pages;
  ASSERT_EQ(defs.size(), 32u);
  QStringList made, wanted;
  for (int i = 0; i < Main->Pages().Count(); ++i)
    made << QString(Main->Pages().GetItem(i)->metaObject()->className()) + " " + Main->Pages().GetItem(i)->Caption();
  for (int i = 0; i < 32; ++i) {
    EXPECT_STREQ(defs[i].Title, expected[i][1]) << i;
    // A slot of a page not built yet creates nothing; every other slot makes its page.
    if (defs[i].Create) wanted << QString(expected[i][0]) + " " + expected[i][1];
    else EXPECT_TRUE(i == 29 || *expected[i][0]) << i;
  }
  EXPECT_EQ(made, wanted);
}

// Start(true) turns customer mode on: Q7Mode is true and the title gains " [Q7]".
TEST_F(WizardTest, MarkerFileSwitchesCustomerModeOn) {
  Start(true);
  EXPECT_TRUE(Controller().Q7Mode);
  EXPECT_TRUE(Main->windowTitle().endsWith(" (64-bit) [Q7]"));
  // Re-registration leads to the customer's pages once the shift is found closed.
  GoTo<TfmSelectWorkType>();
  // Row 1 of the job list is re-registration (see JobChoiceNamesTheNextPage). With the emulator's
  // shift closed, the status page lets Next go through to TfmKKTParamsQ7.
  Find<QListWidget>("listBox", Shown())->setCurrentRow(1);
  ClickNext();
  EXPECT_EQ(ShownClass(), "TFmCheckStatusBeforeReRegistration");
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmKKTParamsQ7");
  EXPECT_EQ(Title(), "Сохранить параметры ФР (Q7)");
}

TEST_F(WizardTest, DriverVersionCheck) {
  struct Case {
    int major, minor, release, build;
    bool accepted;
  } cases[] = {{4, 13, 0, 593, false}, {4, 13, 0, 594, true}, {4, 14, 0, 0, true}, {3, 99, 9, 9999, false}};
  for (const auto& c : cases) {
    // The version is set before Start, because the check runs when the window starts.
    zentor::World::instance().state<zentor::DriverInfo>() = {c.major, c.minor, c.release, c.build};
    Start();
    SCOPED_TRACE(c.build);
    EXPECT_EQ(NextButton()->isEnabled(), c.accepted);
    auto* info = Find<QLabel>("lblInfo");
    EXPECT_EQ(info->isVisible(), !c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(info->text(), "Внимание! Установленная версия Zentor меньше минимальной\nДля корректной работы "
                              "необходима версия не ниже 4.13.0.594");
    }
    // The window is dropped so that the next case's Start builds a fresh one and runs the check
    // again.
    Main.reset();
  }
}

TEST_F(WizardTest, MissingDriverDisablesNextAndSettings) {
  // failCreation makes creating the driver fail with that text. The window then disables Next and
  // the settings menu and shows the install message, and no driver object is left.
  zentor::World::instance().failCreation = "Class not registered";
  Start();
  EXPECT_FALSE(NextButton()->isEnabled());
  EXPECT_FALSE(Find<QToolButton>("btnMenu")->isEnabled());
  EXPECT_EQ(Find<QLabel>("lblInfo")->text(),
            "Внимание! Не установлен Zentor\nДля корректной работы установите драйвер версии не ниже 4.13.0.594 и "
            "перезапустите приложение");
  EXPECT_FALSE(DriverObjectExists());
  // Main->Next is called directly, past the disabled button, to show that the page does not move
  // without a driver.
  Main->Next();  // a double click on a page acts only while "Далее >" is enabled
  EXPECT_EQ(ShownClass(), "TfmConnectDevice");
}

// The password edit starts with the driver's SysAdminPassword of 30 and masks it.
TEST_F(WizardTest, PortTypePageWritesThePasswords) {
  Start();
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmSelectPortType");
  EXPECT_EQ(Title(), "Выберите тип подключения к ККТ");
  EXPECT_TRUE(PrevButton()->isEnabled());
  auto* edit = Find<QLineEdit>("edtSysAdminPassword");
  EXPECT_EQ(edit->text(), "30");  // the driver's value
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);  // never shown
  edit->setText("29");
  // Row 1 picks TCP, so IsComConnection is false and the next page is TfmTCPParams.
  Find<QListWidget>("listBox", Shown())->setCurrentRow(1);
  ClearJournal();
  // The page's own Next writes the typed value to both SysAdminPassword and Password.
  Shown()->Next();
  EXPECT_EQ(Actions(), (Strings{"SysAdminPassword=29", "Password=29"}));
  EXPECT_FALSE(Controller().IsComConnection);
  EXPECT_EQ(Controller().NextPageClass, "TfmTCPParams");
}

// Back to the start and forward again: the connection and password chosen stay; after a job
// page the driver's password and the first entry come back.
TEST_F(WizardTest, PortTypePageKeepsTheChoiceOnTheWayBack) {
  Start();
  ClickNext();
  auto* list = Find<QListWidget>("listBox", Shown());
  auto* edit = Find<QLineEdit>("edtSysAdminPassword");
  list->setCurrentRow(1);
  edit->setText("29");
  PrevButton()->click();
  ASSERT_EQ(ShownClass(), "TfmConnectDevice");
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmSelectPortType");
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(edit->text(), "29");
  // Reaching the job page and then going Home is what restores row 0 and the driver's password 30;
  // Back alone keeps the choice.
  GoTo<TfmSelectWorkType>();
  Find<QToolButton>("btnHome")->click();
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmSelectPortType");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(edit->text(), "30");
}

// A password that is not an integer produces the conversion message. The page stays with both
// buttons enabled, and the empty journal shows that nothing was written to the driver.
TEST_F(WizardTest, PasswordThatIsNoNumberKeepsThePage) {
  Start();
  ClickNext();
  Find<QLineEdit>("edtSysAdminPassword")->setText("пароль");
  ClearJournal();
  ClickNext();
  EXPECT_EQ(TestDialogs.texts(), QStringList{"'пароль' не является допустимым целым числом"});
  EXPECT_EQ(ShownClass(), "TfmSelectPortType");
  EXPECT_EQ(Title(), "Выберите тип подключения к ККТ");
  EXPECT_TRUE(NextButton()->isEnabled());
  EXPECT_TRUE(PrevButton()->isEnabled());
  EXPECT_TRUE(Actions().empty());
}

// The settings button closes the link before the driver's property dialog opens.
TEST_F(WizardTest, SettingsButtonClosesTheLinkFirst) {
  Start();
  ClearJournal();
  Find<QToolButton>("btnMenu")->click();
  EXPECT_EQ(Calls(), (Strings{"Disconnect", "ShowProperties"}));
}

// Back from the second page returns to the first, where Back is disabled. Home from a later page
// returns to page 0 and also resets the controller's CurrentPage to it.
TEST_F(WizardTest, BackRetracesAndHomeStartsAgain) {
  Start();
  ClickNext();
  PrevButton()->click();
  EXPECT_EQ(ShownClass(), "TfmConnectDevice");
  EXPECT_FALSE(PrevButton()->isEnabled());
  GoTo<TfmSelectClientType>();
  Find<QToolButton>("btnHome")->click();
  EXPECT_EQ(ShownClass(), "TfmConnectDevice");
  EXPECT_FALSE(PrevButton()->isEnabled());
  EXPECT_EQ(Controller().CurrentPage, Main->Pages().GetItem(0));
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmSelectPortType");
}

TEST_F(WizardTest, HomeOnTheFirstPageRunsTheDriverCheckAgain) {
  Start();
  EXPECT_TRUE(NextButton()->isEnabled());
  // The driver is replaced by an old one while the wizard waits on its first page.
  zentor::World::instance().state<zentor::DriverInfo>() = {4, 13, 0, 593};
  Find<QToolButton>("btnHome")->click();
  EXPECT_EQ(ShownClass(), "TfmConnectDevice");
  EXPECT_FALSE(NextButton()->isEnabled());
  EXPECT_TRUE(Find<QLabel>("lblInfo")->isVisible());
}

TEST_F(WizardTest, EnterPressesNext) {
  Start();
  // The Return key is sent to the main window rather than to a button. It advances only while Next
  // is enabled; after EnableNext(false) the same event leaves the page in place.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(Main.get(), &enter);
  EXPECT_EQ(ShownClass(), "TfmSelectPortType");
  Main->EnableNext(false);
  QCoreApplication::sendEvent(Main.get(), &enter);
  EXPECT_EQ(ShownClass(), "TfmSelectPortType");
}

TEST_F(WizardTest, JobPageWithNoJobChosenStaysSilently) {
  Start();
  auto* start = Main->Pages().GetItem(0);
  auto* page = GoTo<TfmSelectWorkType>();
  // Row -1 leaves the job unchosen. Next then stays without a dialog, and Back still leads to the
  // start page.
  Find<QListWidget>("listBox", page)->setCurrentRow(-1);
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmSelectWorkType");
  EXPECT_TRUE(TestDialogs.texts().isEmpty());
  EXPECT_EQ(page->PrevPage, start);  // its way back is not itself
  PrevButton()->click();
  EXPECT_EQ(ShownClass(), "TfmConnectDevice");
}

// A page that uses the driver while it is destroyed, as a page stopping its work does.
class TDriverUserPage : public TParamPage {
 public:
  // The destructor records whether the driver object is still present at the moment the page dies.
  // The flag is static because it is read after the page is gone.
  ~TDriverUserPage() override { existed = DriverObjectExists(); }
  static inline bool existed = false;
};

TEST_F(WizardTest, DriverOutlivesThePages) {
  Start();
  auto* page = new TDriverUserPage;
  // SetOwner puts the page in Main's page list, so destroying Main destroys the page. The expected
  // order is pages first, driver freed after.
  page->SetOwner(&Main->Pages());
  TDriverUserPage::existed = false;
  Main.reset();
  EXPECT_TRUE(TDriverUserPage::existed);
  EXPECT_FALSE(DriverObjectExists());
}

TEST_F(WizardTest, JobPageOffersTheOfdSetupOnlyWithAnOfdTable) {
  for (int ofdTable : {0, 12}) {
    SCOPED_TRACE(ofdTable);
    zentor::World::instance().reset();
    // Model parameter 73 is read on entering the job page (the journal shows it). A nonzero value
    // adds a sixth job entry and sets OFDEnabled.
    zentor::modelParams(zentor::World::instance().device()).params[73].value = zentor::TVariant(int64_t{ofdTable});
    Start();
    Controller().KKTName = "ККТ ЭМУЛЯТОР-Ф";
    Controller().KKTSN = "0012";
    Controller().RegParams.INN = "7701234567";
    ClearJournal();
    auto* page = GoTo<TfmSelectWorkType>();
    EXPECT_EQ(Actions(), (Strings{"ModelParamNumber=73", "ReadModelParamValue()", "Disconnect()"}));
    auto* list = Find<QListWidget>("listBox", page);
    EXPECT_EQ(list->count(), ofdTable ? 6 : 5);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(Controller().RegParams.OFDEnabled, ofdTable != 0);
    // Entering the job page clears RegParams. KKTName and KKTSN survive, since lblDevice still
    // shows them.
    EXPECT_EQ(Controller().RegParams.INN, "");  // every job starts from cleared data
    EXPECT_EQ(Find<QLabel>("lblDevice", page)->text(), "ККТ ЭМУЛЯТОР-Ф, зав. номер 0012");
    EXPECT_EQ(page->PrevPage, Main->Pages().GetItem(0));
    Main.reset();
  }
}

TEST_F(WizardTest, JobChoiceNamesTheNextPage) {
  struct Case {
    int row;
    const char* next;
    bool firstTime, newFN, ofdMode;
  } cases[] = {
      {0, "TFmCheckStatusBeforeRegistration", true, false, false},
      {1, "TFmCheckStatusBeforeReRegistration", false, false, false},
      {2, "TFmCheckStatusBeforeReRegistration", false, true, false},
      {3, "TfmCalculationStateReport", false, false, false},
      {4, "TFmCheckStatusBeforeCloseFN", false, false, false},
      {5, "TfmOFDParams", false, false, true},
  };
  Start();
  auto& dev = zentor::World::instance().device();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // The FN each registration job needs: a fresh one for a registration or an FN replacement.
    if (c.row == 0 || c.row == 2) zentor::replaceFN(dev, "9999078900003333");
    else dev.state<zentor::FiscalStorage>() = zentor::FiscalStorage{dev};
    // Both flags are cleared before each case, so the values checked come from the job chosen, not
    // from the case before.
    Controller().RegParams.FirstTime = false;
    Controller().RegParams.NewFN = false;
    auto* page = GoTo<TfmSelectWorkType>();
    Find<QListWidget>("listBox", page)->setCurrentRow(c.row);
    page->Next();
    EXPECT_EQ(Controller().NextPageClass, c.next);
    EXPECT_EQ(Controller().RegParams.FirstTime, c.firstTime);
    EXPECT_EQ(Controller().RegParams.NewFN, c.newFN);
    EXPECT_EQ(Controller().IsOFDSettingMode, c.ofdMode);
  }
}

// A job starts from cleared pages, as it starts from cleared data: what was typed or chosen
// for one job is not on the pages of the next.
TEST_F(WizardTest, ANewJobStartsFromClearedPages) {
  struct Case {
    const char* page;
    const char* control;
    const char* typed;  // a combo box or a list: the entry chosen; a check box: 1 or 0
    const char* fresh;
  } cases[] = {
      {"TfmWorkMode", "edtAutomatNumber", "A-17", ""},
      {"TfmWorkMode", "edtReasonCodes", "4", "0"},
      {"TfmWorkMode", "cbReasonCode", "2", "0"},
      {"TfmWorkMode", "chkWorkModeEx2", "1", "0"},
      {"TfmSelectClientType", "listBox", "1", "0"},
      {"TfmINN", "edtINN", "500100732259", ""},
      {"TfmINN", "edtRNM", "77", ""},
      {"TfmUserParams", "edtCashierINN", "500100732259", ""},
      {"TfmKKTParamsQ7", "edtAutomatNumber", "12", ""},
      {"TfmKKTParamsQ7", "cbbModelFN", "2", "0"},
      {"TfmRegParamsQ7", "edtCashierName", "Иванов", ""},
      {"TfmRegParamsQ7", "edtCashierPosition", "Кассир", ""},
      {"TfmRegParamsQ7", "edtCashierINN", "500100732259", ""},
      {"TfmRegParamsQ7", "edtFNSSite", "nalog.example", "www.nalog.gov.ru"},
      {"TfmRegParamsQ7", "edtSenderEmail", "a@b.example", "noreply@q7-retail.example"},
      {"TfmRegParamsQ7", "cbbReasonCode", "2", "0"},
      {"TfmRegParamsQ7", "edtReasonCodes", "4", "0"},
      {"TfmBeforeCloseFN", "edtCashier", "Кассир Петров", ""},
      {"TfmEnterSerial", "edtSerial", "77", ""},
      {"TfmOFDParams", "edtServerKM", "km.example.org", ""},
      {"TfmOFDParams", "edtPortKM", "7790", ""},
      {"TfmOFDParams", "edtTaxOfficeURL", "nalog.example", "www.nalog.gov.ru"},
      {"TfmUserParams", "edtUser", "ООО Ромашка", "ООО \"ЭМУЛЯТОР\""},
      {"TfmSelectNetType", "listBox", "2", "0"},
      {"TfmEthernetParams", "edtTCPPort", "7001", "7778"},
      {"TfmWiFiParams", "edtWiFiSSID", "Склад", ""},
      {"TfmRNDISParams", "ipMask", "255.0.0.0", "255.255.255.0"},
      {"TfmSelectPortType", "listBox", "1", "0"},
  };
  // Customer mode is needed so that the Q7 pages in the table are built.
  Start(true);
  zentor::setFactoryNumber(zentor::World::instance().device(), "");  // the number page's edit stays open
  auto show = [&](const char* cls) {
    // Setting CurrentPage and showing the page by index opens any page directly, whatever route
    // the flow would take to reach it.
    TParamPage* page = Main->Pages().PageByClass(cls);
    Controller().CurrentPage = page;
    Main->ShowPageByIndex(Main->Pages().IndexOfPage(page));
    return page;
  };
  // The text or entry a control shows, as the table gives it.
  auto value = [](QWidget* control) {
    // Combo boxes and lists are compared by index and check boxes as 1 or 0. Every other control
    // in the table is treated as a QLineEdit, ipMask included.
    if (auto* combo = qobject_cast<QComboBox*>(control)) return QString::number(combo->currentIndex());
    if (auto* list = qobject_cast<QListWidget*>(control)) return QString::number(list->currentRow());
    if (auto* box = qobject_cast<QCheckBox*>(control)) return QString::number(box->isChecked());
    return static_cast<QLineEdit*>(control)->text();
  };
  auto& P = Controller().RegParams;
  // The first pass types a value into each control. In the second pass, after entering the job
  // page again, each control must show its fresh value.
  for (bool second : {false, true}) {
    // Each time a first registration with FFD 1.05: the pages read back neither the
    // automat number nor the marking code server for it.
    GoTo<TfmSelectWorkType>();
    // FirstTime and FFD are set after GoTo because entering the job page clears RegParams.
    P.FirstTime = true;
    P.FFD = 2;
    for (const Case& c : cases) {
      QWidget* control = Find(c.control, show(c.page));
      if (second) {
        EXPECT_EQ(value(control), QString::fromUtf8(c.fresh)) << c.page << " " << c.control;
      } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCurrentIndex(QString(c.typed).toInt());
      } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        list->setCurrentRow(QString(c.typed).toInt());
      } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(QString(c.typed).toInt() != 0);
      } else {
        static_cast<QLineEdit*>(control)->setText(QString::fromUtf8(c.typed));
      }
    }
  }
}

// Zero gives its own text. Under a minute gives a leading space and seconds, as in " 5 сек.". 75
// gives 1 minute 15 seconds, and the sign is dropped, so -75 reads the same as 75.
TEST_F(WizardTest, TimeDiffText) {
  EXPECT_EQ(TimeDiffText(0), "время совпадает");
  EXPECT_EQ(TimeDiffText(5), " 5 сек.");
  EXPECT_EQ(TimeDiffText(60), "1 мин. 0 сек.");
  EXPECT_EQ(TimeDiffText(75), "1 мин. 15 сек.");
  EXPECT_EQ(TimeDiffText(-75), "1 мин. 15 сек.");
}

class StatusPageTest : public WizardTest {
 protected:
  // The register's answers: its mode and the messages waiting for the OFD.
  void Register(int ecrMode, int waiting) {
    auto& w = zentor::World::instance();
    w.stick("GetECRStatus", 0);
    w.stick("FNGetInfoExchangeStatus", 0);
    DriverObject().setECRMode(ecrMode);
    DriverObject().setMessageCount(waiting);
  }
  QPushButton* Button(const char* name) { return Find<QPushButton>(name, Shown()); }
  QString Status() { return Find<QLabel>("lblOFDStatus", Shown())->text(); }
};

TEST_F(StatusPageTest, OpenShiftBlocksAndClosingItPrintsTheZReport) {
  Start();
  // Mode 8 blocks the page: Next is disabled, Skip is hidden and only closing the shift is
  // offered.
  Register(8, 0);  // a receipt is open
  ClearJournal();
  GoTo<TFmCheckStatusBeforeRegistration>();
  EXPECT_EQ(Title(), "Проверка состояния");
  EXPECT_TRUE(InOrder(Actions(), {"GetECRStatus()", "OFDExchangeSuspended=False", "FNGetInfoExchangeStatus()",
                                  "Disconnect()"}));
  EXPECT_FALSE(NextButton()->isEnabled());
  EXPECT_FALSE(Button("btnSkip")->isVisible());
  EXPECT_TRUE(Button("btnCloseSession")->isEnabled());
  EXPECT_EQ(Status(), "Внимание! Смена не закрыта.\nПродолжение невозможно");

  // Sticking these calls at 0 lets the close succeed. It cancels the receipt, waits, prints the
  // report with cleaning, waits, disconnects, and reads the status again.
  for (const char* m : {"SysAdminCancelCheck", "PrintReportWithCleaning", "WaitForPrinting"})
    zentor::World::instance().stick(m, 0);
  ClearJournal();
  Button("btnCloseSession")->click();
  // The close ends with the link closed; the refresh after it finds the shift closed.
  EXPECT_TRUE(InOrder(Calls(), {"GetECRStatus", "SysAdminCancelCheck", "WaitForPrinting", "PrintReportWithCleaning",
                                "WaitForPrinting", "Disconnect", "GetECRStatus"}));
  // Mode 4 is reported as a closed shift. The refresh button is enabled first because click() does
  // nothing on a disabled button.
  DriverObject().setECRMode(4);
  Button("btnUpdataState")->setEnabled(true);
  Button("btnUpdataState")->click();
  EXPECT_TRUE(NextButton()->isEnabled());
  EXPECT_FALSE(Button("btnCloseSession")->isEnabled());
  EXPECT_EQ(Status(), "Смена закрыта. Все сообщения отправлены в ОФД.\nНажмите \"Далее\" для продолжения");
}

TEST_F(StatusPageTest, WaitingMessagesKeepTheLinkOpenAndOfferTheSkip) {
  Start();
  // Mode 4 with three waiting messages keeps the link open (no Disconnect) and offers Skip. Skip
  // moves to the client type page and closes the link.
  Register(4, 3);
  ClearJournal();
  GoTo<TFmCheckStatusBeforeReRegistration>();
  EXPECT_FALSE(Has(Calls(), "Disconnect"));
  EXPECT_FALSE(NextButton()->isEnabled());
  EXPECT_TRUE(Button("btnUpdataState")->isEnabled());
  EXPECT_TRUE(Button("btnSkip")->isVisible());
  EXPECT_EQ(Status(), "Внимание! Есть неотправленные сообщения для ОФД (3 шт.)\nПродолжение невозможно");
  Button("btnSkip")->click();
  EXPECT_EQ(ShownClass(), "TfmSelectClientType");
  EXPECT_TRUE(Has(Calls(), "Disconnect"));
}

TEST_F(StatusPageTest, DriverErrorIsShownAndTheLinkClosed) {
  Start();
  Register(4, 0);
  // A -1 from the exchange status call gives a dialog with the code and text. The link is closed
  // last, and the page stays with Next disabled.
  zentor::World::instance().stick("FNGetInfoExchangeStatus", -1);
  ClearJournal();
  GoTo<TFmCheckStatusBeforeCloseFN>();
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Ошибка -1, Нет связи"});
  EXPECT_EQ(Calls().back(), "Disconnect");
  EXPECT_EQ(ShownClass(), "TFmCheckStatusBeforeCloseFN");
  EXPECT_FALSE(NextButton()->isEnabled());
}

TEST_F(WizardTest, SettlementReport) {
  Start();
  GoTo<TfmSelectWorkType>();
  Find<QListWidget>("listBox", Shown())->setCurrentRow(3);
  ClickNext();
  EXPECT_EQ(Title(), "Отчет о текущем состоянии расчетов");
  // The script makes the first report call return 2 and the second 0. The first Next shows the
  // error and stays; the second prints the report and returns to the job page.
  zentor::World::instance().script("FNBuildCalculationStateReport", {2, 0});
  ClearJournal();
  ClickNext();
  EXPECT_EQ(Calls(), (Strings{"FNBuildCalculationStateReport"}));
  EXPECT_EQ(ShownClass(), "TfmCalculationStateReport");
  EXPECT_TRUE(TestDialogs.texts().first().startsWith("Ошибка 2, "));
  ClickNext();
  EXPECT_EQ(TestDialogs.texts().last(), "Отчет успешно распечатан");
  EXPECT_EQ(ShownClass(), "TfmSelectWorkType");
}

TEST_F(WizardTest, OfdExchangeStateCountsWaitingDocuments) {
  Start();
  auto& w = zentor::World::instance();
  // With two waiting messages the page shows the count. Refresh after the count drops to 0 shows
  // success and enables Next, and the final page leads back to the first page.
  w.stick("FNGetInfoExchangeStatus", 0);
  DriverObject().setMessageCount(2);
  ClearJournal();
  auto* page = GoTo<TfmOFDExchangeState>();
  EXPECT_EQ(Calls(), (Strings{"FNGetInfoExchangeStatus", "Disconnect"}));
  EXPECT_EQ(Find<QLabel>("lblInfo", page)->text(),
            "Кол-во неотправленных документов в ОФД: 2\nПроверьте настройки соединения с Интернет");
  DriverObject().setMessageCount(0);
  Find<QPushButton>("btnRefresh", page)->click();
  EXPECT_EQ(Find<QLabel>("lblInfo", page)->text(), "Все документы успешно отправлены в ОФД\nНажмите \"Далее\"");
  EXPECT_TRUE(NextButton()->isEnabled());
  ClickNext();
  EXPECT_EQ(Title(), "Завершение");
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmConnectDevice");
}

class RegistrationTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    auto& w = zentor::World::instance();
    // Each call the registration pages make is stuck at 0 so it succeeds. The parameters describe
    // a re-registration (FirstTime and NewFN false) with FFD 2 and reason code 3.
    for (const char* m : {"FNBeginRegistrationReport", "FNBuildRegistrationReport", "FNBuildReregistrationReport",
                          "FNCancelDocument", "WaitForPrinting", "ReadSerialNumber", "FNGetSerial",
                          "FNGetFiscalizationResult"})
      w.stick(m, 0);
    Start();
    auto& P = Controller().RegParams;
    ClearRegParams(P);
    P.FirstTime = false;
    P.NewFN = false;
    P.FFD = 2;
    P.INN = "7701234567";
    P.RNM = "0000000001012345";
    P.User = "ООО Ромашка";
    P.Cashier = "Иванов";
    P.TaxSystem = 1;
    P.WorkMode = 0;
    P.WorkModeEx = 0;
    P.Agent = 0;
    P.ReasonCode = 3;
  }
  QString Memo() { return Find<QPlainTextEdit>("Memo", Shown())->toPlainText(); }
};

TEST_F(RegistrationTest, PreviewThenRegistrationThenResult) {
  DriverObject().setSerialNumber("0000000000001234");
  ClearJournal();
  GoTo<TfmFiscalizationBefore>();
  EXPECT_EQ(Title(), "Регистрация ККТ");
  // The preview reads the serial and the FN serial, then closes the link before anything is
  // registered.
  EXPECT_EQ(Calls(), (Strings{"ReadSerialNumber", "FNGetSerial", "Disconnect"}));
  EXPECT_EQ(Find<QLabel>("lbl1", Shown())->text(), "Будет произведена перерегистрация ККТ со следующими параметрами:");
  EXPECT_TRUE(Memo().contains("Причина перерегистр.:"));
  EXPECT_TRUE(Memo().contains("ЗН ККТ:"));

  ClearJournal();
  ClickNext();
  Strings calls = Calls();
  EXPECT_TRUE(InOrder(calls, {"FNBeginRegistrationReport", "FNBuildReregistrationReport", "Disconnect",
                              // the result page reads the registration back
                              "WaitForPrinting", "FNGetSerial", "FNGetFiscalizationResult", "ReadTable", "Disconnect"}));
  EXPECT_EQ(Title(), "Печать чека о фискализации");
  EXPECT_EQ(Find<QLabel>("lbl1", Shown())->text(), "Произведена перерегистрация ККТ со следующими параметрами:");
  EXPECT_TRUE(Memo().contains("ОТЧЕТ О РЕГИСТРАЦИИ"));
  EXPECT_TRUE(Memo().contains("Причина перерегистр.:"));
  // The result page reads the registration back: DocType 2, version "001", and User taken from the
  // register's table.
  EXPECT_EQ(Controller().RegParams.DocType, 2);
  EXPECT_EQ(Controller().RegParams.VersionKKT, "001");
  EXPECT_EQ(Controller().RegParams.User, "ООО Ромашка");  // read back from the register's table
  EXPECT_FALSE(Find<QPushButton>("btnSaveQ7", Shown())->isVisible());
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmFinalMessage");
}

TEST_F(RegistrationTest, FailedRegistrationStaysWithTheError) {
  GoTo<TfmFiscalizationBefore>();
  // Error 51 from the re-registration report keeps the page. The message is shown, the document is
  // cancelled and the link closed.
  zentor::World::instance().stick("FNBuildReregistrationReport", 51);
  ClearJournal();
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmFiscalizationBefore");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Ошибка 51, Некорректный параметр в команде"});
  EXPECT_TRUE(InOrder(Calls(), {"FNBuildReregistrationReport", "FNCancelDocument", "Disconnect"}));
}

TEST_F(RegistrationTest, ResultSlipIsAsWideAsFontOne) {
  auto& fonts = zentor::World::instance().device().state<zentor::PrinterFonts>();
  for (int charWidth : {0, 24}) {
    SCOPED_TRACE(charWidth);
    fonts.fonts[0].charWidth = charWidth;
    GoTo<TfmFiscalizationInfo>();
    // The slip's width is the printer's 576 divided by font 1's character width, so 24 gives 24
    // characters. A width of 0 falls back to 40, which avoids the division by zero.
    const int width = charWidth ? 576 / charWidth : 40;
    const QStringList lines = Memo().split('\n');
    EXPECT_EQ(std::max_element(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.size() < b.size(); })->size(),
              width);
    // Moving off the page makes the next round enter the info page again, so the slip is built
    // with the new width.
    GoTo<TfmFinalMessage>();
  }
}

TEST_F(RegistrationTest, PrintingSkipsALineTheRegisterRefusesAndFeedsWithoutACutter) {
  // Parameter 35 is set false, and the test name ties this to a printer without a cutter.
  zentor::modelParams(zentor::World::instance().device()).params[35].value = zentor::TVariant(false);
  auto* page = GoTo<TfmFiscalizationInfo>();
  const int lines = Memo().split('\n').size();
  auto& w = zentor::World::instance();
  // The first line is refused five times, so it costs five calls and is then skipped. That gives
  // lines + 4 PrintString calls in all, with four waits of 50 between the attempts. Printing then
  // feeds instead of cutting, and no CutCheck call is made.
  w.script("PrintString", {80, 80, 80, 80, 80});  // the first line, five times
  ClearJournal();
  Find<QPushButton>("btnPrintReceipt", page)->click();
  const Strings calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PrintString"), lines + 4);
  EXPECT_EQ(Slept, 4 * 50);
  EXPECT_TRUE(InOrder(Actions(), {"StringQuantity=8", "FeedDocument()", "WaitForPrinting()", "CutType=True",
                                  "ModelParamNumber=35", "ReadModelParamValue()", "Disconnect()"}));
  EXPECT_FALSE(Has(calls, "CutCheck"));
  EXPECT_TRUE(TestDialogs.texts().isEmpty());
}

TEST_F(RegistrationTest, SavesTheReportAsText) {
  auto* page = GoTo<TfmFiscalizationInfo>();
  // The name is given without an extension and ".txt" is added. The file holds the memo plus a
  // final newline.
  const QString name = Folder.path() + "/report";
  TestDialogs.saveFiles.push_back(name);
  Find<QPushButton>("btnSave", page)->click();
  QFile f(name + ".txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), Memo() + "\n");

  // A folder that cannot take it: the message names the file.
  const QString missing = Folder.path() + "/missing/report.txt";
  TestDialogs.saveFiles.push_back(missing);
  Find<QPushButton>("btnSave", page)->click();
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith(WriteFailedText(missing)))
      << TestDialogs.messages[0].text.toStdString();
}

// Every page in turn takes the same place: the window keeps its size and fits the screen.
TEST_F(WizardTest, PagesTakeTurnsWithoutGrowingTheWindow) {
  Start();
  QCoreApplication::processEvents();
  const QSize size = Main->size();
  ExpectWithinScreen();
  ForEachQuietPage([&](TParamPage*, int i) {
    EXPECT_EQ(Main->size(), size);
    ExpectWithinScreen();
    // Only the page on screen is visible.
    for (int k = 0; k < Main->Pages().Count(); ++k)
      EXPECT_EQ(Main->Pages().GetItem(k)->isVisible(), k == i) << k;
  });
}

TEST_F(WizardTest, RenderMainWindow) {
  Start();
  // QX_WIZARD_PNG=<folder> keeps pictures of the window on its pages to look at.
  const QString folder = QString::fromLocal8Bit(qgetenv("QX_WIZARD_PNG"));
  auto render = [&](const char* name) {
    // Each page's layout is settled before the grab. Every image must be at least 730 pixels wide,
    // and the images are saved only when QX_WIZARD_PNG names a folder.
    QCoreApplication::processEvents();  // the layout pass a shown page gets
    const QImage image = Main->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 730);
    if (!folder.isEmpty()) image.save(folder + "/" + name + ".png");
  };
  render("connect");
  ClickNext();
  render("porttype");
  GoTo<TfmSelectWorkType>();
  render("job");
  GoTo<TFmCheckStatusBeforeRegistration>();
  render("status");
  GoTo<TfmFiscalizationBefore>();
  render("preview");
  // FFD 4 and OFDEnabled are set before the FFD and OFD pages are rendered, so those pages show
  // their full forms.
  Controller().RegParams.FFD = 4;
  Controller().RegParams.OFDEnabled = true;
  GoTo<TfmFFD>();
  render("ffd");
  GoTo<TfmOFDParams>();
  render("ofd");
  GoTo<TfmUserParams>();
  render("user");
  GoTo<TfmINN>();
  render("inn");
  GoTo<TfmWorkMode>();
  render("workmode");
  GoTo<TfmEnterSerial>();
  render("serial");
  GoTo<TfmBeforeCloseFN>();
  render("cashier");
  GoTo<TfmKKTParamsQ7>();
  render("kktparams");
  GoTo<TfmOpenRegParamsQ7>();
  render("openreg");
  GoTo<TfmRegParamsQ7>();
  render("regq7");
  // Customer mode is switched on just before the archive closing page is rendered.
  Controller().Q7Mode = true;
  GoTo<TfmCloseFN>();
  render("closefn");
}

}  // namespace
