/*
 * Builds a test page with one button. Clicking it runs, as a page action, the driver's reboot call
 * for the device; ConnectAction ties the button to that handler.
 */
#include "fmuReboot.h"

#include <QGridLayout>
#include <QPushButton>

#include "LangUtils.h"
#include "untDriver.h"

TfmReboot::TfmReboot(QWidget* parent) : TPage(parent) {
  setObjectName("fmReboot");
  setWindowTitle(GetRes("Перезагрузка"));

  btnReboot = new QPushButton(GetRes("Перезагрузить ККТ"), this);
  btnReboot->setObjectName("btnReboot");
  btnReboot->setToolTip("RebootKKT");

  auto* grid = new QGridLayout(this);
  grid->addWidget(btnReboot, 0, 0);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  ConnectAction(btnReboot, &TfmReboot::btnRebootClick);
}

void TfmReboot::btnRebootClick() { Driver().RebootKKT(); }
