// Enter and clicks around a page change: a held or doubled Enter, a double click on "Далее >"
// or a press made while a page changed acts on no page the user has not seen, and Enter on a
// focused button presses that button. The road is a re-registration without a new FN on the
// fresh emulated register, up to the preview whose "Далее >" registers.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QToolButton>

#include "WizardFixture.h"
#include "WizardJournal.h"
#include "behaviours/FiscalStorage.h"
#include "fmuSelectWorkType.h"

namespace {

using zentor::World;

class MainKeysTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Latency = World::instance().latency;
    Restart();
  }
  void TearDown() override {
    World::instance().latency = Latency;
    WizardTest::TearDown();
  }
  // The program started afresh on a fresh register, whose clock stands still unless the
  // register takes its time.
  void Restart() {
    Main.reset();
    auto& w = World::instance();
    w.reset();
    w.nowMs = [this] { return Now; };
    w.sleepMs = [this](int ms) { Now += ms; };
    Controller() = TController();
    TestDialogs.messages.clear();
    Start();
  }

  // The job page with "Перерегистрация ККТ без замены ФН" chosen.
  QListWidget* JobPage() {
    GoTo<TfmSelectWorkType>();
    auto* jobs = OnPage<QListWidget>("listBox");
    jobs->setCurrentRow(1);
    return jobs;
  }
  // From the job page to the work mode page by "Далее >", with the texts a registration by
  // the wizard would have left in the register.
  void ToWorkMode() {
    JobPage();
    const struct {
      const char* page;
      std::vector<std::pair<const char*, const char*>> texts;  // typed before its "Далее >"
    } road[] = {
        {"TFmCheckStatusBeforeReRegistration", {}},
        {"TfmSelectClientType", {}},
        {"TfmFFD", {}},
        {"TfmOFDParams",
         {{"edtOFDName", "ООО ОФД-Пример"}, {"edtOFDUrl", "example.org"}, {"edtINNOFD", "0012345673"},
          {"edtServerKM", "km.example.org"}, {"edtPortKM", "7790"}, {"edtSenderEmail", "kkt@romashka.example"}}},
        {"TfmUserParams", {{"edtUser", "ООО Ромашка"}, {"edtOperator", "Иванов И.И."}}},
        {"TfmINN", {}},
        {"TfmWorkMode", {{"edtReasonCodes", "4"}}},
    };
    for (const auto& step : road) {
      ClickNext();
      ASSERT_EQ(ShownClass().toStdString(), step.page) << TestDialogs.texts().join(" | ").toStdString();
      for (const auto& [edit, text] : step.texts) OnPage<QLineEdit>(edit)->setText(QString::fromUtf8(text));
    }
  }

  // Enter as the window system gives it, at a time on its own clock (0: none, as a test
  // builds it), pressed and let go.
  static void Enter(QWidget* To, quint64 Stamp) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    press.setTimestamp(Stamp);
    QCoreApplication::sendEvent(To, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    release.setTimestamp(Stamp + 1);
    QCoreApplication::sendEvent(To, &release);
  }
  // A left-button event in the middle of Button.
  static void Mouse(QWidget* Button, QEvent::Type Type, quint64 Stamp) {
    const QPointF at(Button->width() / 2.0, Button->height() / 2.0);
    QMouseEvent e(Type, at, Button->mapToGlobal(at), Qt::LeftButton,
                  Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    e.setTimestamp(Stamp);
    QCoreApplication::sendEvent(Button, &e);
  }
  // A click; Second makes it the second of a double click (Qt gives its press as a double click).
  static void Click(QWidget* Button, quint64 Stamp, bool Second = false) {
    Mouse(Button, Second ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, Stamp);
    Mouse(Button, QEvent::MouseButtonRelease, Stamp + 5);
  }
  static int DoubleClickMs() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

  // On the preview nothing is registered yet; what follows is compared with this.
  void AtThePreview() {
    ASSERT_EQ(ShownClass().toStdString(), "TfmFiscalizationBefore") << TestDialogs.texts().join(" | ").toStdString();
    Registrations = FN().registrations.size();
    Documents = FN().status.documentNumber;
    Tables = RegistrationTables();
    ClearJournal();
  }
  // The window shows Page (the preview still), and no FN document was made and no table
  // written.
  void NothingRegistered(const char* Page = "TfmFiscalizationBefore") {
    EXPECT_EQ(ShownClass().toStdString(), Page);
    EXPECT_EQ(FN().registrations.size(), Registrations);
    EXPECT_EQ(FN().status.documentNumber, Documents);
    EXPECT_TRUE(RegistrationTables() == Tables) << "a table was written";
    EXPECT_TRUE(TableWrites().empty());
    EXPECT_FALSE(Has(Calls(), "FNBeginRegistrationReport"));
  }
  static zentor::FiscalStorage& FN() { return Register().state<zentor::FiscalStorage>(); }

  int64_t Now = 1'000'000;
  std::function<int(zentor::CallContext&, std::string_view)> Latency;
  size_t Registrations = 0;
  int Documents = 0;
  TRegisterTables Tables;
};

