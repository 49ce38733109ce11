// Every page rendered in the real window, at the design size and as the window opens on a
// 1366x768 screen, its minimum size against the room the window gives it.
#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "fmuTabbedPage.h"
#include "untPageTree.h"

namespace {

constexpr QSize kDesignSize(745, 510);

// The pages whose inputs alone need more than the design size gives, so that some of their
// buttons are out of sight there until scrolled.
constexpr const char* kLargePages[] = {
    "TfmFN",          "TfmFNFiscalization", "TfmFNArchive", "TfmFNOperation",      "TfmFNCheckAttributes",
    "TfmFNOperation2", "TfmFNKTN2",         "TfmFNAgent",   "TfmReceipt",          "TfmTestMultiReceipt",
    "TfmPrintText",   "TfmPrintImage",      "Tfm2DBarcode", "TfmExtendedService", "TfmLogicDevice"};

struct TPageFit {
  QString Name;
  QSize Need;  // the page's least size without scroll bars
  QSize Room;  // its sheet's
  bool Horizontal = false;
  bool Vertical = false;
  int BarWidth = 0;          // the vertical scroll bar's
  int MemoChars = INT_MAX;   // characters that fit across its narrowest memo
  bool ColumnsAlign = true;  // its memos in "Courier New" give every glyph one width
};

// Columns line up when narrow and wide Latin and Cyrillic glyphs all advance alike; what
// the font's metadata says of its pitch does not matter.
bool GlyphsShareOneWidth(const QFont& Font) {
  const QFontMetrics metrics(Font);
  const int width = metrics.horizontalAdvance(QLatin1Char('0'));
  for (const QChar c : QStringLiteral("iIl.:W@MшЖщЫю"))
    if (metrics.horizontalAdvance(c) != width) return false;
  return true;
}

// Shows every page of the window in turn, each on its tab's scroll area.
template <class Visit> void ForEveryPage(TfmMain* Main, Visit visit) {
  for (int g = 0; g < Main->GroupCount(); ++g) {
    Main->ShowPage(Main->Group(g));
    QTabWidget* tabs = Main->Group(g)->PageControl();
    for (int t = 0; t < tabs->count(); ++t) {
      tabs->setCurrentIndex(t);
      QApplication::processEvents();
      auto* sheet = qobject_cast<QScrollArea*>(tabs->widget(t));
      visit(sheet, sheet->widget());
    }
  }
}

class PageLayoutTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    OpenAt(9);
  }

  // Shows every page in turn and notes how it fits.
  std::vector<TPageFit> RenderEveryPage() {
    std::vector<TPageFit> fits;
    ForEveryPage(Main.get(), [&](QScrollArea* sheet, QWidget* page) {
      const QSize room = sheet->maximumViewportSize();
      TPageFit fit{page->metaObject()->className(), PageNeededSize(page, room.width()), room,
                   sheet->horizontalScrollBar()->isVisible(), sheet->verticalScrollBar()->isVisible(),
                   sheet->verticalScrollBar()->sizeHint().width()};
      for (QPlainTextEdit* memo : page->findChildren<QPlainTextEdit*>()) {
        const int text = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
        fit.MemoChars = std::min(fit.MemoChars, text / QFontMetrics(memo->font()).horizontalAdvance('0'));
        if (memo->font().family() == "Courier New" && !GlyphsShareOneWidth(memo->font())) fit.ColumnsAlign = false;
      }
      fits.push_back(fit);
    });
    return fits;
  }

  // A page scrolls only where it does not fit: a page that fits shows no scroll bar, and
  // one that fits across (beside the vertical bar) shows no horizontal one.
  static void ExpectScrollOnlyWhereNeeded(const TPageFit& f) {
    const bool fitsAcross = f.Need.width() <= f.Room.width() - (f.Vertical ? f.BarWidth : 0);
    if (f.Need.width() <= f.Room.width() && f.Need.height() <= f.Room.height()) {
      EXPECT_FALSE(f.Horizontal || f.Vertical) << "scrolls although it fits";
    } else if (fitsAcross) {
      EXPECT_FALSE(f.Horizontal) << "scrolls sideways although it fits across";
    }
  }
};

// A button the user cannot see whole without scrolling: some part of it lies outside the
// view of its tab sheet, or of a scroll box inside the page.
bool OutOfSight(QPushButton* Button, QWidget* View) {
  for (QWidget* w = Button->parentWidget(); w; w = w->parentWidget()) {
    if (!w->rect().contains(QRect(Button->mapTo(w, QPoint(0, 0)), Button->size()))) return true;
    if (w == View) break;
  }
  return false;
}

// The pages of the window, each shown in turn, whose buttons lie out of sight; with the
// count of those buttons.
std::map<std::string, int> PagesHidingButtons(TfmMain* Main) {
  std::map<std::string, int> out;
  ForEveryPage(Main, [&](QScrollArea* sheet, QWidget* page) {
    int hidden = 0;
    for (QPushButton* b : page->findChildren<QPushButton*>())
      if (b->isVisibleTo(page) && OutOfSight(b, sheet->viewport())) ++hidden;
    if (hidden) out[page->metaObject()->className()] = hidden;
  });
  return out;
}

std::string Listed(const std::map<std::string, int>& Pages) {
  std::string out;
  for (const auto& [name, count] : Pages) out += " " + name + " (" + std::to_string(count) + ")";
  return out;
}

