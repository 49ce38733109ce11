/*
 * Shows the result of a registration just performed. FormShow reads the result back from the FN
 * and the register's tables into RegParams, then builds a report slip as wide as the register's
 * font 1 line. The memo text can be printed line by line on the register, saved as UTF-8 text, or,
 * in Q7 mode, saved as the customer's registration file. RegParams.DocType, set while reading,
 * tells that file whether this was a first registration or a re-registration.
 */
#include "fmuFiscalizationInfo.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "SysUtils.h"
#include "WholeFile.h"
#include "fmuFiscalizationBefore.h"
#include "untController.h"
#include "untDialogs.h"
#include "untDriverObject.h"
#include "untQ7Files.h"

namespace {

// Tries per printed line, and the pause in milliseconds between them, for RepeatWhileBusy.
constexpr int kPrintAttempts = 5;
constexpr int kPrintPauseMs = 50;
// Save-dialog filter: text files first, then all files.
const char* const kTextFilter = "*.txt (*.txt);;*.* (*)";

}  // namespace

int GetFontLineWidth(int FontNumber) {
  auto& d = DriverObject();
  // The font type must be set before GetFontMetrics, which reports metrics for that font.
  d.setFontType(FontNumber);
  CheckDriverResult(d.GetFontMetrics());
  // Characters per line are the print width divided by the character width, for example 576 / 12 =
  // 48. A zero character width gives 40 instead of dividing by zero.
  return d.CharWidth() == 0 ? 40 : d.PrintWidth() / d.CharWidth();
}

TfmFiscalizationInfo::TfmFiscalizationInfo(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  lbl1 = new QLabel(this);
  lbl1->setObjectName("lbl1");
  layout->addWidget(lbl1);
  auto* row = new QHBoxLayout;
  Memo = NewReportMemo(this);
  row->addWidget(Memo, 1);
  auto* buttons = new QVBoxLayout;
  // Creates a named button in the right-hand column and connects its click, through
  // ConnectGuarded, to the given member function of this page.
  auto button = [&](const char* name, const char* text, void (TfmFiscalizationInfo::*handler)()) {
    auto* b = new QPushButton(Tr(text), this);
    b->setObjectName(name);
    buttons->addWidget(b);
    ConnectGuarded(b, this, [this, handler] { (this->*handler)(); });
    return b;
  };
  btnPrintReceipt = button("btnPrintReceipt", "Распечатать чек для регистрации в ЛК ОФД",
                           &TfmFiscalizationInfo::btnPrintReceiptClick);
  btnSave = button("btnSave", "Сохранить...", &TfmFiscalizationInfo::btnSaveClick);
  btnSaveQ7 = button("btnSaveQ7", "Сохранить в формате Q7...", &TfmFiscalizationInfo::btnSaveQ7Click);
  // Hidden until ShowResultReport shows it in Q7 mode.
  btnSaveQ7->hide();
  buttons->addStretch(1);
  row->addLayout(buttons);
  layout->addLayout(row, 1);
  auto* lbl2 = new QLabel(Tr("Необходимо зарегистрировать ККТ в личном кабинете ОФД"), this);
  lbl2->setObjectName("lbl2");
  auto* lbl3 = new QLabel(Tr("Для продолжения нажмите \"Далее\""), this);
  lbl3->setObjectName("lbl3");
  layout->addWidget(lbl2);
  layout->addWidget(lbl3);
}

void TfmFiscalizationInfo::FormShow() {
  TDisconnectGuard disconnect;
  ReadRegistrationResult();
  ShowResultReport();
}

void TfmFiscalizationInfo::Next() { Controller().NextPageClass = "TfmFinalMessage"; }

