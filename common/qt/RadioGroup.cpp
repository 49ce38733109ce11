/*
 * Keeps the captions in FItems and rebuilds one radio button per item whenever the items or the
 * column count change. The button group keeps them exclusive, with each id equal to its item's
 * index, so checkedId is ItemIndex. Clicks pass on as itemClicked, and a toggle to on as
 * itemChanged.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
  FGroup = new QButtonGroup(this);
  FLayout = new QGridLayout(this);
  connect(FGroup, &QButtonGroup::idClicked, this, &TRadioGroup::itemClicked);
  connect(FGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) emit itemChanged(id);
  });
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent) : TRadioGroup(parent) {
  setTitle(caption);
  setItems(items);
}

void TRadioGroup::setItems(const QStringList& items) {
  FItems = items;
  rebuild();
}

void TRadioGroup::setColumns(int columns) {
  FColumns = qMax(1, columns);
  rebuild();
}

void TRadioGroup::rebuild() {
  // The old selection is read before its button is deleted, and it is restored only while it still
  // indexes an item.
  const int old = ItemIndex();
  for (QAbstractButton* b : FGroup->buttons()) {
    FGroup->removeButton(b);
    delete b;
  }
  // Items fill each column from top to bottom: 5 items in 2 columns give 3 rows, so item 3 lands
  // at row 0, column 1.
  const int rows = (FItems.size() + FColumns - 1) / FColumns;
  for (int i = 0; i < FItems.size(); ++i) {
    auto* b = new QRadioButton(FItems[i], this);
    FGroup->addButton(b, i);
    FLayout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
  }
  if (old >= 0 && old < FItems.size()) setItemIndex(old);
}

int TRadioGroup::ItemIndex() const { return FGroup->checkedId(); }

void TRadioGroup::setItemIndex(int index) {
  // With no items every index becomes -1, which clears the selection.
  if (index >= FItems.size()) index = FItems.size() - 1;
  if (index < 0) {
    if (QAbstractButton* b = FGroup->checkedButton()) {
      // An exclusive group will not uncheck its checked button, so exclusivity is lifted for that
      // one call. itemChanged(-1) is sent by hand because no button toggles on.
      FGroup->setExclusive(false);
      b->setChecked(false);
      FGroup->setExclusive(true);
      emit itemChanged(-1);
    }
    return;
  }
  FGroup->button(index)->setChecked(true);
}

QRadioButton* TRadioGroup::button(int index) const { return qobject_cast<QRadioButton*>(FGroup->button(index)); }
