/*
 * Builds the page with one button that calls the driver's RebootKKT.
 */
#include "fmuReboot.h"

#include <QGridLayout>
#include <QPushButton>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmReboot::TfmReboot(QWidget* parent) : TPage(parent, "fmReboot", "Перезагрузка") {
  btnReboot = ActionButton("btnReboot", "Перезагрузить ККТ", "RebootKKT", &TfmReboot::btnRebootClick);

  auto* grid = new QGridLayout(this);
  grid->addWidget(btnReboot, 0, 0);
  // The column and row stretches keep the button at the top left.
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
}

void TfmReboot::btnRebootClick() { Driver().RebootKKT(); }
