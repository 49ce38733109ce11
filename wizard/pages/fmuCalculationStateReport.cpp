/*
 * A page that prints the FN's settlement state report on Next and leads back to the choice of
 * work.
 */
#include "fmuCalculationStateReport.h"

#include <QLabel>
#include <QVBoxLayout>

#include "untController.h"
#include "untDialogs.h"
#include "untDriverObject.h"

TfmCalculationStateReport::TfmCalculationStateReport(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  auto* lbl1 = new QLabel(Tr("Нажмите \"Далее\" чтобы распечатать отчет о состоянии расчетов"), this);
  lbl1->setObjectName("lbl1");
  layout->addWidget(lbl1);
  layout->addStretch(1);
}

void TfmCalculationStateReport::Next() {
  // The next page is set before printing; the success message appears only once CheckDriverResult
  // has returned.
  Controller().NextPageClass = "TfmSelectWorkType";
  CheckDriverResult(DriverObject().FNBuildCalculationStateReport());
  ShowMessage(this, Tr("Отчет успешно распечатан"));
}
