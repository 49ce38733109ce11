#include "fmuSelectWorkType.h"

#include <QLabel>
#include <QVBoxLayout>

#include "SysUtils.h"
#include "fmuConnectDevice.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untFNState.h"
#include "untWizardControls.h"

TfmSelectWorkType::TfmSelectWorkType(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  listBox = NewChoiceList(this, layout);
  listBox->setFixedWidth(420);
  lblDevice = new QLabel(this);
  lblDevice->setObjectName("lblDevice");
  layout->addWidget(lblDevice, 0, Qt::AlignHCenter);
}

void TfmSelectWorkType::FormShow() {
  auto& c = Controller();
  // "< Назад" leads back to the start, not to the search.
  if (auto* start = c.FindPageByClass<TfmConnectDevice>()) PrevPage = start;
  c.ClearRegParams();
  listBox->clear();
  listBox->addItems({Tr("Регистрация новой ККТ"), Tr("Перерегистрация ККТ без замены ФН"),
                     Tr("Перерегистрация ККТ с заменой ФН"), Tr("Отчет о текущем состоянии расчетов"),
                     Tr("Закрытие архива ФН")});
  {
    TDisconnectGuard disconnect;
    auto& d = DriverObject();
    d.setModelParamNumber(73);
    CheckDriverResult(d.ReadModelParamValue());
    c.RegParams.OFDEnabled = false;
    if (VariantToInt(d.ModelParamValue()) > 0) {
      listBox->addItem(Tr("Настройка связи с ОФД"));
      c.RegParams.OFDEnabled = true;
    }
  }
  SelectFirst(listBox);
  lblDevice->setText(QString::fromStdString(c.KKTName) + Tr(", зав. номер ") + QString::fromStdString(c.KKTSN));
}

void TfmSelectWorkType::Next() {
  auto& c = Controller();
  const int row = listBox->currentRow();
  // Rows 0 to 2: a registration, a re-registration, one with a new FN.
  const bool firstTime = row == 0, newFN = row == 2;
  // A job the FN cannot take stops here, before any page writes to the register: the
  // registrations (rows 0 to 2), the settlement report (3) and the archive closing (4).
  // The OFD link (5) is set up on any FN, before a first registration too.
  if (row >= 0 && row <= 4) {
    TDisconnectGuard disconnect;
    if (row <= 2) CheckFNForRegistration(firstTime, newFN);
    else CheckFNForFiscalJob(row == 4);
  }
  c.IsOFDSettingMode = false;
  switch (row) {
    case 0:
      c.RegParams.FirstTime = true;
      c.NextPageClass = "TFmCheckStatusBeforeRegistration";
      break;
    case 1:
    case 2:
      c.RegParams.FirstTime = false;
      c.RegParams.NewFN = newFN;
      // Customer mode too: the status page makes sure the shift is closed first.
      c.NextPageClass = "TFmCheckStatusBeforeReRegistration";
      break;
    case 3:
      c.NextPageClass = "TfmCalculationStateReport";
      break;
    case 4:
      c.NextPageClass = "TFmCheckStatusBeforeCloseFN";
      break;
    case 5:
      c.IsOFDSettingMode = true;
      c.NextPageClass = "TfmOFDParams";
      break;
    default:
      Abort();  // no job chosen: stay here, silently
  }
}
