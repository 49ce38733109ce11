#include "fmuTabbedPage.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "untDialogs.h"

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
  auto* sheet = new QWidget;
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  Page->setParent(sheet);
  Page->setWindowFlags(Qt::Widget);
  layout->addWidget(Page);
  FSilent = true;
  FPageControl->addTab(sheet, Caption);
  FSilent = false;
  FActiveIndex = FPageControl->currentIndex();
  Page->setVisible(true);
  return sheet;
}

TPage* TfmTabbedPage::TabPage(int Index) const {
  QWidget* sheet = FPageControl->widget(Index);
  if (!sheet) return nullptr;
  // The first control of the sheet, when it is a page.
  for (QObject* o : sheet->children())
    if (auto* w = qobject_cast<QWidget*>(o)) return qobject_cast<TPage*>(w);
  return nullptr;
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
