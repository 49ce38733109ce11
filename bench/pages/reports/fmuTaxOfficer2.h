#pragma once
// TfmTaxOfficer2 ("НИ 2"): the EKLZ short reports by shift or date range and the EKLZ
// activation parameters, under the tax inspector's password.

#include "fmuTaxOfficer.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmTaxOfficer2 : public TPage {
  Q_OBJECT
 public:
  explicit TfmTaxOfficer2(QWidget* parent = nullptr);

  // Asks whenever the password differs from the one entered before.
  bool ConfirmNI();

  void btnGetShortReportInSessionRangeClick();
  void btnGetShortReportInDatesRangeClick();
  void btnReadEKLZActivizationParamsClick();

 private:
  void CreateInputs();
  void CreateButtons();
  void CreateLayout();
  void ClearPage();
  void ReadReport();

  TSessionRange Range{1};
  QSpinBox* seRegistrationNumber;
  QLineEdit* edtSumm1;
  QLineEdit* edtSumm2;
  QLineEdit* edtSumm3;
  QLineEdit* edtSumm4;
  QLineEdit* edtSessionNumber;
  QLineEdit* edtECRDate;
  QLineEdit* edtEKLZNumber;
  QPushButton* btnGetShortReportInSessionRange;
  QPushButton* btnGetShortReportInDatesRange;
  QPushButton* btnReadEKLZActivizationParams;
};
