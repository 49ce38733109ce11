#pragma once
// TfmPrintLine ("Линия"): a raster line of any bytes typed as hex, and a black line whose
// length is checked against the printer's line width first.

#include "RibbonBoxes.h"
#include "untPages.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmPrintLine : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintLine(QWidget* parent = nullptr);

  void btnPrintLineClick();
  void btnBlackLineClick();

 private:
  TRibbonBoxes FRibbons;
  QLineEdit* edtLineData;
  QSpinBox* seLineNumber;
  QCheckBox* chbLineSwapBytes;
  QSpinBox* seByteCount;
  QSpinBox* seLineCount;
  QPushButton* btnPrintLine;
  QPushButton* btnBlackLine;
};
