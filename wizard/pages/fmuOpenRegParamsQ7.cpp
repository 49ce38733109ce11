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

namespace {

// The file's values get the checks the pages give typed ones, against this register, before
// the registration can write any of them.
bool CheckFileValues(const TRegParams& P) {
  TRegFileCheck check;
  check.FirstTime = P.FirstTime;
  check.NewFN = P.NewFN;
  check.OFDEnabled = P.OFDEnabled;
  check.KKTSerial = P.KKTSerial;
  if (!P.FirstTime && !P.NewFN) {
    check.RegisterINN = TableReadStr(kINNField);
    check.RegisterRNM = TableReadStr(kRNMField);
  }
  check.FieldSize = [](int Table, int Field) { return TableFieldSize(Table, 1, Field); };
  return CheckRegFileValues(P, check);
}

}  // namespace

void TfmOpenRegParamsQ7::Next() {
  const QString name = AskTextFileName(this, Tr("Открыть файл с парметрами (Q7)"), {}, false);
  if (name.isEmpty()) Abort();  // cancelled: the wizard stays here
  auto& P = Controller().RegParams;
  ReadRegFile(name.toStdString(), P);
  // The file asks for the automatic mode; its number comes from the parameter page.
  if (P.WorkModeBit(wmAutomatic) && Trim(P.AutomatNumber).empty())
    Fail("В файле задан автоматический режим, но \"Номер автомата\" не указан.\r\n"
         "Вернитесь на страницу \"Сохранить параметры ФР (Q7)\" и введите номер автомата.");
  bool rnmMatches;
  {
    TDisconnectGuard disconnect;
    auto& d = DriverObject();
    CheckDriverResult(d.FNGetSerial());
    P.FNSerial = d.SerialNumber();
    CheckDriverResult(d.ReadSerialNumber());
    P.KKTSerial = d.SerialNumber();
    rnmMatches = CheckFileValues(P);
    // The file carries the customer's own activities; the other extended modes stay as
    // the register holds them.
    P.WorkModeEx = CustomerWorkModeEx(P, ReadWorkModeEx());
    // Neither the file nor the customer pages give the OFD's web site or the marking code
    // server: the registration writes them back as the register holds them.
    P.OFDUrl = TableReadStr(kOFDUrlField);
    if (P.OFDEnabled) {
      P.ServerKM = TableReadStr(kServerKMField);
      P.PortKM = TableReadInt(kPortKMField);
    }
  }
  if (!rnmMatches && !AskForeignRNM(this)) Abort();
  Controller().NextPageClass = "TfmRegParamsQ7";
}
