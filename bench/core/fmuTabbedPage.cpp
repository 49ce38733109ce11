#include "fmuTabbedPage.h"

#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "untDialogs.h"
#include "untPageControls.h"

QSize PageNeededSize(const QWidget* Page, int Width) {
  QSize need = Page->minimumSizeHint().expandedTo(Page->minimumSize());
  if (!Page->hasHeightForWidth()) return need;
  // Asked for no width, a page whose blocks stand side by side when there is room asks for
  // that room: a window sized to it shows the page whole where the screen allows.
  if (Width <= 0) need.setWidth(qMax(need.width(), Page->sizeHint().width()));
  need.setHeight(qMax(need.height(), Page->heightForWidth(qMax(Width, need.width()))));
  return need;
}

TfmTabbedPage::TfmTabbedPage(QWidget* parent) : TPage(parent) {
  setObjectName("fmTabbedPage");
  FPageControl = new QTabWidget(this);
  FPageControl->setObjectName("PageControl");
  // Qt has no multi-line tab rows. A bar too narrow for its tabs shortens their captions,
  // so every tab stays in sight; it scrolls only when even the shortened ones do not fit.
  FPageControl->setUsesScrollButtons(true);
  FPageControl->setElideMode(Qt::ElideRight);
  FPageControl->tabBar()->setExpanding(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageControl);
  connect(FPageControl, &QTabWidget::currentChanged, this, &TfmTabbedPage::PageControlChange);
}

QWidget* TfmTabbedPage::AddPage(TPage* Page, const QString& Caption) {
  // The sheet scrolls a page taller or wider than the window instead of growing it.
  auto* sheet = new QScrollArea;
  sheet->setFrameShape(QFrame::NoFrame);
  sheet->setWidgetResizable(true);
  Page->setWindowFlags(Qt::Widget);
  FitPageControls(Page);
  sheet->setWidget(Page);
  FSilent = true;
  const int index = FPageControl->addTab(sheet, Caption);
  FPageControl->setTabToolTip(index, Caption);  // the whole caption where the bar shortens it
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
