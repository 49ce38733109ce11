#pragma once
// TfmFiscalizationBefore: shows what will be registered, the texts as the register will keep
// them; "Далее >" registers.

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
  // Names the texts the register's code page cannot hold whole.
  QLabel* lblCodePage;
  TSlip FSlip{0};
};

// A read-only memo of fixed-width report lines.
QPlainTextEdit* NewReportMemo(QWidget* Page);
void ShowSlip(QPlainTextEdit* Memo, const TSlip& Slip);
