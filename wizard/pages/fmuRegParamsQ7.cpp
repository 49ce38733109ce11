#include "fmuRegParamsQ7.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <stdexcept>

#include "QtText.h"
#include "SysUtils.h"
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
  edtSenderEmail = NewEdit(this, grid, "edtSenderEmail", Tr("Адрес отправителя:"));
  // Each entry carries the code it writes, under the name the report gives that code.
  cbbFFD = NewCombo(this, grid, "cbbFFD", Tr("Версия ФФД:"));
  AddFFDChoices(cbbFFD, {0, 1, 2, 3, 4});
  // The customer's file carries neither the marking server of FFD 1.2 nor the extended
  // reasons its re-registration needs: they are taken here, the server as the register has it.
  edtServerKM = NewEdit(this, grid, "edtServerKM", Tr("Сервер КМ:"), 64);
  edtPortKM = NewEdit(this, grid, "edtPortKM", Tr("Порт сервера КМ:"));
  cbbReasonCode = NewCombo(this, grid, "cbbReasonCode", Tr("Причина перерегистрации:"),
                           {Tr("Замена ОФД"), Tr("Изменение реквизитов"), Tr("Изменение настроек ККТ")});
  CaptionOf(cbbReasonCode)->setObjectName("lblReasonCode");
  const TReasonCodesRow codes = NewReasonCodesRow(this, grid);
  lblReasonCodexEx = codes.Label;
  edtReasonCodes = codes.Edit;
  btnSelectReasonCodes = codes.Button;
  connect(cbbFFD, &QComboBox::currentIndexChanged, this, [this] { EnableMarkingServer(); });
  layout->addSpacing(8);
  NewNote(this, layout, Tr("Нажмите \"Далее\""), "lblInfo");
  layout->addStretch(1);
  SetDefaults();
}

void TfmRegParamsQ7::ClearEntries() {
  edtCashierName->clear();
  edtCashierPosition->clear();
  edtCashierINN->clear();
  edtFNSSite->setText(kTaxServiceURL);
  edtSenderEmail->setText(kQ7SenderEmail);
  cbbReasonCode->setCurrentIndex(0);
  edtReasonCodes->setText("0");
  edtServerKM->clear();
  edtPortKM->clear();
}

void TfmRegParamsQ7::FormShow() {
  const auto& P = Controller().RegParams;
  const bool reason = !P.FirstTime && !P.NewFN;
  CaptionOf(cbbReasonCode)->setVisible(reason);
  cbbReasonCode->setVisible(reason);
  for (QWidget* w : std::initializer_list<QWidget*>{lblReasonCodexEx, edtReasonCodes, btnSelectReasonCodes})
    w->setVisible(!P.FirstTime);
  // The version the register runs, so a re-registration keeps it unless the user picks another;
  // back on the page in this job, the user's pick and server stay.
  if (FirstShowing()) SelectFFD(cbbFFD, kDefaultFFDCode);
  {
    TDisconnectGuard disconnect;
    const QString server = Q(!P.ServerKM.empty() ? P.ServerKM : TableReadStr(kServerKMField));
    const QString port = QString::number(P.PortKM != 0 ? P.PortKM : TableReadInt(kPortKMField));
    if (FirstShowing()) {
      FServerKM.Take(edtServerKM, server);
      FPortKM.Take(edtPortKM, port);
    } else {
      FServerKM.Refresh(edtServerKM, server);
      FPortKM.Refresh(edtPortKM, port);
    }
  }
  MarkShown();
  EnableMarkingServer();
}

void TfmRegParamsQ7::EnableMarkingServer() {
  const bool ffd12 = cbbFFD->currentData().toInt() == 4;
  for (QLineEdit* e : {edtServerKM, edtPortKM}) {
    e->setEnabled(ffd12);
    CaptionOf(e)->setEnabled(ffd12);
  }
}

void TfmRegParamsQ7::Next() {
  if (edtCashierName->text().isEmpty()) Fail("Введите ФИО кассира!");
  if (edtCashierPosition->text().isEmpty()) Fail("Введите должность кассира!");
  if (!edtCashierINN->text().isEmpty() && !IsValidINNText(edtCashierINN->text().toStdString()))
    Fail("Некорректный ИНН кассира!");
  auto& P = Controller().RegParams;
  const int ffd = cbbFFD->currentData().toInt();
  const QString cashier = edtCashierPosition->text() + " " + edtCashierName->text();
  {
    // Measured before anything is kept: the register would refuse a longer text halfway.
    TDisconnectGuard disconnect;
    CheckFitsField(FieldName(edtCashierPosition) + " + " + FieldName(edtCashierName), cashier, kCashierField);
    CheckFitsField(edtFNSSite, kTaxOfficeURLField);
    CheckFitsField(edtSenderEmail, kSenderEmailField);
    if (ffd == 4) CheckFitsField(edtServerKM, kServerKMField);
  }
  // FFD 1.2 as the OFD and work mode pages of the other roads ask for it.
  int portKM = StrToIntDef(edtPortKM->text().trimmed().toStdString(), 0);
  if (ffd == 4) {
    RequireValue(edtServerKM->text(), "Сервер KM");
    RequireValue(edtPortKM->text(), "Порт сервера KM");
    portKM = PortOf(edtPortKM);
  }
  const std::uint32_t codes = P.FirstTime ? P.ReasonCodesEx : ReasonCodesOf(edtReasonCodes);
  if (ffd == 4 && !P.FirstTime) RequireReasonCodes(codes);
  P.ServerKM = edtServerKM->text().toStdString();
  P.PortKM = portKM;
  P.ReasonCodesEx = codes;
  P.Cashier = cashier.toStdString();
  P.CashierINN = edtCashierINN->text().toStdString();
  P.TaxOfficeURL = edtFNSSite->text().toStdString();
  P.SenderEmail = edtSenderEmail->text().toStdString();
  P.FFD = ffd;
  P.ReasonCode = cbbReasonCode->currentIndex() + 2;
  Controller().NextPageClass = "TfmFiscalizationBefore";
}
