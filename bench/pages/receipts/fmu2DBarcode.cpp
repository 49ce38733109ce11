/*
 * Builds the page that prints 2-D barcodes, either from a string in one driver call or from a file
 * sent to the device in blocks and printed by a second call. A table gives each barcode type its
 * device code and five parameter labels, and choosing a type relabels the five parameter spins.
 * Printing from a file needs the order open file, load data, print. Loading sends the data in
 * blocks from number 0 and sets the start block and data length that the print then sends. Both
 * prints may end with a paper feed and cut.
 */
#include "fmu2DBarcode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "BarcodePrint.h"
#include "LangUtils.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untUtil.h"

namespace {

// One barcode type: the combo text, the code sent as BarcodeType, and the labels for parameters
// 1..5.
struct T2DType {
  const char* Name;
  int Code;
  std::array<const char*, 5> Params;
};

// The row order matches the combo index that SetParams uses to pick labels, while the code travels
// as item data. So the last row, at index 4, sends 131.
const std::array<T2DType, 5> Types = {{
    {"PDF 417", 0, {"Количество столбцов:", "Количество рядов:", "Ширина:", "Высота:", "Ур. коррекц. ошибок:"}},
    {"DATAMATRIX", 1, {"Схема кодирования:", "Поворот:", "Размер точки:", "Размер символа:", "Не используется"}},
    {"AZTEC", 2, {"Схема кодирования:", "Не используется", "Размер точки:", "Размер символа:", "Ур. коррекц. ошибок:"}},
    {"QR Code", 3,
     {"Версия, 0=авто:", "Маска, 0=авто:", "Размер точки, 3-8:", "Не используется", "Ур. коррекц. ошибок, 0-3:"}},
    {"ЕГАИС", 131,
     {"Версия, 0=авто:", "Маска, 0=авто:", "Размер точки, 3-8:", "Не используется", "Ур. коррекц. ошибок, 0-3:"}},
}};

}  // namespace

Tfm2DBarcode::Tfm2DBarcode(QWidget* parent) : TPage(parent) {
  setObjectName("fm2DBarcode");
  setWindowTitle(GetRes("2D штрихкод"));

  cbBarcodeType = PageCombo("cbBarcodeType", "BarcodeType");
  for (size_t i = 0; i < Types.size(); ++i) {
    cbBarcodeType->addItem(QString::fromUtf8(Types[i].Name), Types[i].Code);
    // FParamNames[i] is filled in the same order as the combo items, with each label passed
    // through GetRes once here.
    for (const char* p : Types[i].Params) FParamNames[i] << GetRes(p);
  }
  cbBarcodeType->setCurrentIndex(0);
  seBarcodeDataLength = SpinEdit("seBarcodeDataLength", "BarcodeDataLength", 0, 0, 65535);
  seStartBlockNumber = SpinEdit("seStartBlockNumber", "BarcodeStartBlockNumber", 0, 0, 255);
  // The defaults for parameters 1..5 are 0, 0, 6, 0 and 2, and each spin takes 0..255.
  const int defaults[5] = {0, 0, 6, 0, 2};
  for (int i = 0; i < 5; ++i) {
    const QByteArray name = "seBarcodeParameter" + QByteArray::number(i + 1);
    const QByteArray hint = "BarcodeParameter" + QByteArray::number(i + 1);
    seBarcodeParameter[static_cast<size_t>(i)] = SpinEdit(name.constData(), hint.constData(), defaults[i], 0, 255);
    const QByteArray label = "lblBarcodeParameter" + QByteArray::number(i + 1);
    lblBarcodeParameter[static_cast<size_t>(i)] = Named(new QLabel, label.constData());
  }
  cbBarcodeAlignment = PageCombo("cbBarcodeAlignment", "BarcodeAlignment");
  cbBarcodeAlignment->addItems(AlignmentItems());
  cbBarcodeAlignment->setCurrentIndex(0);
  chbDelayedPrint = PageCheckBox("chbDelayedPrint", "Отложенная печать", "DelayedPrint", false);
  chbCutPaper = PageCheckBox("chbCutPaper", "Выполнять отрезку", nullptr, false);
  edtBarcode = PageEdit("edtBarcode", "BarCode");
  edtStatus = ReadOnlyEdit("edtStatus");
  edtStatus->setText(GetRes("Файл не открыт"));
  btnLoadAndPrint = PageButton("btnLoadAndPrint", "Распечатать ШК", "LoadAndPrint2DBarcode");
  btnOpenFile = PageButton("btnOpenFile", "Открыть файл");
  btnLoadData = PageButton("btnLoadData", "Загрузить данные", "LoadBlockData");
  btnPrint2DBarcode = PageButton("btnPrint2DBarcode", "Распечатать ШК", "Print2DBarcode");

  auto* params = new QGridLayout;
  int row = 0;
  AddRow(params, row, "Тип штрихкода:", cbBarcodeType);
  for (int i = 0; i < 5; ++i) {
    params->addWidget(lblBarcodeParameter[static_cast<size_t>(i)], row, 0);
    params->addWidget(seBarcodeParameter[static_cast<size_t>(i)], row++, 1);
  }
  AddRow(params, row, "Выравнивание:", cbBarcodeAlignment);
  params->addWidget(chbDelayedPrint, row++, 1);
  params->addWidget(chbCutPaper, row++, 1);
  params->setColumnStretch(1, 1);

  auto* fromString = new QGroupBox(GetRes("Печать штрихкода из строки"));
  auto* stringGrid = new QGridLayout(fromString);
  row = 0;
  AddRow(stringGrid, row, "Штрихкод:", edtBarcode, btnLoadAndPrint);
  stringGrid->setColumnStretch(1, 1);

  auto* fromFile = new QGroupBox(GetRes("Печать штрихкода из файла"));
  auto* fileGrid = new QGridLayout(fromFile);
  row = 0;
  fileGrid->addWidget(edtStatus, row, 0, 1, 2);
  fileGrid->addWidget(btnOpenFile, row++, 2);
  AddRow(fileGrid, row, "Длина данных:", seBarcodeDataLength, btnLoadData);
  AddRow(fileGrid, row, "Начальный блок:", seStartBlockNumber, btnPrint2DBarcode);
  fileGrid->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(params);
  layout->addWidget(fromString);
  layout->addWidget(fromFile);
  layout->addStretch(1);

  connect(cbBarcodeType, &QComboBox::currentIndexChanged, this, [this] { SetParams(); });
  // The labels stay empty until SetParams runs, so it is called once here as well as on every type
  // change.
  SetParams();
  ConnectAction(btnLoadAndPrint, &Tfm2DBarcode::btnLoadAndPrintClick);
  ConnectAction(btnOpenFile, &Tfm2DBarcode::btnOpenFileClick);
  ConnectAction(btnLoadData, &Tfm2DBarcode::btnLoadDataClick);
  ConnectAction(btnPrint2DBarcode, &Tfm2DBarcode::btnPrint2DBarcodeClick);
}

