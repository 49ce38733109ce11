/*
 * Builds the page where the driver draws a barcode from typed data, as graphics, as lines or as an
 * EAN13 code. The constructor creates inputs bound to driver property names, puts them in a grid
 * beside a column of buttons and connects each button to its handler. Each handler copies only the
 * inputs its print command uses into the driver, calls the command through Check, then prints a
 * full-width check line and cuts the paper as the boxes ask. Initialize resets the type and
 * refills the alignment list.
 */
#include "fmuPrintBarcode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "BarcodePrint.h"
#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmPrintBarcode::TfmPrintBarcode(QWidget* parent) : TPage(parent) {
  setObjectName("fmPrintBarcode");
  setWindowTitle(GetRes("Штрихкод"));

  edtBarcode = PageEdit("edtBarcode", "BarCode", "12345678901234567890");
  // The selected index goes straight to setBarcodeType, so the order of these items is the
  // numbering sent to the driver: "5. Code39" sends 5.
  cbBarcodeType = PageCombo("cbBarcodeType", "BarcodeType",
                            {"0. Code128A (только линии)", "1. Code128B (только линии)", "2. Code128C (только линии)",
                             "3. QR Code (только графика)", "4. Code128 auto", "5. Code39", "6. Code93", "7. ITF14",
                             "8. UPCA", "9. UPCE", "10. PDF417 (только графика)", "11. AZTEC (только графика)",
                             "12. ITF 2 of 5 Interleaved"});
  seBarWidth = SpinEdit("seBarWidth", "BarWidth", 2, 0, 255);
  cbBarcodeAlignment = PageCombo("cbBarcodeAlignment", "BarcodeAlignment");
  cbPrintBarcodeText = PageCombo("cbPrintBarcodeText", "PrintBarcodeText",
                                 {"не печатать", "под штрихкодом", "над штрихкодом", "под и над штрихкодом"});
  // Height and first line share the range 0 to 1199; only the graphic print sends the first line.
  seLineNumber = SpinEdit("seLineNumber", "LineNumber", 100, 0, 1199);
  seFirstLineNumber = SpinEdit("seFirstLineNumber", "FirstLineNumber", 1, 0, 1199);
  chbLineSwapBytes = PageCheckBox("chbLineSwapBytes", "Переворачивать байты", "LineSwapBytes", false);
  chbCutPaper = PageCheckBox("chbCutPaper", "Выполнять отрезку", nullptr, true);
  chbPrintMaxWidth = PageCheckBox("chbPrintMaxWidth", "Печатать максимальную ширину", nullptr, false);
  btnPrintBarcodeGraph = PageButton("btnPrintBarcodeGraph", "Печать штрихкода графикой", "PrintBarcodeGraph");
  btnPrintBarcodeLine = PageButton("btnPrintBarcodeLine", "Печать штрихкода линией", "PrintBarcodeLine");
  btnPrintBarcode = PageButton("btnPrintBarcode", "Печать штрихкода (EAN13)", "PrintBarCode");

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Данные штрихкода:", edtBarcode);
  AddRow(grid, row, "Тип штрихкода:", cbBarcodeType);
  AddRow(grid, row, "Ширина штриха, точек:", seBarWidth);
  AddRow(grid, row, "Выравнивание:", cbBarcodeAlignment);
  AddRow(grid, row, "Печать текста:", cbPrintBarcodeText);
  AddRow(grid, row, "Высота штрихкода, точек:", seLineNumber);
  AddRow(grid, row, "Номер первой линии:", seFirstLineNumber);
  grid->addWidget(chbLineSwapBytes, row++, 1);
  grid->addWidget(chbCutPaper, row++, 1);
  grid->addWidget(chbPrintMaxWidth, row++, 1);
  grid->setColumnStretch(1, 1);

  // A column of buttons beside the inputs, or above them where the page is narrow.
  auto* layout = new TColumnFlow(this);
  layout->AddLayout(grid);
  layout->AddLayout(ButtonColumn({btnPrintBarcodeGraph, btnPrintBarcodeLine, btnPrintBarcode}));
  layout->SetStackedOrder({1, 0});

  ConnectAction(btnPrintBarcodeGraph, &TfmPrintBarcode::btnPrintBarcodeGraphClick);
  ConnectAction(btnPrintBarcodeLine, &TfmPrintBarcode::btnPrintBarcodeLineClick);
  ConnectAction(btnPrintBarcode, &TfmPrintBarcode::btnPrintBarcodeClick);
}

void TfmPrintBarcode::Initialize() {
  cbBarcodeType->setCurrentIndex(0);
  // Clearing first keeps repeated Initialize calls from stacking a second copy of the alignment
  // items.
  cbBarcodeAlignment->clear();
  cbBarcodeAlignment->addItems(AlignmentItems());
  cbBarcodeAlignment->setCurrentIndex(0);
}

// Graphic print also sends FirstLineNumber, and it ends with PrintMaxWidthGraph instead of
// FinishLine's line version.
void TfmPrintBarcode::btnPrintBarcodeGraphClick() {
  TDriver& d = Driver();
  // Both graphic and line prints always select the receipt ribbon; the EAN13 print leaves the
  // ribbon as it is.
  d.setUseReceiptRibbon(true);
  d.setLineNumber(seLineNumber->value());
  d.setFirstLineNumber(seFirstLineNumber->value());
  d.setBarCode(edtBarcode->text().toStdString());
  d.setBarcodeType(cbBarcodeType->currentIndex());
  d.setBarWidth(seBarWidth->value());
  d.setBarcodeAlignment(cbBarcodeAlignment->currentIndex());
  d.setPrintBarcodeText(cbPrintBarcodeText->currentIndex());
  Check(d.PrintBarcodeGraph());
  if (chbPrintMaxWidth->isChecked()) PrintMaxWidthGraph();
  if (chbCutPaper->isChecked()) CutPaper(100, 100);
}

// Line print sends LineSwapBytes but no FirstLineNumber, unlike the graphic print.
void TfmPrintBarcode::btnPrintBarcodeLineClick() {
  TDriver& d = Driver();
  d.setUseReceiptRibbon(true);
  d.setLineNumber(seLineNumber->value());
  d.setBarCode(edtBarcode->text().toStdString());
  d.setBarcodeType(cbBarcodeType->currentIndex());
  d.setBarWidth(seBarWidth->value());
  d.setBarcodeAlignment(cbBarcodeAlignment->currentIndex());
  d.setPrintBarcodeText(cbPrintBarcodeText->currentIndex());
  d.setLineSwapBytes(chbLineSwapBytes->isChecked());
  Check(d.PrintBarcodeLine());
  FinishLine();
}

// Only the data reaches the driver here; type, width, alignment, text and height are ignored by
// this command.
void TfmPrintBarcode::btnPrintBarcodeClick() {
  TDriver& d = Driver();
  d.setBarCode(edtBarcode->text().toStdString());
  Check(d.PrintBarCode());
  FinishLine();
}

void TfmPrintBarcode::FinishLine() {
  // The check line is printed before the cut, so both follow the barcode in that order.
  if (chbPrintMaxWidth->isChecked()) PrintMaxWidthLine(100);
  if (chbCutPaper->isChecked()) CutPaper(100, 100);
}
