/*
 * Chooses between a serial port and TCP and takes the system administrator's password. Next gives
 * that password to the driver as both of its passwords before the wizard moves on to the port
 * search or the TCP page.
 */
#include "fmuSelectPortType.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "SysUtils.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untWizardControls.h"

TfmSelectPortType::TfmSelectPortType(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  listBox = NewChoiceList(this, layout, {Tr("COM-порт"), Tr("TCP (Ethernet, WiFi, RNDIS)")});
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  lbl1 = new QLabel(Tr("Пароль системного администратора:"), this);
  lbl1->setObjectName("lbl1");
  // Shown until the first FormShow puts the driver's own password here.
  edtSysAdminPassword = new QLineEdit("58", this);
  edtSysAdminPassword->setObjectName("edtSysAdminPassword");
  edtSysAdminPassword->setFixedWidth(100);
  edtSysAdminPassword->setEchoMode(QLineEdit::Password);  // a password is never shown
  row->addWidget(lbl1);
  row->addSpacing(10);
  row->addWidget(edtSysAdminPassword);
  row->addStretch(1);
  layout->addLayout(row);
}

// A double click on the page calls the controller's Next.
void TfmSelectPortType::mouseDoubleClickEvent(QMouseEvent*) { Controller().Next(); }

// The first entry and the driver's password until the next job; back on the page the user's
// choice and password stay.
void TfmSelectPortType::FormShow() {
  if (!FirstShowing()) {
    listBox->setFocus();
    return;
  }
  SelectFirst(listBox);
  edtSysAdminPassword->setText(QString::number(DriverObject().SysAdminPassword()));
  MarkShown();
}

void TfmSelectPortType::Next() {
  auto& d = DriverObject();
  d.setSysAdminPassword(StrToInt(edtSysAdminPassword->text().toStdString()));
  // The ordinary password is set to the same typed value.
  d.setPassword(d.SysAdminPassword());
  // Row 0 is the serial port; any other row, and no selection too, goes to the TCP page.
  if (listBox->currentRow() == 0) {
    Controller().IsComConnection = true;
    Controller().NextPageClass = "TfmSearchDevice";
  } else {
    Controller().IsComConnection = false;
    Controller().NextPageClass = "TfmTCPParams";
  }
}
