#pragma once
// TfmPrintBarcode ("Штрихкод"): the driver draws one-dimensional and some two-dimensional
// codes as graphics or as lines, then a check line of the full width, feed and cut.

#include "untPages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmPrintBarcode : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintBarcode(QWidget* parent = nullptr);

  void Initialize() override;
  void btnPrintBarcodeGraphClick();
  void btnPrintBarcodeLineClick();
  void btnPrintBarcodeClick();

 private:
  // The check line and the cut that end every print, as the boxes say.
  void FinishLine();

  QLineEdit* edtBarcode;
  QComboBox* cbBarcodeType;
  QSpinBox* seBarWidth;
  QComboBox* cbBarcodeAlignment;
  QComboBox* cbPrintBarcodeText;
  QSpinBox* seLineNumber;
  QSpinBox* seFirstLineNumber;
  QCheckBox* chbLineSwapBytes;
  QCheckBox* chbCutPaper;
  QCheckBox* chbPrintMaxWidth;
  QPushButton* btnPrintBarcodeGraph;
  QPushButton* btnPrintBarcodeLine;
  QPushButton* btnPrintBarcode;
};
