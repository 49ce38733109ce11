/*
 * A bit-mask page over one device table field. Each box stores its bit number in the "tag"
 * property. GetValue ORs the checked boxes into the bits that no box shows, and SetValue splits a
 * value into those two parts. Reading passes the field's value to SetValue; writing stores the
 * result of GetValue.
 */
#include "untMaskPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "untDriver.h"
#include "untPageControls.h"

namespace {

int BitOf(const QCheckBox* Box) { return Box->property("tag").toInt(); }

}  // namespace

TMaskPage::TMaskPage(QWidget* parent, const char* Name, const char* Title, int Table, int Row, int Field)
    : TPage(parent, Name, Title), FTable(Table), FRow(Row), FField(Field) {}

QCheckBox* TMaskPage::BitBox(const char* Name, const char* Caption, int Bit) {
  auto* box = PageCheckBox(Name, Caption, nullptr, false);
  box->setProperty("tag", Bit);
  // Bit must be between 0 and 31, because shifting a 32-bit value by 32 or more is undefined.
  FBoxBits |= uint32_t{1} << Bit;
  // clicked comes from the user only, so SetValue's own changes never recompute the value.
  connect(box, &QCheckBox::clicked, this, [this] { edtValue->setText(QString::number(GetValue())); });
  return box;
}

uint32_t TMaskPage::GetValue() const {
  uint32_t value = FOtherBits;
  for (const QCheckBox* box : findChildren<QCheckBox*>())
    if (box->isChecked()) value |= uint32_t{1} << BitOf(box);
  return value;
}

void TMaskPage::SetValue(uint32_t Value) {
  // With Value 0b1011 and boxes for bits 0 and 1, FOtherBits becomes 0b1000.
  FOtherBits = Value & ~FBoxBits;
  edtValue->setText(QString::number(Value));
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    // Blocks the box's signals while its state is set from Value.
    const QSignalBlocker blocker(box);
    box->setChecked((Value >> BitOf(box)) & 1);
  }
}

void TMaskPage::btnReadValueClick() { SetValue(static_cast<uint32_t>(Driver().ReadTableInt(FTable, FRow, FField))); }

void TMaskPage::btnWriteValueClick() { Driver().WriteTableInt(FTable, FRow, FField, static_cast<int>(GetValue())); }
