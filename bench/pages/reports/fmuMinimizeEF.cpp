#include "fmuMinimizeEF.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

constexpr int kTable = 17, kRow = 1, kField = 28;

int BitOf(const QCheckBox* Box) { return Box->property("tag").toInt(); }

}  // namespace

TfmMinimizeEF::TfmMinimizeEF(QWidget* parent) : TPage(parent, "fmMinimizeEF", "Минимизация ЭФ") {
  edtValue = ReadOnlyEdit("edtValue");

  const struct {
    int bit;
    const char* caption;
  } boxes[] = {
      {0, "Не формировать тег 1048  \"Наименование пользователя\""},
      {1, "Не формировать тег 1018 \"ИНН пользователя\""},
      {2, "Не формировать тег 1009 \"Адрес расчетов\""},
      {3, "Не формировать тег 1187 \"Место расчетов\""},
      {4, "Не формировать тег 1200 \"Сумма НДС за предмет расчета\""},
      {5, "Не формировать автоматически тег 1212 \"Признак предмета расчета\" (только для ФФД 1.05)"},
      {10, "Не формировать тег 1199 \"Ставка НДС\""},
      {11, "Не формировать тег 1060 \"Адрес сайта ФНС\""},
      {12, "Формировать тег 1200 \"Сумма НДС за предмет расчета\""},
  };
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(Caption("Значение Т17 П28:", edtValue));
  top->addWidget(edtValue, 1);
  top->addWidget(ActionButton("btnReadValue", "Прочитать", "ReadTable", &TfmMinimizeEF::btnReadValueClick));
  top->addWidget(ActionButton("btnWriteValue", "Записать", "WriteTable", &TfmMinimizeEF::btnWriteValueClick));
  layout->addLayout(top);
  for (const auto& b : boxes) {
    auto* box = PageCheckBox(QString("chkBit%1").arg(b.bit).toLatin1().constData(), b.caption, nullptr, false);
    box->setProperty("tag", b.bit);
    FBoxBits |= uint32_t{1} << b.bit;
    // clicked comes from the user only, so SetValue's own changes never recompute the value.
    connect(box, &QCheckBox::clicked, this, [this] { edtValue->setText(QString::number(GetValue())); });
    layout->addWidget(box);
  }
  layout->addStretch(1);
}

uint32_t TfmMinimizeEF::GetValue() const {
  uint32_t value = FOtherBits;
  for (const QCheckBox* box : findChildren<QCheckBox*>())
    if (box->isChecked()) value |= uint32_t{1} << BitOf(box);
  return value;
}

void TfmMinimizeEF::SetValue(uint32_t Value) {
  FOtherBits = Value & ~FBoxBits;
  edtValue->setText(QString::number(Value));
  for (QCheckBox* box : findChildren<QCheckBox*>()) box->setChecked((Value >> BitOf(box)) & 1);
}

void TfmMinimizeEF::btnReadValueClick() { SetValue(static_cast<uint32_t>(Driver().ReadTableInt(kTable, kRow, kField))); }

// Bits no box shows go back as they were read: a write never clears what the operator
// could not see.
void TfmMinimizeEF::btnWriteValueClick() {
  Driver().WriteTableInt(kTable, kRow, kField, static_cast<int>(GetValue()));
}
