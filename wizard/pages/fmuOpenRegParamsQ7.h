#pragma once
// TfmOpenRegParamsQ7: reads the customer's registration parameter file.

#include "untPages.h"

class TfmOpenRegParamsQ7 : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmOpenRegParamsQ7(QWidget* parent = nullptr);
  void Next() override;
};
