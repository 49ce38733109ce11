// Fenmar on a small screen (800 by 600): the window fits the free area in both directions on
// every page, its buttons stay in it, and a page needing more room scrolls, never squeezed.
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "WizardFixture.h"

namespace {

TEST_F(WizardTest, SmallScreenFitsEveryPage) {
  Start(true);  // customer mode: its pages too
  auto* area = Find<QScrollArea>("sbxSite");
  // 800 by 600, and smaller still, where some pages must scroll.
  for (const QRect free : {QRect(0, 0, 800, 600), QRect(0, 0, 640, 480)}) {
    SCOPED_TRACE(free.width());
    Main->FitTo(free);
    QCoreApplication::processEvents();
    const QSize size = Main->size();
    int scrolled = 0;
    ForEachQuietPage([&](TParamPage* page, int) {
      ExpectWithin(free);
      EXPECT_EQ(Main->size(), size);
      // The navigation stays in the window.
      for (const char* button : {"btnHome", "btnPrev", "btnNext", "btnMenu"}) {
        const QWidget* b = Find(button);
        EXPECT_TRUE(Main->rect().contains(QRect(b->mapTo(Main.get(), QPoint(0, 0)), b->size()))) << button;
      }
      // The page has at least the room it needs (wrapped text taller at that width); what
      // the window cannot show scrolls.
      const QSize view = area->viewport()->size();
      QSize need = page->minimumSizeHint();
      need.setHeight(std::max(need.height(), page->heightForWidth(page->width())));
      EXPECT_GE(page->width(), need.width());
      EXPECT_GE(page->height(), need.height());
      const bool wide = area->horizontalScrollBar()->maximum() > 0, tall = area->verticalScrollBar()->maximum() > 0;
      EXPECT_EQ(wide, need.width() > view.width());
      EXPECT_EQ(tall, need.height() > view.height());
      scrolled += wide || tall;
    });
    if (free.width() < 800) {
      EXPECT_GT(scrolled, 0);
    }
  }
}

// A screen with room for every page (a laptop's 1366 by 768 has) shows them without
// scrolling, the window as large as the largest page; the work mode page in its
// re-registration form, with the reason controls, among them.
TEST_F(WizardTest, LargeScreenNeedsNoScrolling) {
  for (const QRect free : {QRect(0, 0, 1920, 1080), QRect(0, 0, 1366, 768)}) {
    SCOPED_TRACE(free.width());
    // Fitted as the program fits it: before any page, or its title, is on screen. The
    // title's font a little larger, as a machine's fonts may be: a line of it is taller
    // than the empty title.
    Start(true, [&] {
      auto* title = Find<QLabel>("pnlTop");
      QFont font = title->font();
      font.setPixelSize(18);
      title->setFont(font);
      Main->FitTo(free);
    });
    auto& P = Controller().RegParams;
    P.FirstTime = false;
    P.NewFN = false;
    P.FFD = 4;
    QCoreApplication::processEvents();
    auto* area = Find<QScrollArea>("sbxSite");
    ForEachQuietPage([&](TParamPage*, int) {
      EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
      EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    });
  }
}

}  // namespace
