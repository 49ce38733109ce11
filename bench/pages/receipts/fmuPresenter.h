#pragma once
// TfmPresenter ("Презентер"): the receipt presenter of a kiosk printer: eject or hold the
// receipt, open and close the shutter, and show the presenter's paper sensors.

#include "untPages.h"

class QPlainTextEdit;

class TfmPresenter : public TPage {
  Q_OBJECT
 public:
  explicit TfmPresenter(QWidget* parent = nullptr);

  void OutputReceipt(int Type);
  void btnOpenScreenClick();
  void btnCloseScreenClick();
  void btnGetECRStatusClick();

 private:
  QPlainTextEdit* Memo;
};
