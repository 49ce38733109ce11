#pragma once
// TfmFNOperation2 ("Чек коррекции (ФФД 1.05)"): correction receipts in one step: the
// obsolete form with one sum, the full form with every payment and tax sum, a separate
// start, and the full form with its basis (document number and date as tags 1179, 1178).

#include <array>

#include "ZentorTypes.h"
#include "fmuFN.h"
#include "untPages.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

class TfmFNOperation2 : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNOperation2(QWidget* parent = nullptr);

  void btnFNBuildCorrectionReceiptClick();
  void btnFNBeginCorrectionReceiptClick();
  void btnFNBuildCorrectionReceipt2Click();
  void btnCorrectionReceiptWithTagsClick();

 private:
  // Summ1..Summ12 and Summ17..Summ20 (index = the sum's number), all converted before a
  // build writes anything, so a typo never leaves a correction receipt begun.
  using TSums = std::array<zentor::Currency, 21>;
  TSums ReadSums() const;
  void BeginCorrection();
  void SendTags();
  void BuildCorrection2(const TSums& Sums);
  void AddResultLines();

  QComboBox* cbCorrectionType;
  QComboBox* cbCalculationSign;
  QComboBox* cbTaxSystem;
  std::array<QLineEdit*, 21> edtSumm{};  // edtSumm1..12, edtSumm17..20
  QCheckBox* chkAddTaxes;
  QLineEdit* edtDocNumber;
  QDateEdit* dtpDate;
  QPlainTextEdit* Memo;
  TFNMemo M;
};
