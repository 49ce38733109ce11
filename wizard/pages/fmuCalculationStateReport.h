#pragma once
// TfmCalculationStateReport: prints the FN's settlement state report on "Далее >".

#include "untPages.h"

class TfmCalculationStateReport : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmCalculationStateReport(QWidget* parent = nullptr);
  void Next() override;
};
