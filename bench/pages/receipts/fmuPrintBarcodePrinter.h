#pragma once
// TfmPrintBarcodePrinter ("Штрихкод 2"): the printer's own barcode engine prints a code,
// or every kind in a row, then feed and cut and a check line of the full width.

#include <array>

#include "untPages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// A kind of the printer's barcode engine: its code and name.
struct TBarcode {
  int BarcodeType;
  const char* Description;
};
extern const std::array<TBarcode, 18> Barcodes;

// One row of "Печатать все штрих-коды": code, caption and data.
struct TBarcodeParams {
  const char* Text;
  const char* Barcode;
  int BarcodeType;
};
// Every kind but CODE32, which the run leaves out.
extern const std::array<TBarcodeParams, 17> AllBarcodes;

class TfmPrintBarcodePrinter : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintBarcodePrinter(QWidget* parent = nullptr);

  void Initialize() override;
  void btnPrintBarcodeUsingPrinterClick();
  void btnPrintAllBarcodesClick();

 private:
  void WriteCommonParams();
  void FinishPrint();

  QLineEdit* edtBarcode;
  QComboBox* cbBarcodeType;
  QSpinBox* seBarWidth;
  QSpinBox* seLineNumber;
  QSpinBox* seFontType;
  QSpinBox* seHRIPosition;
  QCheckBox* chbCutPaper;
  QCheckBox* chbPrintMaxWidth;
  QPushButton* btnPrintBarcodeUsingPrinter;
  QPushButton* btnPrintAllBarcodes;
};
