#pragma once
// TfmNonClearableSumm ("Необнуляемые суммы"): the FN's non-clearable sums, short and
// extended (by receipt type).

#include "ZentorTypes.h"
#include "untPages.h"

class QComboBox;
class QPlainTextEdit;

class TfmNonClearableSumm : public TPage {
  Q_OBJECT
 public:
  explicit TfmNonClearableSumm(QWidget* parent = nullptr);

  void btnFNGetNonClearableSummClick();
  void btnFNGetNonClearableSummExClick();
  void btnReadAllNonClearableSummClick();

 private:
  // Receipt type 1..5: the extended sums as lines of the memo.
  void ReadNonClearableSummEx(int CheckType);
  void AddSumm(const QString& Label, zentor::Currency Value);

  QComboBox* cbCheckType;
  QPlainTextEdit* Memo;
};
