#pragma once
// TfmRNDISParams: the register's static address and TCP port on its USB network link.

#include "untNetParamsPage.h"

class TfmRNDISParams : public TNetParamsPage {
  Q_OBJECT
 public:
  explicit TfmRNDISParams(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;
};
