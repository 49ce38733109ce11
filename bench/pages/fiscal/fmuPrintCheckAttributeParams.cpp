/*
 * Builds the page that edits one integer mask of the register, at the table 17, row 1, field 12
 * passed to TMaskPage. The page has a read-only value field, read and write buttons, and one check
 * box per bit. The boxes are made from a list of captions, where a caption's position is its bit
 * number, and each is handed that bit through BitBox. The buttons reach the page's read and write
 * handlers through ConnectAction.
 */
#include "fmuPrintCheckAttributeParams.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "untPageControls.h"

TfmPrintCheckAttributeParams::TfmPrintCheckAttributeParams(QWidget* parent)
    : TMaskPage(parent, "fmPrintCheckAttributeParams", "Печать реквизитов", 17, 1, 12) {
  // Read-only: the text shown is the driver's ValueOfFieldInteger.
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

  // Index i of this list is bit i of the mask, so 19 captions give bits 0 to 18; a caption added
  // at the end takes the next bit, and one inserted in the middle shifts every later bit.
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
    // Box names follow the bit number: chkAttribute0, chkAttribute1 and so on.
    const QByteArray name = "chkAttribute" + QByteArray::number(bit);
    layout->addWidget(BitBox(name.constData(), captions[bit], bit));
  }
  layout->addStretch(1);
  ConnectAction(btnReadValue, &TfmPrintCheckAttributeParams::btnReadValueClick);
  ConnectAction(btnWriteValue, &TfmPrintCheckAttributeParams::btnWriteValueClick);
}
