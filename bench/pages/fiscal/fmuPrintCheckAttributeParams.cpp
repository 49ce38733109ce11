#include "fmuPrintCheckAttributeParams.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

constexpr int kTable = 17, kRow = 1, kField = 12;

int BitOf(const QCheckBox* Box) { return Box->property("tag").toInt(); }

}  // namespace

TfmPrintCheckAttributeParams::TfmPrintCheckAttributeParams(QWidget* parent) : TPage(parent) {
  setObjectName("fmPrintCheckAttributeParams");
  setWindowTitle(GetRes("Печать реквизитов"));
  edtValue = ReadOnlyEdit("edtValue", "ValueOfFieldInteger");
  auto* btnReadValue = PageButton("btnReadValue", "Прочитать", "ReadTable");
  auto* btnWriteValue = PageButton("btnWriteValue", "Записать", "WriteTable");

  // The buttons stay at the left edge: the longest box captions make the page wide.
  auto* top = new QHBoxLayout;
  top->addWidget(Caption("Значение Т17 П12:", edtValue));
  edtValue->setMaximumWidth(160);
  top->addWidget(edtValue);
  top->addWidget(btnReadValue);
  top->addWidget(btnWriteValue);
  top->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);

  const char* captions[] = {
      "(1048) Наименование пользователя",
      "(1009) Адрес расчетов",
      "(1178) Место расчетов",
      "(1117) Эл. почта отправителя",
      "(1008) Тел. или адр. покупателя",
      "(1212) Признак предмета расчета",
      "(1060) Не печатать сайт ФНС",
      " (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком",
      " (1199, 1200) Не печатать ставку и сумму НДС за предмет расчета",
      "(1227) Не печатать наименование покупателя",
      " (1222, 1223, 1005, 1016, 1026, 1044, 1073, 1074, 1075) Не печатать признак и данные агента по предмету "
      "расчета",
      " (1224, 1171, 1225, 1226) Не печатать данные и ИНН поставщика",
      "(1229) Не печатать акциз",
      "(1230) Не печатать код страны происхождения",
      "(1038, 1042) Печатать номер смены и номер чека в смене",
      " (2106) Не печатать результат проверки КТ",
      "(1055) Печатать СНО на 6, 7 и 9 форматах чека",
      "(1208) (ФФД 1.2) Не печатать меру количества предмета расчета",
      "(1228) (ФФД 1.2) Печатать ИНН покупателя",
  };
  for (int bit = 0; bit < static_cast<int>(std::size(captions)); ++bit) {
    const QByteArray name = "chkAttribute" + QByteArray::number(bit);
    auto* box = PageCheckBox(name.constData(), captions[bit], nullptr, false);
    box->setProperty("tag", bit);
    FBoxBits |= uint32_t{1} << bit;
    // clicked comes from the user only, so SetValue's own changes never recompute the value.
    connect(box, &QCheckBox::clicked, this, [this] { edtValue->setText(QString::number(GetValue())); });
    layout->addWidget(box);
  }
  layout->addStretch(1);
  ConnectAction(btnReadValue, &TfmPrintCheckAttributeParams::btnReadValueClick);
  ConnectAction(btnWriteValue, &TfmPrintCheckAttributeParams::btnWriteValueClick);
}

uint32_t TfmPrintCheckAttributeParams::GetValue() const {
  uint32_t value = FOtherBits;
  for (const QCheckBox* box : findChildren<QCheckBox*>())
    if (box->isChecked()) value |= uint32_t{1} << BitOf(box);
  return value;
}

void TfmPrintCheckAttributeParams::SetValue(uint32_t Value) {
  FOtherBits = Value & ~FBoxBits;
  edtValue->setText(QString::number(Value));
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    const QSignalBlocker blocker(box);
    box->setChecked((Value >> BitOf(box)) & 1);
  }
}

void TfmPrintCheckAttributeParams::btnReadValueClick() {
  SetValue(static_cast<uint32_t>(Driver().ReadTableInt(kTable, kRow, kField)));
}

void TfmPrintCheckAttributeParams::btnWriteValueClick() {
  // Bits no box shows go back as they were read: a write never clears what the operator
  // could not see.
  Driver().WriteTableInt(kTable, kRow, kField, static_cast<int>(GetValue()));
}
