/*
 * Builds the page for one bit mask kept in a register table field. A read-only edit shows the
 * value and two buttons read and write it. Each check box below is tied to one bit of that value
 * through TMaskPage.
 */
#include "fmuMinimizeEF.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "untPageControls.h"

TfmMinimizeEF::TfmMinimizeEF(QWidget* parent)
    : TMaskPage(parent, "fmMinimizeEF", "Минимизация ЭФ", 17, 1, 28) {
  edtValue = ReadOnlyEdit("edtValue");

  // Each entry pairs a bit number with its caption. Bits 6 to 9 get no box, so the list does not
  // follow the boxes' positions bit for bit.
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
  top->addWidget(edtValue);
  top->addWidget(ActionButton("btnReadValue", "Прочитать", "ReadTable", &TfmMinimizeEF::btnReadValueClick));
  top->addWidget(ActionButton("btnWriteValue", "Записать", "WriteTable", &TfmMinimizeEF::btnWriteValueClick));
  // The buttons follow the value, not the long captions of the bits below.
  top->addStretch(1);
  layout->addLayout(top);
  for (const auto& b : boxes) {
    // The object name comes from the bit number, not the list position: bit 12 gives "chkBit12".
    layout->addWidget(BitBox(QString("chkBit%1").arg(b.bit).toLatin1().constData(), b.caption, b.bit));
  }
  layout->addStretch(1);
}
