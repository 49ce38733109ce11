/*
 * Keeps track of which list each page belongs to, and lets the page list find pages by class or
 * tag. SetOwner moves a page between lists through AddPage and RemovePage, and those two calls set
 * FOwner. The list deletes its pages when it is destroyed. The broadcast methods call the same
 * hook on every page in list order.
 */
#include "untPages.h"

#include <QVariant>
#include <stdexcept>

#include "Translation.h"

QString Tr(const char* text) { return QString::fromStdString(Translate(text)).replace("\r\n", "\n"); }

void Fail(const char* text) { throw std::runtime_error(Tr(text).toStdString()); }

TParamPage::TParamPage(QWidget* parent) : QWidget(parent), TBaseForm(this) {}

// Takes the page out of its list, so the list never keeps a pointer to a deleted page.
TParamPage::~TParamPage() { SetOwner(nullptr); }

void TParamPage::SetOwner(TParamPages* AOwner) {
  if (FOwner) FOwner->RemovePage(this);
  if (AOwner) AOwner->AddPage(this);
}

void TParamPage::SetDefaults() {
  FShownInJob = false;
  ClearEntries();
}

int TParamPage::GetIndex() const { return FOwner ? FOwner->IndexOfPage(this) : -1; }

bool IsPageOfClass(const TParamPage* Page, const TParamPageClass& Class) {
  // inherits() checks the meta-object's class chain, so a base class name also matches its derived
  // pages.
  return Page && Page->inherits(Class.constData());
}

// Each delete runs the page's destructor, which removes the page from FList. Item 0 is therefore a
// different page on each pass, and the loop ends when the list is empty.
TParamPages::~TParamPages() {
  while (Count() > 0) delete GetItem(0);
}

void TParamPages::AddPage(TParamPage* Page) {
  FList.append(Page);
  Page->FOwner = this;
}

void TParamPages::RemovePage(TParamPage* Page) {
  Page->FOwner = nullptr;
  FList.removeOne(Page);
}

TParamPage* TParamPages::PageByClass(const TParamPageClass& Class) const {
  for (auto* page : FList)
    if (IsPageOfClass(page, Class)) return page;
  return nullptr;
}

int TParamPages::PageIndexByTag(int Tag) const {
  for (int i = 0; i < FList.size(); ++i)
    if (FList[i]->property("tag").toInt() == Tag) return i;
  return -1;
}

void TParamPages::CloseEvent() {
  for (auto* page : FList) page->CloseEvent();
}
void TParamPages::UpdatePage() {
  for (auto* page : FList) page->UpdatePage();
}
void TParamPages::SetDefaults() {
  for (auto* page : FList) page->SetDefaults();
}
void TParamPages::UpdateObject() {
  for (auto* page : FList) page->UpdateObject();
}