void TfmFiscalizationInfo::ReadRegistrationResult() {
  TDisconnectGuard disconnect;
  auto& P = Controller().RegParams;
  auto& d = DriverObject();
  // Waits for the registration's printing to finish before the FN is queried.
  CheckDriverResult(d.WaitForPrinting());
  CheckDriverResult(d.FNGetSerial());
  P.FNSerial = d.SerialNumber();
  CheckDriverResult(d.FNGetFiscalizationResult());
  // The date and time the fiscalization result left in the driver are summed into one date-time.
  P.DateTime = zentor::TDateTime{d.Date().value + d.Time().value};
  P.INN = Trim(d.INN());
  P.RNM = Trim(d.KKTRegistrationNumber());
  P.TaxSystem = static_cast<uint8_t>(d.TaxType());
  P.WorkMode = static_cast<uint8_t>(d.WorkMode());
  P.ReasonCode = d.RegistrationReasonCode();
  P.DocNumber = d.DocumentNumber();
  P.FiscalSign = d.FiscalSignAsString();
  P.KKTSerial = Trim(TableReadStr(kKKTSerialField));
  P.Cashier = Trim(TableReadStr(kCashierField));
  P.User = Trim(TableReadStr(kUserField));
  P.Address = Trim(TableReadStr(kAddressField));
  P.OFDName = Trim(TableReadStr(kOFDNameField));
  P.OFDUrl = Trim(TableReadStr(kOFDUrlField));
  P.OFDINN = Trim(TableReadStr(kOFDINNField));
  // These two fields are set here rather than read; DocType is 1 after a first registration and 2
  // after a re-registration, and the Q7 file name uses it.
  P.VersionKKT = "001";
  P.DocType = P.FirstTime ? 1 : 2;
}

void TfmFiscalizationInfo::ShowResultReport() {
  const auto& P = Controller().RegParams;
  // The slip width comes from the register's font 1, so the report's lines match what the register
  // prints.
  FSlip = TSlip(GetFontLineWidth(1));
  FSlip.SetRightAligned(true);
  lbl1->setText(P.FirstTime ? Tr("Произведена фискализация ККТ со следующими параметрами:")
                            : Tr("Произведена перерегистрация ККТ со следующими параметрами:"));
  // Cleared before rebuilding, so a repeated showing does not leave the previous report in the
  // memo.
  Memo->clear();
  BuildRegReport(FSlip, P, true);
  ShowSlip(Memo, FSlip);
  btnSaveQ7->setVisible(Controller().Q7Mode);
}

void TfmFiscalizationInfo::btnPrintReceiptClick() {
  TDisconnectGuard disconnect;
  auto& d = DriverObject();
  // The memo's current text is printed, one register string per line.
  for (const QString& line : Memo->toPlainText().split('\n')) {
    d.setStringForPrinting(line.toStdString());
    // A line the register keeps refusing is skipped; the rest still print.
    RepeatWhileBusy(&zentor::TZentor::PrintString, {kPrintAttempts, kPrintPauseMs});
  }
  // Feeds 8 lines after the report and waits for printing before the cut is decided.
  d.setStringQuantity(8);
  CheckDriverResult(d.FeedDocument());
  CheckDriverResult(d.WaitForPrinting());
  d.setCutType(true);
  d.setModelParamNumber(35);
  CheckDriverResult(d.ReadModelParamValue());
  // The cut is attempted only when model parameter 35 reads true.
  if (VariantIsTrue(d.ModelParamValue())) d.CutCheck();
}

void TfmFiscalizationInfo::btnSaveClick() {
  // SaveNameWithExt gets the dialog's name and ".txt"; an empty result, as on cancel, saves
  // nothing.
  const QString name = SaveNameWithExt(this, Dialogs().saveFileName(this, Tr("Сохранить..."), {}, kTextFilter), ".txt");
  if (name.isEmpty()) return;
  // A final newline is added so the file ends with a complete line.
  WriteWholeFile(name, (Memo->toPlainText() + "\n").toUtf8());
}

void TfmFiscalizationInfo::btnSaveQ7Click() {
  const auto& P = Controller().RegParams;
  // The suggested name uses the document type, the register's serial, the registration's date and
  // the factory code typed on TfmKKTParamsQ7.
  const QString suggested =
      QString::fromStdString(CustomerFileName(P.DocType, P.KKTSerial, P.DateTime, P.Q7FactoryCode));
  const QString name =
      SaveNameWithExt(this, Dialogs().saveFileName(this, Tr("Сохранить в формате Q7..."), suggested, kTextFilter), ".txt");
  if (name.isEmpty()) return;
  WriteRegFile(name.toStdString(), P);
}
