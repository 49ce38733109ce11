#include "fmuINN.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "SysUtils.h"
#include "untChecks.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untWizardControls.h"

TfmINN::TfmINN(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  auto* grid = NewFormGrid(layout);
  edtINN = NewEdit(this, grid, "edtINN", Tr("ИНН:"), 12);
  edtRNM = NewEdit(this, grid, "edtRNM", Tr("РНМ:"), kRNMMaxLength);
  DigitsOnly(edtINN);
  DigitsOnly(edtRNM);
  layout->addSpacing(8);
  lblInfo = NewNote(this, layout, Tr("Внимание! Менять ИНН и РНМ при перерегистрации без замены ФН нельзя!"), "lblInfo");
  SetLabelColor(lblInfo, Qt::red);
  NewNote(this, layout, Tr("Нажмите \"Далее\" для продолжения"), "lbl2");
  layout->addStretch(1);
}

void TfmINN::FormShow() {
  const auto& c = Controller();
  const auto& P = c.RegParams;
  const bool fixed = !P.FirstTime && !P.NewFN;
  lblInfo->setVisible(fixed);
  edtINN->setEnabled(!fixed);
  edtRNM->setEnabled(!fixed);
  // The register's numbers when the page first comes in a job, and always while they cannot
  // change; back on the page, numbers typed for a new FN stay.
  QString inn = edtINN->text(), rnm = edtRNM->text();
  if (fixed || FirstShowing()) {
    inn.clear();
    rnm.clear();
    if (!P.FirstTime) {
      TDisconnectGuard disconnect;
      inn = QString::fromStdString(Trim(TableReadStr(kINNField)));
      rnm = QString::fromStdString(Trim(TableReadStr(kRNMField)));
    }
  }
  MarkShown();
  // The limit never cuts the register's INN (an entrepreneur's 12 digits with "Юридическое
  // лицо" left selected): the greyed edit of a re-registration would register the cut number.
  edtINN->setMaxLength(std::max(c.Yur ? 10 : 12, static_cast<int>(inn.size())));
  edtINN->setText(inn);
  edtRNM->setText(rnm);
  if (edtINN->isEnabled()) {
    edtINN->setFocus();
    edtINN->setCursorPosition(0);
  }
}

void TfmINN::ClearEntries() {
  edtINN->clear();
  edtRNM->clear();
}

void TfmINN::Next() {
  const std::string inn = edtINN->text().toStdString();
  const std::string rnm = edtRNM->text().toStdString();
  if (!IsValidINNText(inn)) Fail("Введен некорректный ИНН!");
  if (rnm.empty()) Fail("Введите РНМ!");
  std::string serial;
  {
    TDisconnectGuard disconnect;
    auto& d = DriverObject();
    CheckDriverResult(d.ReadSerialNumber());
    serial = d.SerialNumber();
  }
  if (!CheckRNM(Trim(rnm), Trim(inn), Trim(serial)) && !AskForeignRNM(this)) Abort();
  auto& P = Controller().RegParams;
  P.INN = inn;
  P.RNM = rnm;
  Controller().NextPageClass = "TfmWorkMode";
}
