/*
 * Prints barcodes with the printer's own barcode command rather than drawn graphics. Barcodes
 * fills the type list with each kind's code as item data, and AllBarcodes gives one caption and
 * sample data per kind for the print-all run. Both handlers first send the shared height, width,
 * HRI position and font through WriteCommonParams, then set type and data and call
 * PrintBarcodeUsingPrinter. FinishPrint ends either handler with an optional cut and an optional
 * full-width check line.
 */
#include "fmuPrintBarcodePrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "BarcodePrint.h"
#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

// The codes skip 9, 18 and 19, so from PDF417 on the list position no longer equals the code:
// position 9 holds 10, position 17 holds 20.
const std::array<TBarcode, 18> Barcodes = {{{0, "UPC-A"},
                                            {1, "UPC-E"},
                                            {2, "EAN13 (JAN)"},
                                            {3, "EAN8 (JAN)"},
                                            {4, "CODE39"},
                                            {5, "ITF"},
                                            {6, "CODABAR"},
                                            {7, "CODE93"},
                                            {8, "CODE128"},
                                            {10, "PDF417"},
                                            {11, "GS1 Omnidirectional"},
                                            {12, "GS1 Truncated"},
                                            {13, "GS1 Limited"},
                                            {14, "GS1 Expanded"},
                                            {15, "GS1 Stacked"},
                                            {16, "GS1 Stacked Omnidirectional"},
                                            {17, "GS1 Expanded Stacked"},
                                            {20, "CODE32"}}};

// Data differs by kind: EAN8 gets seven digits, CODABAR is framed by letters, most GS1 DataBar
// kinds get thirteen digits and the Expanded ones twelve.
const std::array<TBarcodeParams, 17> AllBarcodes = {{
    {"UPC-A: ", "123456789012", 0},
    {"UPC-E: ", "123456789012", 1},
    {"EAN13: ", "123456789012", 2},
    {"EAN8: ", "1234567", 3},
    {"CODE39: ", "123456789012", 4},
    {"ITF25: ", "123456789012", 5},
    {"CODABAR: ", "A123456789012D", 6},
    {"CODE93: ", "123456789012", 7},
    {"CODE128: ", "123456789012", 8},
    {"PDF417: ", "123456789012", 10},
    {"GS1 DataBar Omnidirectional: ", "1234567890123", 11},
    {"GS1 DataBar Truncated: ", "1234567890123", 12},
    {"GS1 DataBar Limited: ", "1234567890123", 13},
    {"GS1 DataBar Expanded: ", "123456789012", 14},
    {"GS1 DataBar Stacked: ", "1234567890123", 15},
    {"GS1 DataBar Stacked Omnidirectional: ", "1234567890123", 16},
    {"GS1 DataBar Expanded Stacked: ", "123456789012", 17},
}};

TfmPrintBarcodePrinter::TfmPrintBarcodePrinter(QWidget* parent) : TPage(parent) {
  setObjectName("fmPrintBarcodePrinter");
  setWindowTitle(GetRes("Штрихкод 2"));

  edtBarcode = PageEdit("edtBarcode", "BarCode", "12345678901234567890");
  cbBarcodeType = PageCombo("cbBarcodeType", "BarcodeType");
  // The code is stored as item data, so the handler reads currentData instead of the index, which
  // the gaps in the codes make necessary.
  for (const TBarcode& b : Barcodes) cbBarcodeType->addItem(QString::fromUtf8(b.Description), b.BarcodeType);
  seBarWidth = SpinEdit("seBarWidth", "BarWidth", 2, 0, 255);
  seLineNumber = SpinEdit("seLineNumber", "LineNumber", 100, 0, 1199);
  seFontType = SpinEdit("seFontType", "FontType", 0, 0, 255);
  seHRIPosition = SpinEdit("seHRIPosition", "HRIPosition", 0, 0, 255);
  chbCutPaper = PageCheckBox("chbCutPaper", "Выполнять отрезку", nullptr, true);
  // Here the check line is on by default, while the graphic barcode page starts with it off.
  chbPrintMaxWidth = PageCheckBox("chbPrintMaxWidth", "Печатать максимальную ширину", nullptr, true);
  btnPrintBarcodeUsingPrinter =
      PageButton("btnPrintBarcodeUsingPrinter", "Печать штрихкода средствами принтера", "PrintBarcodeUsingPrinter");
  // This button uses the same third argument as the single print button.
  btnPrintAllBarcodes = PageButton("btnPrintAllBarcodes", "Печатать все штрих-коды", "PrintBarcodeUsingPrinter");

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Данные штрихкода:", edtBarcode);
  AddRow(grid, row, "Тип штрихкода:", cbBarcodeType);
  AddRow(grid, row, "Ширина штриха, точек:", seBarWidth);
  AddRow(grid, row, "Высота штрихкода, точек:", seLineNumber);
  AddRow(grid, row, "Шрифт HRI", seFontType);
  AddRow(grid, row, "Позиция HRI:", seHRIPosition);
  grid->addWidget(chbCutPaper, row++, 1);
  grid->addWidget(chbPrintMaxWidth, row++, 1);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnPrintBarcodeUsingPrinter);
  buttons->addWidget(btnPrintAllBarcodes);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addStretch(1);

  ConnectAction(btnPrintBarcodeUsingPrinter, &TfmPrintBarcodePrinter::btnPrintBarcodeUsingPrinterClick);
  ConnectAction(btnPrintAllBarcodes, &TfmPrintBarcodePrinter::btnPrintAllBarcodesClick);
}

void TfmPrintBarcodePrinter::Initialize() { cbBarcodeType->setCurrentIndex(0); }

// Sets only the settings the whole print-all run shares; type and data are left to the callers
// because the run changes them for each row.
void TfmPrintBarcodePrinter::WriteCommonParams() {
  TDriver& d = Driver();
  d.setLineNumber(seLineNumber->value());
  d.setBarWidth(seBarWidth->value());
  d.setHRIPosition(seHRIPosition->value());
  d.setFontType(seFontType->value());
}

void TfmPrintBarcodePrinter::FinishPrint() {
  // The cut comes before the check line here, the reverse of the graphic barcode page.
  if (chbCutPaper->isChecked()) CutPaper(0, 100);
  if (chbPrintMaxWidth->isChecked()) PrintMaxWidthLine(0);
}

void TfmPrintBarcodePrinter::btnPrintBarcodeUsingPrinterClick() {
  TDriver& d = Driver();
  WriteCommonParams();
  // Sends the stored code, not the list index: choosing "PDF417" sends 10.
  d.setBarcodeType(cbBarcodeType->currentData().toInt());
  d.setBarCode(edtBarcode->text().toStdString());
  Check(d.PrintBarcodeUsingPrinter());
  FinishPrint();
}

// Each kind under a rule and its caption; the first refusal ends the run.
void TfmPrintBarcodePrinter::btnPrintAllBarcodesClick() {
  TDriver& d = Driver();
  // The common settings are written once, and every pass of the loop changes only the caption,
  // type and data.
  WriteCommonParams();
  for (const TBarcodeParams& b : AllBarcodes) {
    // A rule line, then the caption, then the code, each as its own command.
    d.setStringForPrinting("-----------------------------------");
    Check(d.PrintString());
    d.setStringForPrinting(b.Text);
    Check(d.PrintString());
    d.setBarcodeType(b.BarcodeType);
    d.setBarCode(b.Barcode);
    Check(d.PrintBarcodeUsingPrinter());
  }
  FinishPrint();
}
