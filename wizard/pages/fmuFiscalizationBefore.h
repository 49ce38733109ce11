#pragma once
// TfmFiscalizationBefore: shows what will be registered; "Далее >" registers.

#include "untPages.h"
#include "untSlip.h"

class QLabel;
class QPlainTextEdit;

class TfmFiscalizationBefore : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmFiscalizationBefore(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;
  // The register's and FN's serial numbers are read again.
  void UpdatePage() override { FormShow(); }

 private:
  QLabel* lbl1;
  QPlainTextEdit* Memo;
  TSlip FSlip{0};
};

// A read-only memo of fixed-width report lines.
QPlainTextEdit* NewReportMemo(QWidget* Page);
void ShowSlip(QPlainTextEdit* Memo, const TSlip& Slip);
