// A run that the operator can stop, started from the keyboard, is stopped from the
// keyboard: "Прервать" takes the focus as the run starts and keeps it while the run lets
// the window work (Tab does not move it), so Space stops the run; at its end the focus goes
// back to the button that started it.
#include <QApplication>
#include <QKeyEvent>
#include <QSpinBox>
#include <algorithm>
#include <functional>

#include "../pages/receipts/ClickLater.h"
#include "PageFixture.h"
#include "fmuConnectionTest.h"
#include "fmuPrintTest.h"
#include "fmuTest.h"
#include "fmuTestReceipt.h"

using namespace zentor;

namespace {

// A key pressed and released on the control that has the focus, as the window system
// delivers it: posted, so it arrives only where the window works.
void PostFocusKey(int Key) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    QCoreApplication::postEvent(focus, new QKeyEvent(type, Key, Qt::NoModifier, Key == Qt::Key_Space ? " " : ""));
}

class KeyboardStopTest;

struct TKeyCase {
  const char* Name;
  std::function<QWidget*(KeyboardStopTest&)> Make;  // the page, on a main window
  const char* Start;
  const char* Stop;
  // The run lets the window work on the window's thread, so only "Прервать" takes input
  // (a worker's run leaves the window whole: there Tab moves the focus as usual).
  bool Gated;
  const char* Call;  // a call of the run: it runs once the journal has one
  // Whether the run ended early, by the stop.
  std::function<bool()> Stopped;
};

long CallsOf(const char* Call) { return std::ranges::count(World::instance().journal().calls(), Call); }

class KeyboardStopTest : public PageTest, public ::testing::WithParamInterface<TKeyCase> {
 public:
  template <class T>
  T* OnMain() {
    return MakePageOnMain<T>();
  }
};

TEST_P(KeyboardStopTest, SpaceStartsAndSpaceStops) {
  const TKeyCase& c = GetParam();
  QWidget* page = c.Make(*this);
  Main->show();
  Main->activateWindow();
  QApplication::processEvents();
  auto* start = Find<QPushButton>(page, c.Start);
  auto* stop = Find<QPushButton>(page, c.Stop);
  start->setFocus();
  ASSERT_TRUE(start->hasFocus());

  QWidget* focusAtStop = nullptr;
  QWidget* focusAfterTab = nullptr;
  DoWhen(
      page, [&c] { return CallsOf(c.Call) > 0; },
      [&] {
        focusAtStop = QApplication::focusWidget();
        if (c.Gated) PostFocusKey(Qt::Key_Tab);
        // The next pass: Space on whatever has the focus then.
        DoWhen(
            page, [] { return true; },
            [&] {
              focusAfterTab = QApplication::focusWidget();
              PostFocusKey(Qt::Key_Space);
            });
      });
  PostFocusKey(Qt::Key_Space);
  ASSERT_TRUE(WaitFor([&] { return focusAfterTab && start->isEnabled() && !stop->isEnabled(); }));
  EXPECT_EQ(focusAtStop, stop);
  EXPECT_EQ(focusAfterTab, stop);
  EXPECT_TRUE(c.Stopped());
  EXPECT_TRUE(start->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

const TKeyCase kKeyCases[] = {
    {"TestReceipt",
     [](KeyboardStopTest& t) {
       auto* page = t.OnMain<TfmTestReceipt>();
       page->findChild<QSpinBox*>("seSaleCount")->setValue(20);
       page->findChild<QSpinBox*>("seLineCount")->setValue(200);
       return page;
     },
     "btnTestReceipt", "btnStop", true, "Sale", [] { return CallsOf("CloseCheck") == 0; }},
    {"PrintTestSpeed",
     [](KeyboardStopTest& t) {
       auto* page = t.OnMain<TfmPrintTest>();
       page->findChild<QSpinBox*>("sePrintCount")->setValue(5000);
       return page;
     },
     "btnStartSpeedPrintTest", "btnStopSpeedPrintTest", true, "PrintString",
     [] { return CallsOf("PrintString") < 5000; }},
    // Endless runs: they end only by the stop.
    {"PrintTestLock", [](KeyboardStopTest& t) { return t.OnMain<TfmPrintTest>(); },
     "btnStartPrintWithLock", "btnStopPrintWithLock", true, "PrintString", [] { return true; }},
    {"StressTest",
     [](KeyboardStopTest& t) {
       auto* page = t.OnMain<TfmTest>();
       page->findChild<QLineEdit*>("edtCount")->setText("0");
       return page;
     },
     "btnStart", "btnStop", false, "CancelCheck", [] { return true; }},
    {"ConnectionTest", [](KeyboardStopTest& t) { return t.OnMain<TfmConnectionTest>(); },
     "btnStart", "btnStop", false, "GetDeviceMetrics", [] { return true; }},
};

INSTANTIATE_TEST_SUITE_P(Pages, KeyboardStopTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<TKeyCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
