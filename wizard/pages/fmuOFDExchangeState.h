#pragma once
// TfmOFDExchangeState: how many documents still wait for the OFD.

#include "untPages.h"

class QLabel;

class TfmOFDExchangeState : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmOFDExchangeState(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

  void RefreshExchangeState();

 private:
  QLabel* lblInfo;
};
