/*
 * Collects the register's parameters for the customer (Q7) file. These are the factory code and
 * automat number typed by the user, the FN model picked from three choices, and the register's
 * serial, model and FN serial read from the device. On first showing the automat number is read
 * from its table. Next checks that a typed automat number fits that field, and copies the factory
 * code and automat number into RegParams for the later registration. It then asks for a file name
 * and writes the file. Cancelling the dialog keeps the wizard on this page.
 */
#include "fmuKKTParamsQ7.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QVBoxLayout>

#include "SysUtils.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"
#include "untWizardControls.h"

TfmKKTParamsQ7::TfmKKTParamsQ7(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  auto* grid = NewFormGrid(layout);
  edtFactoryCode = NewEdit(this, grid, "edtFactoryCode", Tr("Код завода:"));
  edtAutomatNumber = NewEdit(this, grid, "edtAutomatNumber", Tr("Номер автомата:"));
  // The selected index, not the text, is turned into the file's FN model by FNModelText.
  cbbModelFN = NewCombo(this, grid, "cbbModelFN", Tr("Модель ФН:"), {"1.0", "1.05", "1.1"});
  layout->addSpacing(12);
  NewNote(this, layout, Tr("Нажмите \"Далее\", чтобы сохранить параметры ФР"), "lblInfo");
  layout->addStretch(1);
}

// The factory code is not cleared here, so it carries over to the next job.
void TfmKKTParamsQ7::ClearEntries() {
  edtAutomatNumber->clear();
  cbbModelFN->setCurrentIndex(0);
}

void TfmKKTParamsQ7::FormShow() {
  if (!FirstShowing()) return;
  TDisconnectGuard disconnect;
  // TableReadStrOrEmpty is used so the edit can start empty.
  edtAutomatNumber->setText(QString::fromStdString(TableReadStrOrEmpty(AutomatNumberField())));
  MarkShown();
}

void TfmKKTParamsQ7::Next() {
  auto& P = Controller().RegParams;
  auto& R = FParams;
  {
    TDisconnectGuard disconnect;
    // The registration writes the number when the customer's file asks for the automatic
    // mode: measured before anything is kept.
    if (!edtAutomatNumber->text().isEmpty()) CheckFitsField(edtAutomatNumber, AutomatNumberField());
    R.FactoryCode = edtFactoryCode->text().toStdString();
    R.AutomatNumber = edtAutomatNumber->text().toStdString();
    // Copied into RegParams so the registration can use the same number later.
    P.AutomatNumber = R.AutomatNumber;
    auto& d = DriverObject();
    CheckDriverResult(d.ReadSerialNumber());
    R.KKTSerial = d.SerialNumber();
    CheckDriverResult(d.GetDeviceMetrics());
    R.KKTModel = d.UDescription();
    R.KKTModelNumber = std::to_string(d.UModel());
    CheckDriverResult(d.FNGetSerial());
    R.FNSerial = d.SerialNumber();
  }
  // Kept in RegParams for the names of later Q7 files.
  P.Q7FactoryCode = R.FactoryCode;
  R.FNModel = FNModelText(cbbModelFN->currentIndex());
  const QDateTime now = QDateTime::currentDateTime();
  // Only today's date goes into the suggested file name; no time is given.
  const auto today = zentor::encodeDateTime(now.date().year(), now.date().month(), now.date().day());
  const QString name = AskTextFileName(
      this, Tr("Сохранить параметры ФР (Q7)"),
      QString::fromStdString(CustomerFileName(q7KKTParams, R.KKTSerial, today, P.Q7FactoryCode)), true);
  if (name.isEmpty()) Abort();  // cancelled: the wizard stays here
  WriteKKTParamsFile(name.toStdString(), R);
  Controller().NextPageClass = "TfmOpenRegParamsQ7";
}