void Tfm2DBarcode::UpdatePage() { SetParams(); }

void Tfm2DBarcode::SetParams() {
  const int index = cbBarcodeType->currentIndex();
  // An index outside the table, such as -1 for an empty combo, leaves the labels as they are.
  if (index < 0 || index > 4) return;
  for (size_t i = 0; i < 5; ++i) lblBarcodeParameter[i]->setText(FParamNames[static_cast<size_t>(index)][static_cast<int>(i)]);
}

void Tfm2DBarcode::SetBarcodeParams() {
  TDriver& d = Driver();
  d.setBarcodeType(cbBarcodeType->currentData().toInt());
  d.setBarcodeStartBlockNumber(seStartBlockNumber->value());
  d.setBarcodeParameter1(seBarcodeParameter[0]->value());
  d.setBarcodeParameter2(seBarcodeParameter[1]->value());
  d.setBarcodeParameter3(seBarcodeParameter[2]->value());
  d.setBarcodeParameter4(seBarcodeParameter[3]->value());
  d.setBarcodeParameter5(seBarcodeParameter[4]->value());
  // Alignment is sent as the combo index, which follows the 0, 1, 2 order of AlignmentItems.
  d.setBarcodeAlignment(cbBarcodeAlignment->currentIndex());
  d.setDelayedPrint(chbDelayedPrint->isChecked());
}

// The print's result is left to the result panel: the cut follows even a failed print.
void Tfm2DBarcode::btnLoadAndPrintClick() {
  Driver().setBarCode(edtBarcode->text().toStdString());
  SetBarcodeParams();
  Driver().LoadAndPrint2DBarcode();
  if (chbCutPaper->isChecked()) CutPaper();
}

// Blocks are numbered 0..255 and the length spin goes to 65535: a larger file is refused
// here rather than sent with a length or block number that does not match it.
void Tfm2DBarcode::btnOpenFileClick() {
  // A cancelled dialog leaves FData and the status text as they were.
  if (!OpenDataFile(this, FData, MaxDataSize)) return;
  edtStatus->setText(QString::fromStdString(
      Format(GetRes("Файл открыт, длина %d байт").toStdString().c_str(), static_cast<int>(FData.size()))));
}

void Tfm2DBarcode::btnLoadDataClick() {
  TDriver& d = Driver();
  // The count rounds up, so data of two and a half blocks gives three blocks. The last block is
  // shorter, because mid returns only what is left. Empty data gives no blocks, and the length is
  // then set to 0.
  const qsizetype count = (FData.size() + BlockSize - 1) / BlockSize;
  for (qsizetype i = 0; i < count; ++i) {
    const QByteArray block = FData.mid(i * BlockSize, BlockSize);
    // Every block is sent as type 0 and numbered from 0 upward, as hex text of its bytes.
    d.setBlockType(0);
    d.setBlockNumber(static_cast<int>(i));
    d.setBlockDataHex(StrToHex(std::string_view(block.constData(), static_cast<size_t>(block.size())), true));
    Check(d.LoadBlockData());
  }
  // The start block and data length are set only after the loop, so that they describe the data
  // just sent.
  seStartBlockNumber->setValue(0);
  seBarcodeDataLength->setValue(static_cast<int>(FData.size()));
}

void Tfm2DBarcode::btnPrint2DBarcodeClick() {
  TDriver& d = Driver();
  // The print takes the spin values, so the length or start block can be edited after loading to
  // print only part of the loaded data.
  d.setBarcodeType(cbBarcodeType->currentData().toInt());
  d.setBarcodeDataLength(seBarcodeDataLength->value());
  SetBarcodeParams();
  Check(d.Print2DBarcode());
  if (chbCutPaper->isChecked()) CutPaper();
}
