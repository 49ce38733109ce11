#pragma once
// TfmCloseFN: closes the FN's archive when shown; in customer mode the closing can be saved
// as the customer's file.

#include "untPages.h"
#include "untQ7Files.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfmCloseFN : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmCloseFN(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

  const TQ7CloseFNRec& Q7Params() const { return FQ7Params; }

 private:
  void btnSaveQ7Click();

  QLabel* lblStatus;
  QLineEdit* edtQ7FactoryCode;
  QPushButton* btnSaveQ7;
  TQ7CloseFNRec FQ7Params;
};
