#pragma once
// TfmExtendedService ("Расширенное"): device options without a driver property of their
// own, written as fixed table values or sent as six-byte extended commands (0xFE ...),
// and the FN's support of the OSU mode.

#include <string_view>

#include "untPages.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TfmExtendedService : public TPage {
  Q_OBJECT
 public:
  explicit TfmExtendedService(QWidget* parent = nullptr);

  void bntEnableClassicPrintClick();
  void bntEnableCompactPrintClick();
  void btnSetNarrowTapeClick() { SetServiceTableValue(10, 7, 1); }
  void btnSetWideTapeClick() { SetServiceTableValue(10, 7, 0); }
  void btnSetFNTimeout2secClick() { SetServiceTableValue(10, 10, 2); }
  void btnSetFNTimeout30secClick() { SetServiceTableValue(10, 10, 30); }
  void btnDecreaseReceiptSensorSensitiveClick() { SetServiceTableValue(10, 11, 50); }
  void btnResetReceiptSensorSensitiveClick() { SetServiceTableValue(10, 11, 130); }
  void btnEnableWorkaroundBugFNClick() { SetServiceTableValue(10, 14, 1); }
  void DisableWorkaroundBugFNClick() { SetServiceTableValue(10, 14, 0); }
  void btnSetLoggingClick();
  void btnEnable100MbitClick();
  void btnDisable100MbitClick();
  void btnFormatSDClick();
  void btnSetDFUClick();
  void btnGetFwVersionClick();
  void SetLastFDDateClick();
  void btnFNOSUSupportClick();

  static QString OsuSupportValueToString(int Value);

 private:
  void SetTableValue(int Table, int Field, int Value);
  // The same write under password 0; the driver's own password is put back on every path.
  void SetServiceTableValue(int Table, int Field, int Value);
  void SendExtended(std::string_view Bytes);

  QComboBox* cbLogSettings;
  QLineEdit* edtFwVersion;
  QLineEdit* edtOSUSupport;
};
