/*
 * Collects the names, address, payment place, sender e-mail and cashier INN for the registration.
 * The first showing fills the fields from the job's saved values or the register's table. Next
 * validates them, checks that each fits its register field, and only then copies them into
 * RegParams.
 */
#include "fmuUserParams.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>

#include "QtText.h"
#include "untChecks.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"
#include "untWizardControls.h"

TfmUserParams::TfmUserParams(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  auto* grid = NewFormGrid(layout);
  edtUser = NewEdit(this, grid, "edtUser", Tr("Наименование организации:"));
  edtOperator = NewEdit(this, grid, "edtOperator", Tr("Имя оператора:"));
  edtAddress = NewEdit(this, grid, "edtAddress", Tr("Адрес расчетов:"));
  edtPaymentPlace = NewEdit(this, grid, "edtPaymentPlace", Tr("Место расчетов:"), 256);
  edtSenderEmail = NewEdit(this, grid, "edtSenderEmail", Tr("E-mail отправителя:"), 64);
  edtCashierINN = NewEdit(this, grid, "edtCashierINN", Tr("ИНН кассира*:"), 64);
  layout->addSpacing(8);
  NewNote(this, layout, Tr("* Если нет необходимости передавать ИНН кассира, поле можно оставить пустым"), "lblNote");
  layout->addStretch(1);
}

// Filled once a job; back on the page the user's entries stay, and the sender e-mail follows
// a change made on the OFD page.
void TfmUserParams::FormShow() {
  if (FirstShowing()) FillUserParams();
  else FSenderEmail.Refresh(edtSenderEmail, Q(Controller().RegParams.SenderEmail));
  MarkShown();
}

// Empties all six fields; the sender e-mail helper is left as it is.
void TfmUserParams::ClearEntries() {
  for (QLineEdit* edit : {edtUser, edtOperator, edtAddress, edtPaymentPlace, edtSenderEmail, edtCashierINN})
    edit->clear();
}

void TfmUserParams::FillUserParams() {
  TDisconnectGuard disconnect;
  const auto& P = Controller().RegParams;
  // A value kept in this job wins, and an empty one is read from the register's table; the payment
  // place is read through TableReadStrOrEmpty instead.
  edtUser->setText(Q(!P.User.empty() ? P.User : TableReadStr(kUserField)));
  edtOperator->setText(Q(!P.Cashier.empty() ? P.Cashier : TableReadStr(kCashierField)));
  edtAddress->setText(Q(!P.Address.empty() ? P.Address : TableReadStr(kAddressField)));
  edtPaymentPlace->setText(Q(!P.PayPlace.empty() ? P.PayPlace : TableReadStrOrEmpty(kPayPlaceField)));
  FSenderEmail.Take(edtSenderEmail, Q(P.SenderEmail));
}

void TfmUserParams::ValidateUserParams() {
  // With both address and payment place empty, no address is required; a payment place without an
  // address fails on the address.
  const bool NoPlace = edtAddress->text().isEmpty() && edtPaymentPlace->text().isEmpty();
  RequireValue(edtUser->text(), "Наименование организации");
  RequireValue(edtOperator->text(), "Имя оператора");
  if (!NoPlace) RequireValue(edtAddress->text(), "Адрес организации");
  // FFD values above 1 also need a payment place, or the user's consent to go on without one, and
  // a valid sender e-mail.
  if (Controller().RegParams.FFD > 1) {
    // A cancelled question fails as a missing payment place, since RequireValue gets an empty
    // value.
    if (!NoPlace && edtPaymentPlace->text().isEmpty() &&
        !AskOkCancel(this, Tr("Внимание"), Tr("Не введено место расчета\r\nПродолжить?\r\n"), false))
      RequireValue({}, "Место расчетов");
    RequireValue(edtSenderEmail->text(), "E-mail отправителя");
    if (!IsValidEmail(Text(edtSenderEmail))) Fail("Введен некорректный E-mail отправителя");
  }
  // The cashier INN is optional, but a typed one must be valid.
  if (!edtCashierINN->text().isEmpty() && !IsValidINNText(Text(edtCashierINN)))
    Fail("Введен невалидный \"ИНН кассира\" !");
}

// Measured against the register's fields before anything is kept: the register would
// refuse a longer text only once the registration has begun writing.
void TfmUserParams::CheckTextsFit() {
  TDisconnectGuard disconnect;
  CheckFitsField(edtUser, kUserField);
  CheckFitsField(edtOperator, kCashierField);
  CheckFitsField(edtAddress, kAddressField);
  CheckFitsField(edtPaymentPlace, kPayPlaceField);
  CheckFitsField(edtSenderEmail, kSenderEmailField);
}

void TfmUserParams::StoreUserParams() {
  TDisconnectGuard disconnect;
  auto& P = Controller().RegParams;
  P.User = Text(edtUser);
  P.Cashier = Text(edtOperator);
  P.Address = Text(edtAddress);
  P.PayPlace = Text(edtPaymentPlace);
  P.SenderEmail = Text(edtSenderEmail);
  P.CashierINN = Text(edtCashierINN);
}

void TfmUserParams::Next() {
  // Storing comes after both checks, so only entries that passed them reach RegParams.
  ValidateUserParams();
  CheckTextsFit();
  StoreUserParams();
  Controller().NextPageClass = "TfmINN";
}
