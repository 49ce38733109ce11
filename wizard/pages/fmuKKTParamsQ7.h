#pragma once
// TfmKKTParamsQ7: saves the register's parameters as the customer's text file.

#include "untPages.h"
#include "untQ7Files.h"

class QComboBox;
class QLineEdit;

class TfmKKTParamsQ7 : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmKKTParamsQ7(QWidget* parent = nullptr);
  // The register's automat number, so the customer's file carries it.
  void FormShow() override;
  void Next() override;
  // The factory code stays, as the registration data keeps it from job to job.
  void ClearEntries() override;

 private:
  QLineEdit* edtFactoryCode;
  QLineEdit* edtAutomatNumber;
  QComboBox* cbbModelFN;
  TQ7KKTParamsRec FParams;
};
