/*
 * Tests the main window, TfmMain, which is built from a tree of groups whose tab pages are made by
 * factories. TfmProbe pages log the calls the window makes to them (Initialize, UpdatePage,
 * UpdateObject) into the global events list, so the tests can check their order. MainTest starts
 * the window and restarts it, freeing the driver in between; saved state goes through
 * OpenParamsKey. A restart therefore shows what survives: group, tab, inputs and geometry, but not
 * the password. Other tests cover the result panel, the caption, the password field, the driver
 * dialog, the menus and a failed driver creation.
 */
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "LangUtils.h"
#include "PageFixture.h"
#include "VersionInfo.h"
#include "fmuConnectionSettings.h"
#include "fmuTabbedPage.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"
#include "DriverTypes.h"
#include "untUtil.h"

namespace {

// Shared by every probe page. SetUp and Restart clear it, so each check sees only the calls from
// the step under test.
Strings events;

// A test page that records the framework's calls and has one input.
class TfmProbe : public TPage {
 public:
  explicit TfmProbe(QWidget* parent = nullptr) : TPage(parent) {
    edtValue = new QLineEdit(this);
    edtValue->setObjectName("edtValue");
    btnRun = new QPushButton("Run", this);
    btnRun->setObjectName("btnRun");
    // The click is connected through ConnectAction, so it runs as a page action and fills the
    // result panel.
    ConnectAction(btnRun, &TfmProbe::btnRunClick);
  }
  void Initialize() override { events.push_back(objectName().toStdString() + ".Initialize"); }
  void UpdatePage() override { events.push_back(objectName().toStdString() + ".UpdatePage"); }
  void UpdateObject() override { events.push_back(objectName().toStdString() + ".UpdateObject"); }
  void btnRunClick() {
    // The clock reads 1042 ms during the action; the test sets 1000 before the click, so the panel
    // shows 42 мс.
    zentor::World::instance().nowMs = [] { return int64_t(1042); };
    Driver().Connect();
  }
  QLineEdit* edtValue;
  QPushButton* btnRun;
};
// Each N is a separate type, so PageByClass finds each probe, and the names fmProbe1 to fmProbe4
// tell them apart in events.
template <int N>
class TfmProbeN : public TfmProbe {
 public:
  explicit TfmProbeN(QWidget* parent = nullptr) : TfmProbe(parent) { setObjectName(QString("fmProbe%1").arg(N)); }
};

// Three groups; the third has false and no pages, yet it still appears in the list as item 2.
TPageTree TestTree() {
  return {{"Первая", true, {{"A", &CreatePage<TfmProbeN<1>>}, {"B", &CreatePage<TfmProbeN<2>>}}},
          {"Вторая", true, {{"C", &CreatePage<TfmProbeN<3>>}, {"D", &CreatePage<TfmProbeN<4>>}}},
          {"Tollex", false, {}}};
}

class MainTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    events.clear();
  }
  void Start() { Main = std::make_unique<TfmMain>(TestTree()); }
  // Destroying the window saves its state. FreeDriver then drops the driver, so the new window
  // starts with a fresh one.
  void Restart() {
    Main.reset();
    FreeDriver();
    events.clear();
    Start();
  }
  QListWidget* List() { return Find<QListWidget>(Main.get(), "ListBox"); }
  TPasswordEdit* Password() { return Find<TPasswordEdit>(Main.get(), "edtPassword"); }
  void Key(QWidget* w, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers the press at once, so the field has handled the key when Key returns.
    QCoreApplication::sendEvent(w, &press);
  }
};