// Held Enter: the window system repeats the press while the key is down, marked as a repeat,
// or (X11) as a release and a press at one time. Only the first press acts, whether the list
// or "Далее >" has the focus.
TEST_F(MainKeysTest, HeldEnterOnTheJobPageGoesOnePage) {
  for (bool x11 : {false, true}) {
    for (bool onNext : {false, true}) {
      SCOPED_TRACE(std::string(x11 ? "X11, " : "marked, ") + (onNext ? "on Далее >" : "on the list"));
      QWidget* list = JobPage();
      QWidget* to = onNext ? NextButton() : list;
      auto post = [to](QEvent::Type type, quint64 stamp, bool repeat) {
        auto* e = new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, "\r", repeat);
        e->setTimestamp(stamp);
        QCoreApplication::postEvent(to, e);
      };
      const quint64 t = x11 ? 7'000'000 + (onNext ? 100'000 : 0) : 0;
      post(QEvent::KeyPress, t, false);
      for (int i = 0; i < 30; ++i) {
        const quint64 at = x11 ? t + 660 + 40 * i : 0;  // after the repeat delay, at its rate
        if (x11) post(QEvent::KeyRelease, at, false);
        post(QEvent::KeyPress, at, !x11);
      }
      const size_t registrations = FN().registrations.size();
      QCoreApplication::processEvents();
      EXPECT_EQ(ShownClass().toStdString(), "TFmCheckStatusBeforeReRegistration");
      EXPECT_EQ(FN().registrations.size(), registrations);
    }
  }
}

// The second press of a doubled Enter or of a double click on "Далее >" on the work mode page
// does not pass the preview, nor does a second click as quick that Qt does not call a double
// click (the hand moved, or it is the third); a deliberate press later does.
TEST_F(MainKeysTest, DoubledPressOnTheWorkModePageStopsAtThePreview) {
  enum TPress { peEnterOnPage, peEnterOnNext, peDoubleClick, peQuickClicks };
  const char* const names[] = {"Enter on the page", "Enter on Далее >", "double click", "two quick clicks"};
  for (TPress press : {peEnterOnPage, peEnterOnNext, peDoubleClick, peQuickClicks}) {
    SCOPED_TRACE(names[press]);
    Restart();
    ToWorkMode();
    QWidget* page = OnPage("chkTax2");  // a box the user ticked keeps the focus
    const quint64 t = 5'000'000;
    const bool clicks = press == peDoubleClick || press == peQuickClicks;
    const quint64 second = press == peQuickClicks ? 150 : clicks ? 120 : 12;
    auto act = [&](quint64 at, bool again) {
      if (clicks) Click(NextButton(), at, again && press == peDoubleClick);
      else Enter(press == peEnterOnNext ? static_cast<QWidget*>(NextButton()) : page, at);
    };
    act(t, false);
    AtThePreview();
    act(t + second, true);
    NothingRegistered();
    // A press the user makes on the preview seen registers.
    if (clicks) Click(NextButton(), t + DoubleClickMs() + 200);
    else Enter(press == peEnterOnNext ? static_cast<QWidget*>(NextButton()) : Shown(), t + DoubleClickMs() + 200);
    EXPECT_EQ(ShownClass().toStdString(), "TfmFiscalizationInfo");
    EXPECT_EQ(FN().registrations.size(), Registrations + 1);
  }
}

// A press made while the page changed (here the register takes a second to answer the
// preview) reaches no page, though it comes later than a double click would.
TEST_F(MainKeysTest, PressMadeWhileThePageChangedIsDropped) {
  auto& w = World::instance();
  w.latency = [](zentor::CallContext&, std::string_view method) { return method == "FNGetSerial" ? 1000 : 0; };
  ToWorkMode();
  const quint64 t = 5'000'000;
  Enter(OnPage("chkTax2"), t);
  AtThePreview();
  const quint64 during = t + DoubleClickMs() + 100;
  ASSERT_LT(during, t + 1000);
  Enter(Shown(), during);
  Click(NextButton(), during + 50);
  NothingRegistered();
}

// Enter on a focused button presses that button, not "Далее >".
TEST_F(MainKeysTest, EnterOnAFocusedButtonPressesIt) {
  const struct {
    const char* button;
    const char* after;
  } cases[] = {{"btnPrev", "TfmWorkMode"}, {"btnHome", "TfmConnectDevice"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Restart();
    ToWorkMode();
    ClickNext();
    AtThePreview();
    Enter(Find(c.button), 0);
    NothingRegistered(c.after);
  }
}

}  // namespace
