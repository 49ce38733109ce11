#pragma once
// TfmConnectDevice: the first page. Creates the shared driver object and lets the user
// on only with a driver of at least the minimum version.

#include "untPages.h"

class QLabel;

class TfmConnectDevice : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmConnectDevice(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

 private:
  QLabel* lbl1;
  QLabel* lblInfo;
};
