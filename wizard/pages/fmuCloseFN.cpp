/*
 * Closes the FN's archive each time the page is shown and reports the outcome in a bold status
 * line. In customer (Q7) mode, a successful close also collects the closing's document, fiscal
 * sign, table texts, date and session into FQ7Params. After that, the factory-code edit and save
 * button appear. The button writes that record to a customer file whose suggested name is built
 * from the register's serial, the document date and the typed factory code.
 */
#include "fmuCloseFN.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "SysUtils.h"
#include "untController.h"
#include "untDialogs.h"
#include "untDriverObject.h"
#include "untWizardControls.h"

TfmCloseFN::TfmCloseFN(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  // Empty at first; FormShow fills it with either the error or the success text.
  lblStatus = NewNote(this, layout, {}, "lblStatus");
  QFont bold = lblStatus->font();
  bold.setBold(true);
  lblStatus->setFont(bold);
  layout->addSpacing(12);
  auto* grid = NewFormGrid(layout);
  edtQ7FactoryCode = NewEdit(this, grid, "edtQ7FactoryCode", Tr("Код завода:"));
  btnSaveQ7 = new QPushButton(Tr("Сохранить в формате Q7..."), this);
  btnSaveQ7->setObjectName("btnSaveQ7");
  auto* row = new QHBoxLayout;
  row->addWidget(btnSaveQ7);
  row->addStretch(1);
  layout->addLayout(row);
  layout->addStretch(1);
  // Clicks run through Guarded with this page.
  connect(btnSaveQ7, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveQ7Click(); }, this); });
}

void TfmCloseFN::FormShow() {
  TDisconnectGuard disconnect;
  // The save controls are hidden before the close is tried, so they stay hidden after a failed
  // close and outside Q7 mode.
  btnSaveQ7->hide();
  CaptionOf(edtQ7FactoryCode)->hide();
  edtQ7FactoryCode->hide();
  auto& d = DriverObject();
  const int code = d.FNCloseFiscalMode();
  // A non-zero result is shown in red with the driver's description, and nothing is collected for
  // the customer file.
  if (code != 0) {
    SetLabelColor(lblStatus, Qt::red);
    lblStatus->setText(Tr("Ошибка при закрытии архива ФН: ") + QString::number(code) + ", " +
                       QString::fromStdString(d.ResultCodeDescription()));
    return;
  }
  SetLabelColor(lblStatus, Qt::black);
  lblStatus->setText(Tr("Архив ФН успешно закрыт "));
  if (!Controller().Q7Mode) return;
  auto& R = FQ7Params;
  R.DocNumber = d.DocumentNumber();
  R.FiscalSign = d.FiscalSignAsString();
  R.Address = Trim(TableReadStr(kAddressField));
  R.PayPlace = Trim(TableReadStr(kPayPlaceField));
  R.UserName = Trim(TableReadStr(kUserField));
  R.INN = Trim(TableReadStr(kINNField));
  R.RNM = Trim(TableReadStr(kRNMField));
  R.KKTSerial = Trim(TableReadStr(kKKTSerialField));
  R.FFD = ReadFFDVersion();
  R.Cashier = Trim(TableReadStr(kCashierField));
  // The record's cashier INN is left empty here; only the other fields are read.
  R.CashierINN.clear();
  R.FNSerial = Trim(TableReadStr(kFNSerialField));
  CheckDriverResult(d.FNGetStatus());
  // FNFindDocument is called after the document number has been taken into R, and the date and
  // time it leaves in the driver are summed into R.DateTime.
  CheckDriverResult(d.FNFindDocument());
  R.DateTime = zentor::TDateTime{d.Date().value + d.Time().value};
  CheckDriverResult(d.FNGetCurrentSessionParams());
  R.SessionNumber = d.SessionNumber();
  // The save controls appear only once every read above has passed its result check.
  btnSaveQ7->show();
  CaptionOf(edtQ7FactoryCode)->show();
  edtQ7FactoryCode->show();
}

// Whether the close succeeded or not, "Далее >" always leads to TfmSelectWorkType.
void TfmCloseFN::Next() { Controller().NextPageClass = "TfmSelectWorkType"; }

void TfmCloseFN::btnSaveQ7Click() {
  const auto& R = FQ7Params;
  const QString name = AskTextFileName(
      this, Tr("Сохранить в формате Q7..."),
      QString::fromStdString(CustomerFileName(q7CloseFN, R.KKTSerial, R.DateTime, edtQ7FactoryCode->text().toStdString())),
      true);
  // An empty name, from a cancelled dialog, writes no file.
  if (!name.isEmpty()) WriteCloseFNFile(name.toStdString(), R);
}
