#pragma once
// TfmWorkTotalizer ("Операционные регистры"): every operation register into the memo.

#include "untRegisterList.h"

class TfmWorkTotalizer : public TRegisterListPage {
  Q_OBJECT
 public:
  explicit TfmWorkTotalizer(QWidget* parent = nullptr);
  void btnReadAllClick();

 private:
  void AddAllRegisters();
};
