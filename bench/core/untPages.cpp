#include "untPages.h"

#include <QAbstractButton>
#include <algorithm>

#include "SysUtils.h"
#include "untDialogs.h"

void TPageNotifier::DoChange(TChangeType ChangeType) {
  if (OnChange) OnChange(this, ChangeType);
}

TPageNotifier& PageNotifier() {
  static TPageNotifier notifier;
  return notifier;
}

TPage::TPage(QWidget* parent) : QWidget(parent), TBaseForm(this) {}

TPage::~TPage() { SetOwner(nullptr); }

void TPage::EnableButtons(bool Value) {
  PageNotifier().DoChange(Value ? ctStop : ctStart);
  for (QPushButton* b : Buttons()) {
    if (!Value) {
      if (b->hasFocus()) FButton = b;
      b->setEnabled(false);
    } else {
      b->setEnabled(true);
      // A worker may end while another page is shown: then the focus stays where it is.
      if (b == FButton && b->isVisible() && b->isEnabled()) b->setFocus();
    }
  }
}

void TPage::SetOwner(TPages* AOwner) {
  if (FOwner) FOwner->RemoveItem(this);
  if (AOwner) AOwner->InsertItem(this);
}

int TPage::Index() const { return FOwner ? FOwner->GetItemIndex(this) : -1; }

void TPage::Check(int ResultCode) {
  if (ResultCode != 0) Abort();
}

void TPage::Action(const std::function<void()>& Body) {
  std::exception_ptr error;
  try {
    EnableButtons(false);
    Body();
  } catch (...) {
    error = std::current_exception();
  }
  try {
    EnableButtons(true);
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  ShowException(error, this);
}

void TPage::ConnectAction(QAbstractButton* Button, std::function<void()> Handler) {
  connect(Button, &QAbstractButton::clicked, this, [this, Handler = std::move(Handler)] { Action(Handler); });
}

void TPage::ConnectGuarded(QAbstractButton* Button, std::function<void()> Handler) {
  connect(Button, &QAbstractButton::clicked, this, [this, Handler = std::move(Handler)] { Guarded(Handler, this); });
}

TPages::~TPages() {
  // Each page leaves the list when it is destroyed.
  while (Count() > 0) delete Items(0);
}

void TPages::InsertItem(TPage* Page) {
  if (!FList) FList = std::make_unique<std::vector<TPage*>>();
  FList->push_back(Page);
  Page->FOwner = this;
}

void TPages::RemoveItem(TPage* Page) {
  Page->FOwner = nullptr;
  if (!FList) return;
  FList->erase(std::remove(FList->begin(), FList->end(), Page), FList->end());
  if (FList->empty()) FList.reset();
}

int TPages::GetItemIndex(const TPage* Page) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i) == Page) return i;
  return -1;
}
