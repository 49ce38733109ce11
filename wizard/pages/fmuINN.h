#pragma once
// TfmINN: the user's INN and the register's registration number.

#include "untPages.h"

class QLabel;
class QLineEdit;

class TfmINN : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmINN(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;
  void ClearEntries() override;

 private:
  QLineEdit* edtINN;
  QLineEdit* edtRNM;
  QLabel* lblInfo;
};