TEST_F(MainTest, StartUpBuildsTheTreeInitialisesEveryPageThenRestores) {
  {
    auto key = OpenParamsKey(true);
    // The path runs from the group's page through the tab control, the unnamed sheet and the page
    // to the control. The second group's page carries the suffix _1; the first group's has none
    // (see the test of unreadable values).
    key->setValue("fmMain.Splitter.pnlSite.fmTabbedPage_1.PageControl..fmProbe4.edtValue", "restored");
    key->setValue("PageIndex", 1);
    key->setValue("TabIndex", 1);
  }
  Start();
  EXPECT_EQ(events, (Strings{"fmProbe1.Initialize", "fmProbe2.Initialize", "fmProbe3.Initialize", "fmProbe4.Initialize",
                             "fmProbe4.UpdatePage"}));  // only the restored tab is shown
  ASSERT_EQ(List()->count(), 3);
  // Each group shows two leading spaces and its number, counted from 01.
  EXPECT_EQ(List()->item(0)->text(), "  01. Первая");
  EXPECT_EQ(List()->item(2)->text(), "  03. Tollex");
  EXPECT_EQ(List()->currentRow(), 1);
  EXPECT_EQ(Main->Page(), Main->Group(1));
  EXPECT_EQ(Main->Group(1)->PageControl()->currentIndex(), 1);
  EXPECT_EQ(Main->Group(1)->PageControl()->tabText(1), "D");
  // 7 is 3 groups plus 4 pages; item 1 is the first page because group 0 was created before it.
  EXPECT_EQ(Main->Pages()->Count(), 7);  // groups and pages, in creation order
  EXPECT_EQ(Main->Pages()->Items(1)->objectName(), "fmProbe1");
  EXPECT_EQ(Edit(Main.get(), "edtValue")->text(), "");
  EXPECT_EQ(Main->Pages()->PageByClass<TfmProbeN<4>>()->edtValue->text(), "restored");
  // Not taken from settings: the field shows the driver's password.
  EXPECT_EQ(Password()->text(), "30");  // the driver's own password
  EXPECT_EQ(Password()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Main->windowTitle().toStdString(),
            "Brisko " + GetFileVersionInfoStr() + " (64-bit) [Serial: COM1 Baudrate 115200]");
  EXPECT_TRUE(TestDialogs.messages.empty());
  // Restoring filled controls without writing to the driver.
  for (const auto& a : Actions()) EXPECT_EQ(a.find('='), std::string::npos) << a;
}

// A page whose lists chose nothing start at the first item on a first run; a list whose
// page chose its own default keeps it.
class TfmLists : public TPage {
 public:
  explicit TfmLists(QWidget* parent = nullptr) : TPage(parent) {
    setObjectName("fmLists");
    for (const char* name : {"cbNone", "cbOwn"}) {
      auto* combo = new QComboBox(this);
      combo->setObjectName(name);
      combo->addItems({"a", "b", "c"});
    }
    findChild<QComboBox*>("cbNone")->setCurrentIndex(-1);
    findChild<QComboBox*>("cbOwn")->setCurrentIndex(2);
  }
};

TEST_F(MainTest, FirstRunListsStartAtTheFirstItemUnlessThePageChoseOne) {
  Main = std::make_unique<TfmMain>(TPageTree{{"Test", true, {{"Lists", &CreatePage<TfmLists>}}}});
  EXPECT_EQ(Find<QComboBox>(Main.get(), "cbNone")->currentIndex(), 0);
  EXPECT_EQ(Find<QComboBox>(Main.get(), "cbOwn")->currentIndex(), 2);
}

TEST_F(MainTest, StoredIndexesOutOfRangeFallBack) {
  // An out-of-range page falls back to group 0 and keeps the stored tab, since group 0 also has
  // two tabs: {3, 1} shows (0, 1). An out-of-range tab falls back to 0: {1, 2} shows (1, 0).
  struct {
    int page, tab, shownPage, shownTab;
  } cases[] = {{12, 0, 0, 0}, {3, 1, 0, 1}, {-1, 1, 0, 1}, {1, 2, 1, 0}, {1, -1, 1, 0}};
  for (const auto& c : cases) {
    Main.reset();  // its save at exit comes before the values of this case
    // Clears what the previous case's window saved, so only this case's values count.
    ClearBriskoSettings();
    {
      auto key = OpenParamsKey(true);
      key->setValue("PageIndex", c.page);
      key->setValue("TabIndex", c.tab);
    }
    Restart();
    EXPECT_EQ(List()->currentRow(), c.shownPage) << c.page;
    EXPECT_EQ(Main->Page(), Main->Group(c.shownPage));
    EXPECT_EQ(Main->Page()->PageControl()->currentIndex(), c.shownTab) << c.tab;
  }
}

