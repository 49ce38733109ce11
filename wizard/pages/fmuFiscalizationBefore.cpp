#include "fmuFiscalizationBefore.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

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

TfmFiscalizationBefore::TfmFiscalizationBefore(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  lbl1 = new QLabel(this);
  lbl1->setObjectName("lbl1");
  layout->addWidget(lbl1);
  Memo = NewReportMemo(this);
  layout->addWidget(Memo, 1);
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
  BuildRegReport(FSlip, P, false);
  ShowSlip(Memo, FSlip);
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