// The window as it first opens on a 1366x768 screen shows every button of every page without
// scrolling, at 9 and at 10 points.
TEST_F(PageLayoutTest, AtTheFirstStartOnA1366x768ScreenNoButtonIsOutOfSight) {
  for (int points : {9, 10}) {
    SCOPED_TRACE(std::to_string(points) + " pt");
    const QRect screen(0, 0, 1366, 768);
    OpenAt(points, screen);
    EXPECT_TRUE(screen.contains(Main->geometry()));
    const auto hidden = PagesHidingButtons(Main.get());
    EXPECT_TRUE(hidden.empty()) << "buttons out of sight on" << Listed(hidden);
  }
}

// At the design size the window is too small for the largest pages; only those hide buttons
// there, and every other page shows all of its own.
TEST_F(PageLayoutTest, AtTheDesignSizeOnlyTheLargestPagesHideButtons) {
  Main->resize(kDesignSize);
  QApplication::processEvents();
  const auto hidden = PagesHidingButtons(Main.get());
  std::map<std::string, int> others = hidden;
  for (const char* large : kLargePages) others.erase(large);
  EXPECT_TRUE(others.empty()) << "buttons out of sight on" << Listed(others);
}

TEST_F(PageLayoutTest, OnA1366x768ScreenEveryPageFitsAcrossAndTheRegistrationPageWhole) {
  const QRect screen(0, 0, 1366, 768);
  Main->FitToPages(screen);
  QApplication::processEvents();
  EXPECT_TRUE(screen.contains(Main->geometry()));
  EXPECT_GE(Main->width(), kDesignSize.width());
  EXPECT_GE(Main->height(), kDesignSize.height());
  EXPECT_EQ(Find<QListWidget>(Main.get(), "ListBox")->width(), 165);
  int pages = 0;
  for (const TPageFit& f : RenderEveryPage()) {
    SCOPED_TRACE(f.Name.toStdString() + " needs " + std::to_string(f.Need.width()) + "x" +
                 std::to_string(f.Need.height()) + ", room " + std::to_string(f.Room.width()) + "x" +
                 std::to_string(f.Room.height()));
    ++pages;
    EXPECT_LE(f.Need.width(), f.Room.width()) << "its buttons would hide behind a horizontal scroll bar";
    ExpectScrollOnlyWhereNeeded(f);
    if (f.Name == "TfmFNFiscalization") {
      EXPECT_LE(f.Need.height(), f.Room.height());
    }
    EXPECT_GE(f.MemoChars, 40);
    EXPECT_TRUE(f.ColumnsAlign);
  }
  EXPECT_GT(pages, 40);
}

TEST_F(PageLayoutTest, AtTheDesignSizePagesScrollOnlyWhereTheyDoNotFit) {
  Main->resize(kDesignSize);
  QApplication::processEvents();
  for (const TPageFit& f : RenderEveryPage()) {
    SCOPED_TRACE(f.Name.toStdString());
    ExpectScrollOnlyWhereNeeded(f);
    // A narrow window scrolls the page rather than squeezing its memos.
    EXPECT_GE(f.MemoChars, 40);
  }
  // A screen with room for little more than the design size: the window opens at the most
  // the screen gives, never below the design size.
  Main->FitToPages(QRect(0, 0, 800, 600));
  EXPECT_EQ(Main->size(), QSize(784, 560));
}

// Each page in a window that gives it just the room it needs shows whole, without a scroll
// bar: at its minimum width, and in a wide window whose height is just what the page takes at
// that width (a word-wrapped note must not make a page ask for its preferred height).
TEST_F(PageLayoutTest, APageInJustTheRoomItNeedsDoesNotScroll) {
  for (int g = 0; g < Main->GroupCount(); ++g) {
    Main->ShowPage(Main->Group(g));
    QTabWidget* tabs = Main->Group(g)->PageControl();
    for (int t = 0; t < tabs->count(); ++t) {
      tabs->setCurrentIndex(t);
      auto* sheet = qobject_cast<QScrollArea*>(tabs->widget(t));
      QWidget* page = sheet->widget();
      SCOPED_TRACE(page->metaObject()->className());
      for (int wide : {0, 1}) {
        Main->resize(1600, 1000);
        QApplication::processEvents();
        const QSize need =
            PageNeededSize(page, wide ? sheet->maximumViewportSize().width() : page->minimumSizeHint().width());
        const QSize target = wide ? QSize(sheet->maximumViewportSize().width(), need.height()) : need;
        Main->resize(Main->size() - sheet->maximumViewportSize() + target);
        QApplication::processEvents();
        // Just that room, unless the window's own controls keep it larger.
        const QSize room = sheet->maximumViewportSize();
        ASSERT_TRUE(room.width() >= target.width() && room.height() >= target.height());
        EXPECT_FALSE(sheet->horizontalScrollBar()->isVisible() || sheet->verticalScrollBar()->isVisible())
            << (wide ? "wide" : "narrow") << " room " << room.width() << "x" << room.height();
      }
    }
  }
}

TEST_F(PageLayoutTest, TheFirstStartOpensLargeEnoughForThePagesAndALaterStartAsLeft) {
  const QRect area = Main->screen()->availableGeometry();
  const QSize expected = Main->PagesFitSize().expandedTo(kDesignSize).boundedTo(area.size() - QSize(16, 40));
  EXPECT_EQ(Main->size(), expected);
  EXPECT_GT(Main->width(), kDesignSize.width());
  Main->resize(760, 520);
  Main.reset();
  Main = std::make_unique<TfmMain>(BriskoPageTree());
  Main->show();
  QApplication::processEvents();
  EXPECT_EQ(Main->size(), QSize(760, 520));
}

}  // namespace
