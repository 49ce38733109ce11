#pragma once
// TfmFiscalizationInfo: reads the registration back from the FN, shows the report,
// prints it for the OFD account and saves it as text (or, in customer mode, as the
// customer's registration file).

#include "untPages.h"
#include "untSlip.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfmFiscalizationInfo : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmFiscalizationInfo(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

  void ReadRegistrationResult();
  void ShowResultReport();

 private:
  void btnPrintReceiptClick();
  void btnSaveClick();
  void btnSaveQ7Click();

  QLabel* lbl1;
  QPlainTextEdit* Memo;
  QPushButton* btnPrintReceipt;
  QPushButton* btnSave;
  QPushButton* btnSaveQ7;
  TSlip FSlip{0};
  bool FCompact = false;
  int FWidth = 0;
};

// Characters in a line of the register's font FontNumber; 40 when the font reports no
// character width.
int GetFontLineWidth(int FontNumber);