TEST_F(MainTest, WindowGroupTabAndInputsSurviveARestartButNotThePassword) {
  Start();
  List()->setCurrentRow(1);
  Main->Group(1)->PageControl()->setCurrentIndex(1);
  Main->Pages()->PageByClass<TfmProbeN<3>>()->edtValue->setText("kept");
  Main->resize(800, 600);
  Main->move(10, 20);
  Restart();
  EXPECT_EQ(Main->Page(), Main->Group(1));
  EXPECT_EQ(Main->Page()->PageControl()->currentIndex(), 1);
  EXPECT_EQ(Main->Pages()->PageByClass<TfmProbeN<3>>()->edtValue->text(), "kept");
  EXPECT_EQ(Main->size(), QSize(800, 600));
  EXPECT_EQ(Main->pos(), QPoint(10, 20));
  // No stored key holds the password, whatever its value.
  for (const QString& key : OpenParamsKey(false)->allKeys()) EXPECT_FALSE(key.contains("Password")) << key.toStdString();
}

TEST_F(MainTest, AStoredGeometryOffEveryScreenComesBackOntoOne) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // A rectangle entirely off the available area is moved onto it; one that overlaps the area is
  // kept as stored.
  struct {
    QRect stored;
    bool kept;
  } cases[] = {
      {{-5000, -4000, 700, 500}, false},                     // a screen that is gone
      {{area.right() + 100, area.top() + 10, 700, 500}, false},
      {{area.left() + 10, area.bottom() + 50, 700, 500}, false},
      {{area.left() - 200, area.top() + 10, 700, 500}, true},  // partly on the screen: left as it is
  };
  for (const auto& c : cases) {
    Main.reset();
    ClearBriskoSettings();
    {
      auto key = OpenParamsKey(true);
      key->setValue("MPLeft", c.stored.left());
      key->setValue("MPTop", c.stored.top());
      key->setValue("MPWidth", c.stored.width());
      key->setValue("MPHeigth", c.stored.height());
    }
    Restart();
    const QRect shown(Main->pos(), Main->size());
    if (c.kept) {
      EXPECT_EQ(shown, c.stored);
    } else {
      // The window is placed fully inside the available area and shrunk to fit if it is larger.
      EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y();
      EXPECT_EQ(shown.size(), c.stored.size().boundedTo(area.size()));
    }
  }
}

TEST_F(MainTest, AnUnreadableStoredValueIsSkippedAndGoodValuesSurviveTheNextSave) {
  {
    auto key = OpenParamsKey(true);
    // A list cannot be an edit's text, so it is skipped without a message.
    key->setValue("fmMain.Splitter.pnlSite.fmTabbedPage.PageControl..fmProbe1.edtValue", QStringList{"a", "b"});
    key->setValue("fmMain.Splitter.pnlSite.fmTabbedPage.PageControl..fmProbe2.edtValue", "good");
    // A width that is not a number is skipped, and PageIndex still applies.
    key->setValue("MPWidth", "wide");
    key->setValue("PageIndex", 1);
  }
  Start();
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(Main->Pages()->PageByClass<TfmProbeN<2>>()->edtValue->text(), "good");
  EXPECT_EQ(Main->Page(), Main->Group(1));
  // Destroying the window saves, and the good value must be written back rather than lost along
  // with the bad one.
  Main.reset();
  EXPECT_EQ(OpenParamsKey(false)->value("fmMain.Splitter.pnlSite.fmTabbedPage.PageControl..fmProbe2.edtValue"), "good");
}

