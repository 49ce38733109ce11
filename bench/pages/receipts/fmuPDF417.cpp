/*
 * Prints a loaded file as a PDF417 code. btnOpenFileClick reads the file into FData and reports
 * its length. btnPrintPDF417Click sends FData as hex together with five barcode parameters taken
 * from the controls, prints, and cuts when asked. The combos list only numbers, so their indexes
 * are turned back into values.
 */
#include "fmuPDF417.h"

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
// Produces decimal strings from From to To inclusive; Numbers(2, 8) gives the seven items "2" to
// "8".
QStringList Numbers(int From, int To) {
  QStringList out;
  for (int i = From; i <= To; ++i) out << QString::number(i);
  return out;
}
}  // namespace

TfmPDF417::TfmPDF417(QWidget* parent) : TPage(parent) {
  setObjectName("fmPDF417");
  setWindowTitle(GetRes("PDF417"));

  cbColumnCount = PageCombo("cbColumnCount", "BarcodeParameter1");
  // Item 0 is the autoselect entry and items 1 to 30 follow it, so the current index equals the
  // column count sent.
  cbColumnCount->addItem(GetRes("0, autoselect"));
  cbColumnCount->addItems(Numbers(1, 30));
  cbColumnCount->setCurrentIndex(0);
  seRowCount = SpinEdit("seRowCount", "BarcodeParameter2", 0, 0, 90);
  cbModuleWidth = PageCombo("cbModuleWidth", "BarcodeParameter3");
  // The items start at 2, so the value sent is the index plus 2: "3" is index 1.
  cbModuleWidth->addItems(Numbers(2, 8));
  cbModuleWidth->setCurrentText("3");
  cbSymbolHeight = PageCombo("cbSymbolHeight", "BarcodeParameter4");
  cbSymbolHeight->addItems(Numbers(2, 8));
  cbSymbolHeight->setCurrentText("3");
  seErrorCorrectionLevel = SpinEdit("seErrorCorrectionLevel", "BarcodeParameter5", 0, 0, 8);
  cbBarcodeAlignment = PageCombo("cbBarcodeAlignment", "BarcodeAlignment");
  cbBarcodeAlignment->addItems(AlignmentItems());
  cbBarcodeAlignment->setCurrentIndex(0);
  chbCutPaper = PageCheckBox("chbCutPaper", "Выполнять отрезку", nullptr, true);
  edtStatus = ReadOnlyEdit("edtStatus");
  edtStatus->setText(GetRes("Файл не открыт"));
  btnOpenFile = PageButton("btnOpenFile", "Открыть файл");
  btnPrintPDF417 = PageButton("btnPrintPDF417", "Напечатать", "LoadAndPrint2DBarcode");
  btnCutPaper = PageButton("btnCutPaper", "Выполнить отрезку", "CutCheck");

  auto* box = new QGroupBox(GetRes("Печать PDF417 на принтере VKP80"));
  auto* grid = new QGridLayout(box);
  int row = 0;
  grid->addWidget(edtStatus, row, 0, 1, 2);
  grid->addWidget(btnOpenFile, row++, 2);
  AddRow(grid, row, "Количество колонок, 0..30:", cbColumnCount);
  AddRow(grid, row, "Количество рядов, 0, 3..90:", seRowCount);
  AddRow(grid, row, "Ширина модуля, 2..8:", cbModuleWidth);
  AddRow(grid, row, "Высота символа, 2..8:", cbSymbolHeight);
  AddRow(grid, row, "Уровень коррекции ошибок:", seErrorCorrectionLevel);
  AddRow(grid, row, "Выравнивание:", cbBarcodeAlignment);
  grid->addWidget(chbCutPaper, row++, 1);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnPrintPDF417);
  buttons->addWidget(btnCutPaper);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(buttons);
  layout->addStretch(1);

  ConnectAction(btnOpenFile, &TfmPDF417::btnOpenFileClick);
  ConnectAction(btnPrintPDF417, &TfmPDF417::btnPrintPDF417Click);
  ConnectAction(btnCutPaper, &TfmPDF417::btnCutPaperClick);
}

void TfmPDF417::btnOpenFileClick() {
  // When OpenDataFile returns false, FData and the status text are left unchanged.
  if (!OpenDataFile(this, FData)) return;
  edtStatus->setText(QString::fromStdString(
      Format(GetRes("Файл открыт, длина %d байт").toStdString().c_str(), static_cast<int>(FData.size()))));
}

void TfmPDF417::btnPrintPDF417Click() {
  TDriver& d = Driver();
  // Type 0 is the only barcode type this page sends.
  d.setBarcodeType(0);
  // The file's bytes go to the driver as a hex string produced by StrToHex.
  d.setBlockDataHex(StrToHex(std::string_view(FData.constData(), static_cast<size_t>(FData.size())), true));
  d.setBarcodeParameter1(cbColumnCount->currentIndex());
  d.setBarcodeParameter2(seRowCount->value());
  // Adding 2 to the index undoes the offset of the item lists; for example, "8" at index 6 sends
  // 8.
  d.setBarcodeParameter3(cbModuleWidth->currentIndex() + 2);
  d.setBarcodeParameter4(cbSymbolHeight->currentIndex() + 2);
  d.setBarcodeParameter5(seErrorCorrectionLevel->value());
  d.setBarcodeAlignment(cbBarcodeAlignment->currentIndex());
  Check(d.LoadAndPrint2DBarcode());
  // Cutting follows only after Check has returned for the print call.
  if (chbCutPaper->isChecked()) CutPaper();
}

void TfmPDF417::btnCutPaperClick() { CutPaper(); }
