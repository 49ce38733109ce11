#pragma once
// TfmFinalMessage: the end of a road; "Далее >" goes back to the connection page.

#include "untPages.h"

class QLabel;

class TfmFinalMessage : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmFinalMessage(QWidget* parent = nullptr);
  void Next() override;

 private:
  QLabel* lblInfo;
};