TEST_F(MainTest, ResultPanelAfterASucceedingAndAFailingCall) {
  Start();
  auto* page = Main->Pages()->PageByClass<TfmProbeN<1>>();
  // As in btnRunClick, the clock goes from 1000 to 1042, giving 42 мс.
  zentor::World::instance().nowMs = [] { return int64_t(1000); };
  page->btnRun->click();
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
  EXPECT_EQ(PanelText("edtTime"), "42 мс");
  EXPECT_EQ(PanelText("edtOperator"), QString::number(Driver().OperatorNumber()));
  EXPECT_EQ(PanelText("edtInput"), QString::fromStdString(Driver().ECRInput()));
  EXPECT_EQ(PanelText("edtOutput"), QString::fromStdString(Driver().ECROutput()));

  zentor::World::instance().nowMs = [] { return int64_t(1000); };
  // Connect is made to fail with -1; the panel then shows the code in parentheses followed by its
  // description, and no message box opens.
  zentor::World::instance().stick("Connect", -1);
  page->btnRun->click();
  EXPECT_EQ(PanelText("edtResult"), QString::fromStdString("(-1) " + zentor::World::instance().describe(-1)));
  EXPECT_EQ(PanelText("edtTime"), "42 мс");
  EXPECT_TRUE(TestDialogs.messages.empty());
}

// An action that frees the driver object: the panel and the caption read nothing, so they
// create no new object.
TEST_F(MainTest, AFreedDriverStaysFreedAfterTheAction) {
  Start();
  auto* page = Main->Pages()->PageByClass<TfmProbeN<1>>();
  // The caption without its bracketed connection part, which is the only part that needs the
  // driver.
  const QString base = Main->windowTitle().section(" [", 0, 0);
  page->Action([] { FreeDriver(); }, TDriverUse::Free);
  EXPECT_FALSE(DriverExists());
  EXPECT_EQ(PanelText("edtResult"), "");
  EXPECT_EQ(Main->windowTitle(), base);
  // The time is still shown, as it needs no driver.
  EXPECT_FALSE(PanelText("edtTime").isEmpty());
}

TEST_F(MainTest, ThePanelIsClearedWhenAnActionStarts) {
  Start();
  auto* page = Main->Pages()->PageByClass<TfmProbeN<1>>();
  // A first click fills the panel, so an empty panel during the next action proves it was cleared
  // when the action started.
  page->btnRun->click();
  QString during;
  page->Action([&] { during = PanelText("edtResult") + PanelText("edtTime") + PanelText("edtOperator"); });
  EXPECT_EQ(during, "");
}

TEST_F(MainTest, CaptionFollowsTheConnectionType) {
  Start();
  const std::string base = "Brisko " + GetFileVersionInfoStr() + " (64-bit)";
  TDriver& d = Driver();
  d.setComNumber(3);
  d.setBaudRate(2);
  d.setComputerName("kassa");
  d.setIPAddress("10.0.0.5");
  d.setTCPPort(7778);
  // Types 1 and 2 both show the computer name with port and speed; baud rate index 2 prints as
  // 9600; type 5 adds no tail.
  struct {
    int type;
    std::string tail;
  } cases[] = {{0, " [Serial: COM3 Baudrate 9600]"},
               {1, " [DCOM:kassa COM3 Baudrate 9600]"},
               {2, " [DCOM:kassa COM3 Baudrate 9600]"},
               {6, " [TCP: 10.0.0.5: 7778]"},
               {5, ""}};
  for (const auto& c : cases) {
    d.setConnectionType(c.type);
    // The caption is rebuilt explicitly after each type change.
    Main->UpdateCaption();
    EXPECT_EQ(Main->windowTitle().toStdString(), base + c.tail) << c.type;
  }
}

