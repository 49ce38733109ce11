#include "fmuOpenRegParamsQ7.h"

#include <QVBoxLayout>

#include "SysUtils.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untQ7Files.h"
#include "untWizardControls.h"

TfmOpenRegParamsQ7::TfmOpenRegParamsQ7(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  NewNote(this, layout, Tr("Нажмите \"Далее\", чтобы выбрать файл с параметрами регистрации"), "lblInfo");
  layout->addStretch(1);
}

void TfmOpenRegParamsQ7::Next() {
  const QString name = AskTextFileName(this, Tr("Открыть файл с парметрами (Q7)"), {}, false);
  if (name.isEmpty()) Abort();  // cancelled: the wizard stays here
  auto& P = Controller().RegParams;
  ReadRegFile(name.toStdString(), P);
  {
    TDisconnectGuard disconnect;
    auto& d = DriverObject();
    CheckDriverResult(d.FNGetSerial());
    P.FNSerial = d.SerialNumber();
    CheckDriverResult(d.ReadSerialNumber());
    P.KKTSerial = d.SerialNumber();
  }
  Controller().NextPageClass = "TfmRegParamsQ7";
}
