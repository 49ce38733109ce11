/*
 * Sends one marking code to the FN through the driver. The marking-type combo is filled from
 * MarkingTypes, with each type's code as the item's data. A change of type shows that row's
 * description and enables GTIN only for GS1 Data Matrix. On sending, the chosen code decides
 * whether the text goes as a serial number with GTIN, as a hex barcode or as a plain barcode.
 */
#include "fmuFNKTN.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "BinUtils.h"
#include "LangUtils.h"
#include "untDriver.h"
#include "untFNTexts.h"
#include "untPageControls.h"

namespace {

// The one type that takes a serial number and GTIN instead of a barcode; both the type change and
// the send path compare against it.
constexpr int DataMatrixType = 17485;

struct TMarkingTypeRow {
  const char* item;
  int code;
  const char* description;
};

// cbMarkingTypeChange reads this table by combo index, so the combo's items must stay in this
// order.
const TMarkingTypeRow MarkingTypes[] = {
    {"Нераспознанный код (0)", 0, "Массив информации шк товара. Длина до 30 байт"},
    {"Код EAN-8, UPC-E (17672)", 17672, "Код товара в кодировке EAN-8 в формате ASCII. 8 цифр"},
    {"Код EAN-13, UPC-A (17677)", 17677, "Код товара в кодировке EAN-13 в формате ASCII. 13 цифр"},
    {"Код ITF-14 (18702)", 18702, "Код товара в кодировке ITF-14 в формате ASCII. 14 цифр"},
    {"Код GS1 Data Matrix (17485)", DataMatrixType, "Серийный номер (и GTIN)"},
    {"Код мехового изделия (21062)", 21062, "Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)"},
    {"Код EGAIS 2.0 PDF14 (50452)", 50452, "Код EGAIS 2.0 в кодировке ASCII. 23 символа (с 9 по 31 из 68)"},
    {"Код EGAIS 3.0 Data Matrix (50462)", 50462, "Код EGAIS 3.0 в кодировке ASCII. Первые 14 символов из 150"},
};

}  // namespace

TfmFNKTN::TfmFNKTN(QWidget* parent) : TPage(parent) {
  setObjectName("fmFNKTN");
  setWindowTitle(GetRes("КТ"));

  cbMarkingType = PageCombo("cbMarkingType", "MarkingType");
  for (const TMarkingTypeRow& row : MarkingTypes) cbMarkingType->addItem(GetRes(row.item), row.code);
  memBarcode = Named(new QPlainTextEdit, "memBarcode", "BarCode");
  memBarcode->setFixedHeight(80);
  rbASCII = Named(new QRadioButton(GetRes("Интерпретировать как ASCII")), "rbASCII");
  rbHEX = Named(new QRadioButton(GetRes("Интерпретировать как HEX")), "rbHEX");
  rbASCII->setChecked(true);
  edtGTIN = PageEdit("edtGTIN", "GTIN");
  lblDataInfo = Named(new QLabel("Serial:"), "lblDataInfo");
  lblDataInfo->setWordWrap(true);
  auto* btnFNSendItemCodeData = PageButton("btnFNSendItemCodeData", "Передать КТ", "FNSendItemCodeData");
  ConnectAction(btnFNSendItemCodeData, &TfmFNKTN::btnFNSendItemCodeDataClick);
  connect(cbMarkingType, &QComboBox::currentIndexChanged, this, [this] { cbMarkingTypeChange(); });

  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(Caption("Тип маркировки:", cbMarkingType), row, 0);
  grid->addWidget(cbMarkingType, row++, 1, 1, 2);
  grid->addWidget(lblDataInfo, row++, 1, 1, 2);
  grid->addWidget(Caption("Код товара", memBarcode), row, 0, Qt::AlignTop);
  grid->addWidget(memBarcode, row++, 1, 1, 2);
  grid->addWidget(rbASCII, row, 1);
  grid->addWidget(rbHEX, row++, 2);
  grid->addWidget(Caption("GTIN:", edtGTIN), row, 0);
  grid->addWidget(edtGTIN, row++, 1, 1, 2);
  grid->addWidget(btnFNSendItemCodeData, row++, 2);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);

  // The combo already sits at 0 after the items go in, before the connect, so no change signal
  // fires. The explicit call sets GTIN and the label for the first type.
  cbMarkingType->setCurrentIndex(0);
  cbMarkingTypeChange();
}

void TfmFNKTN::cbMarkingTypeChange() {
  const int index = cbMarkingType->currentIndex();
  // -1 means no item, and nothing is updated then.
  if (index < 0) return;
  const bool gtin = MarkingTypes[index].code == DataMatrixType;
  edtGTIN->setEnabled(gtin);
  // The window colour while GTIN is wanted, the button face while it is not.
  QPalette colours = edtGTIN->palette();
  colours.setColor(QPalette::Base, palette().color(gtin ? QPalette::Base : QPalette::Button));
  edtGTIN->setPalette(colours);
  lblDataInfo->setText(GetRes(MarkingTypes[index].description));
}

void TfmFNKTN::btnFNSendItemCodeDataClick() {
  TDriver& d = Driver();
  // Line breaks are removed, so a code typed over several lines goes as one.
  const QString text = QString::fromStdString(RemoveLineBreaks(memBarcode->toPlainText().toStdString()));
  // The type code sent is the item's data, not its index. It is read back from the driver to
  // choose the path.
  d.setMarkingType(cbMarkingType->currentData().toInt());
  if (d.MarkingType() == DataMatrixType) {
    // In HEX mode the bytes the hex text stands for, one character a byte.
    d.setSerialNumber(rbHEX->isChecked() ? QString::fromLatin1(QByteArray::fromStdString(HexToStr(text.toStdString())))
                                               .toStdString()
                                         : text.toStdString());
    d.setGTIN(edtGTIN->text().toStdString());
  } else if (rbHEX->isChecked()) {
    // For any other type in HEX mode, the hex text goes as typed; the driver gets it through
    // BarcodeHex, not as bytes.
    d.setBarcodeHex(text.toStdString());
  } else {
    d.setBarCode(text.toStdString());
  }
  d.FNSendItemCodeData();
}
