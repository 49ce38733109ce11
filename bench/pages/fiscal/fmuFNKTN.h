#pragma once
// TfmFNKTN ("КТ"): a product code of FFD 1.05 sent to the driver by its marking type.

#include "untPages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class TfmFNKTN : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNKTN(QWidget* parent = nullptr);

  void UpdatePage() override { cbMarkingTypeChange(); }

  void btnFNSendItemCodeDataClick();
  void cbMarkingTypeChange();

 private:
  QComboBox* cbMarkingType;
  QPlainTextEdit* memBarcode;
  QRadioButton* rbASCII;
  QRadioButton* rbHEX;
  QLineEdit* edtGTIN;
  QLabel* lblDataInfo;
};
