#include "fmuTabbedPage.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "untDialogs.h"
#include "untPageControls.h"

namespace {

// A tab's sheet: the page fills it and scrolls only when the sheet is smaller than the
// page's minimum size. QScrollArea's own resizing takes the preferred size of a page whose
// height depends on its width (a word-wrapped note) as its minimum, and so scrolls pages
// that fit.
class TPageSheet : public QScrollArea {
 public:
  TPageSheet() {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
  }
  // What the page needs at the least: for a page whose height depends on its width, the
  // height at Width (its minimum width when Width is 0).
  static QSize NeededSize(const QWidget* Page, int Width = 0) {
    QSize need = Page->minimumSizeHint().expandedTo(Page->minimumSize());
    if (Page->hasHeightForWidth()) need.setHeight(qMax(need.height(), Page->heightForWidth(qMax(Width, need.width()))));
    return need;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    Fit();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) Fit();
    return QScrollArea::eventFilter(watched, event);
  }

 private:
  void Fit() {
    QWidget* page = widget();
    if (!page) return;
    const QSize room = maximumViewportSize();
    int width = qMax(room.width(), NeededSize(page).width());
    int height = qMax(room.height(), NeededSize(page, width).height());
    if (height > room.height() && width == room.width()) {
      // The vertical scroll bar takes its width from the page.
      width = qMax(room.width() - verticalScrollBar()->sizeHint().width(), NeededSize(page).width());
      height = qMax(room.height(), NeededSize(page, width).height());
    }
    page->resize(width, height);
  }
};

}  // namespace

QSize PageNeededSize(const QWidget* Page, int Width) { return TPageSheet::NeededSize(Page, Width); }

TfmTabbedPage::TfmTabbedPage(QWidget* parent) : TPage(parent) {
  setObjectName("fmTabbedPage");
  FPageControl = new QTabWidget(this);
  FPageControl->setObjectName("PageControl");
  // Qt has no multi-line tab rows: many tabs scroll instead.
  FPageControl->setUsesScrollButtons(true);
  FPageControl->tabBar()->setExpanding(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageControl);
  connect(FPageControl, &QTabWidget::currentChanged, this, &TfmTabbedPage::PageControlChange);
}

QWidget* TfmTabbedPage::AddPage(TPage* Page, const QString& Caption) {
  // The sheet scrolls a page taller or wider than the window instead of growing it.
  auto* sheet = new TPageSheet;
  Page->setWindowFlags(Qt::Widget);
  FitPageControls(Page);
  sheet->setWidget(Page);
  Page->installEventFilter(sheet);
  FSilent = true;
  FPageControl->addTab(sheet, Caption);
  FSilent = false;
  FActiveIndex = FPageControl->currentIndex();
  Page->setVisible(true);
  return sheet;
}

TPage* TfmTabbedPage::TabPage(int Index) const {
  auto* sheet = qobject_cast<QScrollArea*>(FPageControl->widget(Index));
  return sheet ? qobject_cast<TPage*>(sheet->widget()) : nullptr;
}

void TfmTabbedPage::UpdatePage() {
  if (TPage* p = TabPage(FPageControl->currentIndex())) p->UpdatePage();
}

void TfmTabbedPage::UpdateObject() {
  if (TPage* p = TabPage(FPageControl->currentIndex())) p->UpdateObject();
}

void TfmTabbedPage::SetTab(int Index) {
  if (Index < 0 || Index >= FPageControl->count()) return;
  FSilent = true;
  FPageControl->setCurrentIndex(Index);
  FSilent = false;
  FActiveIndex = Index;
}

void TfmTabbedPage::PageControlChange(int Index) {
  const int old = FActiveIndex;
  FActiveIndex = Index;
  if (FSilent) return;
  // Qt reports the change once it happened: leave the old tab's page first.
  Guarded([&] {
    if (TPage* p = TabPage(old)) p->UpdateObject();
  }, this);
  Guarded([&] { UpdatePage(); }, this);
}
