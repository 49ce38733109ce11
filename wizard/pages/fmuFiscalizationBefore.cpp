#include "fmuFiscalizationBefore.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "CodePage.h"
#include "SysUtils.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untFNState.h"
#include "untRegParams.h"
#include "untWizardControls.h"

QPlainTextEdit* NewReportMemo(QWidget* Page) {
  auto* memo = new QPlainTextEdit(Page);
  memo->setObjectName("Memo");
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return memo;
}

void ShowSlip(QPlainTextEdit* Memo, const TSlip& Slip) {
  QStringList lines;
  for (const auto& line : Slip.FLines) lines << QString::fromStdString(line);
  Memo->setPlainText(lines.join('\n'));
}

namespace {

// A text the registration writes into the register's tables, by the name the report gives it.
struct TWrittenText {
  const char* Name;
  std::string TRegParams::*Value;
  bool (*Written)(const TRegParams& P);
};

bool Always(const TRegParams&) { return true; }

const TWrittenText kWrittenTexts[] = {
    {"Пользователь", &TRegParams::User, Always},
    {"Кассир", &TRegParams::Cashier, Always},
    {"Адрес расчета", &TRegParams::Address, Always},
    {"Место расчета", &TRegParams::PayPlace, Always},
    {"E-mail отправит.", &TRegParams::SenderEmail, Always},
    {"Сайт налог. органа", &TRegParams::TaxOfficeURL, Always},
    {"Имя ОФД", &TRegParams::OFDName, Always},
    {"ИНН ОФД", &TRegParams::OFDINN, Always},
    {"Сайт ОФД", &TRegParams::OFDUrl, Always},
    {"Сервер ОФД", &TRegParams::OFDServer, [](const TRegParams& P) { return P.OFDEnabled; }},
    {"Сервер КМ", &TRegParams::ServerKM, [](const TRegParams& P) { return P.FFD == 4; }},
    {"Номер автомата", &TRegParams::AutomatNumber, [](const TRegParams& P) { return P.WorkModeBit(wmAutomatic); }},
};

// P's texts as the register keeps them, in its code page: a character it lacks is a "?".
// Answers the names of the written texts that lose characters so.
QStringList KeepAsTheRegister(TRegParams& P) {
  QStringList lost;
  for (const TWrittenText& t : kWrittenTexts) {
    std::string& value = P.*t.Value;
    std::string kept = utf8AsKeptIn(CodePage::Cp866, value);
    if (kept == value) continue;
    if (t.Written(P)) lost << Tr(t.Name);
    value = std::move(kept);
  }
  return lost;
}

}  // namespace

TfmFiscalizationBefore::TfmFiscalizationBefore(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  lbl1 = new QLabel(this);
  lbl1->setObjectName("lbl1");
  layout->addWidget(lbl1);
  Memo = NewReportMemo(this);
  layout->addWidget(Memo, 1);
  lblCodePage = new QLabel(this);
  lblCodePage->setObjectName("lblCodePage");
  lblCodePage->setWordWrap(true);
  SetLabelColor(lblCodePage, Qt::red);
  lblCodePage->hide();
  layout->addWidget(lblCodePage);
}

void TfmFiscalizationBefore::FormShow() {
  TDisconnectGuard disconnect;
  auto& P = Controller().RegParams;
  lbl1->setText(P.FirstTime ? Tr("Будет произведена регистрация ККТ со следующими параметрами:")
                            : Tr("Будет произведена перерегистрация ККТ со следующими параметрами:"));
  auto& d = DriverObject();
  CheckDriverResult(d.ReadSerialNumber());
  P.KKTSerial = d.SerialNumber();
  CheckDriverResult(d.FNGetSerial());
  P.FNSerial = d.SerialNumber();
  FSlip = TSlip(80);
  FSlip.SetWidth2(24);
  FSlip.SetRightAligned(false);
  FSlip.Clear();
  // The texts as the register will keep them, so what is confirmed is what is written.
  TRegParams kept = P;
  const QStringList lost = KeepAsTheRegister(kept);
  BuildRegReport(FSlip, kept, false);
  ShowSlip(Memo, FSlip);
  lblCodePage->setText(Tr("В кодировке ККТ нет некоторых символов, вместо них будет записан знак \"?\": ") +
                       lost.join(", "));
  lblCodePage->setVisible(!lost.isEmpty());
}

void TfmFiscalizationBefore::Next() {
  // Back from the result page, "Далее >" would register a second time: only on request.
  if (Controller().RegistrationDone &&
      !AskOkCancel(this, Tr("Внимание!"), Tr("Регистрация уже выполнена.\r\nВыполнить регистрацию повторно?")))
    Abort();
  {
    TDisconnectGuard disconnect;
    // An FN that cannot take this registration, or a shift opened since the status page (by
    // another program), would refuse it only after the tables are written.
    CheckFNForRegistration(Controller().RegParams.FirstTime, Controller().RegParams.NewFN);
    CheckShiftClosed();
    RegisterKKT(Controller().RegParams);
  }
  Controller().RegistrationDone = true;
  Controller().NextPageClass = "TfmFiscalizationInfo";
}
