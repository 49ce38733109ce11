/*
 * Lets the user pick the FFD code for the registration, either 2 or 4, with 2 chosen on the first
 * showing. On Next, firmware that does not match a known version prefix makes picking 4 ask for
 * confirmation. The code is then stored in RegParams.FFD.
 */
#include "fmuFFD.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "SysUtils.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untWizardControls.h"

TfmFFD::TfmFFD(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  auto* grid = NewFormGrid(layout);
  cbbFFD = NewCombo(this, grid, "cbbFFD", Tr("Версия ФФД:"));
  AddFFDChoices(cbbFFD, {2, 4});
  cbbFFD->setFixedWidth(200);
  layout->addStretch(1);
}

// The version picked stays for the job, also when the user goes back without "Далее >".
void TfmFFD::FormShow() {
  if (FirstShowing()) SelectFFD(cbbFFD, 2);
  MarkShown();
}

void TfmFFD::Next() {
  const int Code = cbbFFD->currentData().toInt();
  {
    TDisconnectGuard disconnect;
    auto& d = DriverObject();
    CheckDriverResult(d.GetDeviceMetrics());
    // The firmware check is skipped for UModel 152 and whenever ReadCashCoreParam is true.
    if (d.UModel() != 152 && !ReadCashCoreParam()) {
      CheckDriverResult(d.GetECRStatus());
      const std::string version = d.ECRSoftVersion();
      // Known firmware is any version starting with 'D', or exactly "C.4", "C.3" or "E.3". For
      // example, "C.2" with code 4 asks, and Cancel aborts, leaving the page open.
      const bool known = (!version.empty() && version[0] == 'D') || version == "C.4" || version == "C.3" ||
                         version == "E.3";
      if (!known && Code == 4 &&
          !AskOkCancel(this, Tr("Внимание!"),
                       Tr("Установленная в ККТ версия прошивки\r\nскорее всего несовместима ФФД 1.2\r\n"
                          "Вы уверены, что хотите продолжить?")))
        Abort();
    }
  }
  // Stored only after the guarded block has ended and every check has passed.
  Controller().RegParams.FFD = Code;
  Controller().NextPageClass = "TfmOFDParams";
}