TEST_F(MainTest, PasswordPasteIsCheckedFirst) {
  Start();
  ClearJournal();
  // 1025 digits fail the field check and "abc" fails the integer conversion; either way the field
  // keeps 30.
  struct {
    QString clipboard;
    QString error;
  } cases[] = {{QString(1025, '1'), "Некорректное значение в поле \"Password\""},
               {"abc", "'abc' не является допустимым целым числом"}};
  for (const auto& c : cases) {
    TestDialogs.messages.clear();
    QGuiApplication::clipboard()->setText(c.clipboard);
    Password()->PasteChecked();
    EXPECT_EQ(TestDialogs.texts(), QStringList{c.error});
    EXPECT_EQ(Password()->text(), "30");
  }
  // Neither refused paste wrote a Password= value to the driver.
  EXPECT_TRUE(Actions().empty());
  // Cleared so the paste replaces the text instead of joining the 30.
  Password()->clear();
  QGuiApplication::clipboard()->setText("1234");
  Password()->PasteChecked();
  EXPECT_EQ(Password()->text(), "1234");
  EXPECT_EQ(Actions(), (Strings{"Password=1234"}));
}

TEST_F(MainTest, PasswordTakesDigitsAndPointOnlyAndWritesEveryChange) {
  Start();
  Password()->clear();
  ClearJournal();
  // Letters and "-" are dropped, and each accepted digit writes the whole new value.
  Key(Password(), Qt::Key_5, "5");
  Key(Password(), Qt::Key_A, "a");
  Key(Password(), Qt::Key_Minus, "-");
  Key(Password(), Qt::Key_7, "7");
  EXPECT_EQ(Password()->text(), "57");
  EXPECT_EQ(Actions(), (Strings{"Password=5", "Password=57"}));
  // The period enters the field, then the text fails the integer conversion and an error message
  // is shown.
  Key(Password(), Qt::Key_Period, ".");
  EXPECT_EQ(TestDialogs.texts(), QStringList{"'57.' не является допустимым целым числом"});
  Password()->setText("99");  // programmatic: no write
  EXPECT_EQ(Actions().size(), 2u);
}

TEST_F(MainTest, PropertiesButtonOpensTheDriverDialogThenShowsThePassword) {
  // Registers the connection settings dialog so btnProperties opens it through the test dialogs.
  RegisterConnectionSettingsDialog();
  Start();
  // Drops the start-up calls so that only what follows the dialog is checked.
  events.clear();
  TestDialogs.onExec = [](QDialog* d) {
    Find<QLineEdit>(d, "edtPassword")->setText("77");
    return int(QDialog::Accepted);
  };
  Click(Main.get(), "btnProperties");
  EXPECT_EQ(TestDialogs.executed, std::vector<QString>{"fmConnectionSettings"});
  EXPECT_EQ(Password()->text(), "77");
  EXPECT_EQ(Driver().Password(), 77);
  // After OK, only the page currently shown (fmProbe1) is refreshed.
  EXPECT_EQ(events, (Strings{"fmProbe1.UpdatePage"}));
}

// The caption names the connection OK confirmed at once, whichever way the dialog opened.
TEST_F(MainTest, CaptionFollowsTheDriverDialogsOK) {
  RegisterConnectionSettingsDialog();
  Start();
  const std::string base = "Brisko " + GetFileVersionInfoStr() + " (64-bit)";
  int type = 0;
  TestDialogs.onExec = [&](QDialog* d) {
    auto* kinds = Find<QComboBox>(d, "cbConnectionType");
    // findData picks the item by its connection type, not by its position.
    kinds->setCurrentIndex(kinds->findData(type));
    return int(QDialog::Accepted);
  };
  type = 6;
  Click(Main.get(), "btnProperties");
  EXPECT_EQ(Main->windowTitle().toStdString(), base + " [TCP: 127.0.0.1: 7778]");
  type = 0;
  Main->findChild<QAction*>("miShowProperties")->trigger();
  EXPECT_EQ(Main->windowTitle().toStdString(), base + " [Serial: COM1 Baudrate 115200]");
  // Both ways of opening the dialog call the driver's ShowProperties.
  EXPECT_EQ(Calls(), (Strings{"ShowProperties", "ShowProperties"}));
}

