// The first start sizes the window to the tab bars as well as to the pages: every tab of
// every group in sight, without the bar's scroll arrows, within the screen's area.
#include <QApplication>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "fmuTabbedPage.h"
#include "untPageTree.h"
#include "untPages.h"

namespace {

struct TTabBarFit {
  std::string Arrows;     // the groups whose bar hides tabs behind its scroll arrows
  std::string Shortened;  // the groups whose bar shortens captions, with the pixels it lacks
};

TTabBarFit TabBarFit(TfmMain* Main) {
  TTabBarFit fit;
  for (int g = 0; g < Main->GroupCount(); ++g) {
    Main->ShowPage(Main->Group(g));
    QApplication::processEvents();
    QTabBar* bar = Main->Group(g)->PageControl()->tabBar();
    const std::string name = " \"" + Main->findChild<QListWidget*>("ListBox")->item(g)->text().toStdString() + "\"";
    for (QToolButton* b : bar->findChildren<QToolButton*>())
      if (b->isVisible()) {
        fit.Arrows += name;
        break;
      }
    const int lacking = bar->sizeHint().width() - bar->width();
    if (lacking > 0) fit.Shortened += name + " (" + std::to_string(lacking) + " px)";
  }
  return fit;
}

using TabBarsTest = WindowTest;

// On a 1366x768 screen the window opens wide enough for every tab bar at 9 points. At 10
// the widest bar cannot fit within the screen: its captions shorten, no tab goes out of sight.
TEST_F(TabBarsTest, AtTheFirstStartOnA1366x768ScreenEveryTabIsInSight) {
  const QRect screen(0, 0, 1366, 768);
  for (int points : {9, 10}) {
    SCOPED_TRACE(std::to_string(points) + " pt");
    OpenAt(points, screen);
    EXPECT_TRUE(screen.contains(Main->geometry()));
    const TTabBarFit fit = TabBarFit(Main.get());
    EXPECT_TRUE(fit.Arrows.empty()) << "tabs behind arrows in" << fit.Arrows;
    if (points == 9) {
      EXPECT_TRUE(fit.Shortened.empty()) << "captions shortened in" << fit.Shortened;
    }
  }
}

// A page that needs little room.
class TSmallPage : public TPage {
 public:
  explicit TSmallPage(QWidget* parent) : TPage(parent) {}
};

// A group whose tab bar is far wider than its pages: the window opens as wide as the bar,
// where the screen allows; a smaller screen bounds it, and the bar then shortens captions.
TEST_F(TabBarsTest, TheWindowOpensAsWideAsTheWidestTabBar) {
  std::vector<TPageTreeItem> tabs;
  for (const char* caption : {"Первая вкладка с длинным названием", "Вторая вкладка с длинным названием",
                              "Третья вкладка с длинным названием", "Четвёртая вкладка с длинным названием",
                              "Пятая вкладка с длинным названием"})
    tabs.push_back({caption, &CreatePage<TSmallPage>});
  Main = std::make_unique<TfmMain>(TPageTree{{"Одна", true, {{"Страница", &CreatePage<TSmallPage>}}},
                                             {"Много вкладок", true, tabs}});
  Main->show();
  QApplication::processEvents();
  const int barNeed = Main->Group(1)->PageControl()->tabBar()->sizeHint().width();
  ASSERT_GT(barNeed, 900);  // wider than the window the pages would ask for

  Main->FitToPages(QRect(0, 0, 2560, 1440));
  QApplication::processEvents();
  TTabBarFit fit = TabBarFit(Main.get());
  EXPECT_TRUE(fit.Arrows.empty() && fit.Shortened.empty()) << fit.Arrows << fit.Shortened;

  const QRect small(0, 0, 800, 600);
  Main->FitToPages(small);
  QApplication::processEvents();
  EXPECT_TRUE(small.contains(Main->geometry()));
  fit = TabBarFit(Main.get());
  EXPECT_TRUE(fit.Arrows.empty()) << fit.Arrows;
  EXPECT_FALSE(fit.Shortened.empty());
  EXPECT_EQ(Main->Group(1)->PageControl()->tabToolTip(3), "Четвёртая вкладка с длинным названием");
}

}  // namespace
