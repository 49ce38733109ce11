#include "fmuRegParamsQ7.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>

#include "untChecks.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"
#include "untQ7Files.h"
#include "untWizardControls.h"

namespace {

// FFD 1.05 for a register that reports none of the versions listed.
constexpr int kDefaultFFDCode = 2;

}  // namespace

TfmRegParamsQ7::TfmRegParamsQ7(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  auto* grid = NewFormGrid(layout);
  edtCashierName = NewEdit(this, grid, "edtCashierName", Tr("ФИО кассира:"));
  edtCashierPosition = NewEdit(this, grid, "edtCashierPosition", Tr("Должность кассира:"));
  edtCashierINN = NewEdit(this, grid, "edtCashierINN", Tr("ИНН кассира:"), 12);
  edtFNSSite = NewEdit(this, grid, "edtFNSSite", Tr("Сайт ФНС:"));
  edtFNSSite->setText(kTaxServiceURL);
  edtSenderEmail = NewEdit(this, grid, "edtSenderEmail", Tr("Адрес отправителя:"));
  edtSenderEmail->setText(kQ7SenderEmail);
  // Each entry carries the code it writes, under the name the report gives that code.
  cbbFFD = NewCombo(this, grid, "cbbFFD", Tr("Версия ФФД:"));
  AddFFDChoices(cbbFFD, {0, 1, 2, 3, 4});
  cbbReasonCode = NewCombo(this, grid, "cbbReasonCode", Tr("Причина перерегистрации:"),
                           {Tr("Замена ОФД"), Tr("Изменение реквизитов"), Tr("Изменение настроек ККТ")});
  CaptionOf(cbbReasonCode)->setObjectName("lblReasonCode");
  layout->addSpacing(8);
  NewNote(this, layout, Tr("Нажмите \"Далее\""), "lblInfo");
  layout->addStretch(1);
}

void TfmRegParamsQ7::FormShow() {
  const auto& P = Controller().RegParams;
  const bool reason = !P.FirstTime && !P.NewFN;
  CaptionOf(cbbReasonCode)->setVisible(reason);
  cbbReasonCode->setVisible(reason);
  // The version the register runs, so a re-registration keeps it unless the user picks another.
  SelectFFD(cbbFFD, kDefaultFFDCode);
}

void TfmRegParamsQ7::Next() {
  if (edtCashierName->text().isEmpty()) Fail("Введите ФИО кассира!");
  if (edtCashierPosition->text().isEmpty()) Fail("Введите должность кассира!");
  if (!edtCashierINN->text().isEmpty()) {
    bool valid = false;
    try {
      valid = IsValidINN(edtCashierINN->text().toStdString());
    } catch (const std::exception&) {
    }
    if (!valid) Fail("Некорректный ИНН кассира!");
  }
  const QString cashier = edtCashierPosition->text() + " " + edtCashierName->text();
  {
    // Measured before anything is kept: the register would refuse a longer text halfway.
    TDisconnectGuard disconnect;
    CheckFitsField(FieldName(edtCashierPosition) + " + " + FieldName(edtCashierName), cashier, kCashierField);
    CheckFitsField(edtFNSSite, kTaxOfficeURLField);
    CheckFitsField(edtSenderEmail, kSenderEmailField);
  }
  auto& P = Controller().RegParams;
  P.Cashier = cashier.toStdString();
  P.CashierINN = edtCashierINN->text().toStdString();
  P.TaxOfficeURL = edtFNSSite->text().toStdString();
  P.SenderEmail = edtSenderEmail->text().toStdString();
  P.FFD = cbbFFD->currentData().toInt();
  P.ReasonCode = cbbReasonCode->currentIndex() + 2;
  Controller().NextPageClass = "TfmFiscalizationBefore";
}