// Once the FN's fiscal mode is closed, the driver's dialog puts a new FN in on OK.
TEST_F(MainTest, PropertiesDialogPutsANewFNInOnceTheOldOneIsClosed) {
  RegisterConnectionSettingsDialog();
  Start();
  zentor::Device& dev = zentor::World::instance().device();
  bool enabled = true;
  TestDialogs.onExec = [&](QDialog* d) {
    enabled = Find<QPushButton>(d, "btnReplaceFN")->isEnabled();
    // The button is clicked only when enabled, so the first pass leaves the FN as it was.
    if (enabled) Find<QPushButton>(d, "btnReplaceFN")->click();
    return int(QDialog::Accepted);
  };
  Click(Main.get(), "btnProperties");
  EXPECT_FALSE(enabled);  // the FN is in fiscal mode
  EXPECT_EQ(dev.state<zentor::FiscalStorage>().status.serialNumber, "9999078900001234");

  // The device mode is set first so that FNCloseFiscalMode returns 0.
  dev.state<zentor::EcrStatus>().ecrMode = 4;
  ASSERT_EQ(Driver().FNCloseFiscalMode(), 0);
  Click(Main.get(), "btnProperties");
  EXPECT_TRUE(enabled);
  // The new FN has a serial number one higher, life state 1, document numbering from 0 and no
  // documents.
  EXPECT_EQ(dev.state<zentor::FiscalStorage>().status.serialNumber, "9999078900001235");
  EXPECT_EQ(dev.state<zentor::FiscalStorage>().status.lifeState, 1);
  EXPECT_EQ(dev.state<zentor::FiscalStorage>().status.documentNumber, 0);
  EXPECT_TRUE(dev.state<zentor::FiscalStorage>().documents.empty());
}

TEST_F(MainTest, LanguageMenuWritesTheFileAndAsksForARestart) {
  Start();
  auto* miEnglish = Main->findChild<QAction*>("miEnglish");
  auto* miRussian = Main->findChild<QAction*>("miRussian");
  ASSERT_TRUE(miEnglish && miRussian);
  EXPECT_TRUE(miRussian->isChecked());
  miEnglish->trigger();
  EXPECT_TRUE(miEnglish->isChecked());
  EXPECT_FALSE(miRussian->isChecked());
  EXPECT_EQ(ReadLanguage(), "EN");
  // Exactly one message asks for a restart; the language used in this run does not change.
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(TestDialogs.messages[0].caption, "Внимание");
  EXPECT_EQ(TestDialogs.messages[0].text, "Для измения языка необходимо перезапустить приложение");
}

TEST_F(MainTest, AboutBoxGoesThroughTheDialogs) {
  Start();
  Main->findChild<QAction*>("miAbout")->trigger();
  EXPECT_EQ(TestDialogs.executed, std::vector<QString>{"fmAbout"});
}

TEST_F(MainTest, ADriverThatCannotBeCreatedIsReportedAndTheWindowStillOpens) {
  // Creation fails with this text, yet the window must still build all three groups.
  zentor::World::instance().failCreation = "Класс не зарегистрирован";
  Start();
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith("Ошибка создания объекта драйвера: "));
  EXPECT_EQ(Main->GroupCount(), 3);
  // Reset so later tests can create the driver.
  zentor::World::instance().failCreation.reset();
}

TEST_F(MainTest, GroupClickLeavesTheOldGroupAndShowsTheNew) {
  Start();
  events.clear();
  List()->setCurrentRow(1);
  // The old group's current page gets UpdateObject before the new group's current page gets
  // UpdatePage.
  EXPECT_EQ(events, (Strings{"fmProbe1.UpdateObject", "fmProbe3.UpdatePage"}));
  EXPECT_TRUE(Main->Group(1)->isVisibleTo(Main.get()));
  EXPECT_FALSE(Main->Group(0)->isVisibleTo(Main.get()));
}

}  // namespace
