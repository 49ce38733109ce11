#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "Emulator.h"
#include "TestDialogs.h"
#include "fmuTabbedPage.h"

namespace {

std::vector<std::string> calls;

class TfmTabProbe : public TPage {
 public:
  TfmTabProbe(const char* name) { setObjectName(name); }
  void UpdatePage() override { calls.push_back(objectName().toStdString() + ".UpdatePage"); }
  void UpdateObject() override { calls.push_back(objectName().toStdString() + ".UpdateObject"); }
};

class TabbedPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zentor::World::instance().reset();
    calls.clear();
    group.AddPage(new TfmTabProbe("A"), "A");
    group.AddPage(new TfmTabProbe("B"), "B");
    group.AddPage(new TfmTabProbe("C"), "C");
    calls.clear();
  }
  TTestDialogs dialogs;
  TfmTabbedPage group;
};

TEST_F(TabbedPageTest, ForwardsToThePageOnTheActiveTab) {
  group.UpdatePage();
  group.UpdateObject();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.UpdatePage", "A.UpdateObject"}));
}

TEST_F(TabbedPageTest, UserTabChangeLeavesTheOldPageThenShowsTheNew) {
  group.PageControl()->tabBar()->setCurrentIndex(2);  // as a click on the tab does
  EXPECT_EQ(calls, (std::vector<std::string>{"A.UpdateObject", "C.UpdatePage"}));
  calls.clear();
  group.PageControl()->setCurrentIndex(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"C.UpdateObject", "B.UpdatePage"}));
}

TEST_F(TabbedPageTest, SetTabRunsNoHandlerAndIgnoresIndexesOutOfRange) {
  group.SetTab(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(group.PageControl()->currentIndex(), 2);
  group.SetTab(3);
  group.SetTab(-1);
  EXPECT_EQ(group.PageControl()->currentIndex(), 2);
  // The next user change leaves the page SetTab selected.
  group.PageControl()->setCurrentIndex(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"C.UpdateObject", "A.UpdatePage"}));
}

// A page taller than its sheet: the wheel over a list or a picker that has no focus scrolls
// the page and leaves the value; once the control has the focus the wheel changes it.
TEST(TabbedPageWheelTest, TheWheelChangesAListOrPickerOnlyOnceItHasTheFocus) {
  zentor::World::instance().reset();
  TfmTabbedPage group;
  auto* page = new TfmTabProbe("Tall");
  auto* layout = new QVBoxLayout(page);
  auto* combo = new QComboBox;
  combo->addItems({"ОСН", "УСНД", "УСНДМР", "ЕСХН"});
  auto* spin = new QSpinBox;
  spin->setValue(50);
  auto* edit = new QLineEdit;
  layout->addSpacing(150);
  layout->addWidget(combo);
  layout->addWidget(spin);
  layout->addWidget(edit);
  layout->addSpacing(800);
  auto* sheet = qobject_cast<QScrollArea*>(group.AddPage(page, "Tall"));
  group.resize(400, 300);
  group.show();
  group.activateWindow();
  QApplication::processEvents();
  QScrollBar* bar = sheet->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());

  // A wheel notch down over the middle of the control, delivered as the window system's are
  // (spontaneous: only those travel on to the parents when a widget ignores them).
  auto wheel = [&](QWidget* w) {
    const QPoint at = w->mapTo(&group, QPoint(w->width() / 2, w->height() / 2));
    QWidget* under = group.childAt(at);
    ASSERT_TRUE(under == w || w->isAncestorOf(under));
    const QPointF local = under->mapFrom(&group, QPointF(at));
    QWheelEvent down(local, under->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&down);
    qApp->notify(under, &down);  // sendEvent would clear the flag
  };
  for (QWidget* control : std::initializer_list<QWidget*>{combo, spin}) {
    const int before = bar->value();
    wheel(control);
    EXPECT_GT(bar->value(), before) << control->metaObject()->className();
    EXPECT_FALSE(control->hasFocus());
  }
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(spin->value(), 50);

  for (QWidget* control : std::initializer_list<QWidget*>{combo, spin}) {
    control->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(control->hasFocus());
    const int before = bar->value();
    wheel(control);
    EXPECT_EQ(bar->value(), before) << control->metaObject()->className();
  }
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(spin->value(), 49);
  // Tab still reaches them.
  EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus);
}

}  // namespace
