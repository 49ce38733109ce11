/*
 * A firmware update page: pick a file and a method, answer a series of confirmations, start the
 * update and poll its progress. btnUpdateFirmwareClick runs three checks in order (link, FN
 * version, open shift), and each may ask the user to confirm. Cancel in any question calls Abort.
 * After UpdateFirmware, the timer polls UpdateFirmwareStatus every 300 ms until the status is no
 * longer 1 or a poll fails.
 */
#include "fmuFirmwareUpdate.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDialogs.h"
#include "untDriver.h"

// A plain case-sensitive substring test: "fn 1.2" or "fn_v_1_2" anywhere passes, while "FN 1.2" in
// capitals does not.
bool IsFNCompatibleToFFD12(const std::string& Version) {
  return Version.find("fn 1.2") != std::string::npos || Version.find("fn_v_1_2") != std::string::npos;
}

TfmFirmwareUpdate::TfmFirmwareUpdate(QWidget* parent) : TPage(parent) {
  setObjectName("fmFirmwareUpdate");
  setWindowTitle(GetRes("Прошивка"));

  edtFileName = new QLineEdit(this);
  edtFileName->setObjectName("edtFileName");
  edtFileName->setMaxLength(100);
  edtFileName->setToolTip("FileName");
  btnOpenFile = new QPushButton("...", this);
  btnOpenFile->setObjectName("btnOpenFile");

  cbUpdateMethod = new QComboBox(this);
  cbUpdateMethod->setObjectName("cbUpdateMethod");
  cbUpdateMethod->addItem(GetRes("DFU (подключение по USB)"));
  cbUpdateMethod->addItem(GetRes("XMODEM (подключение по RS-232)"));
  cbUpdateMethod->setCurrentIndex(0);
  cbUpdateMethod->setToolTip("UpdateFirmwareMethod");

  edtFWUpdateStatus = new QLineEdit(this);
  edtFWUpdateStatus->setObjectName("edtFWUpdateStatus");
  edtFWUpdateStatus->setReadOnly(true);
  edtFWUpdateStatus->setToolTip("UpdateFirmwareStatus");

  btnUpdateFirmware = new QPushButton(GetRes("Начать обновление прошивки"), this);
  btnUpdateFirmware->setObjectName("btnUpdateFirmware");
  btnUpdateFirmware->setToolTip("UpdateFirmware");
  btnCancelFirmwareUpdate = new QPushButton(GetRes("Прервать обновление прошивки"), this);
  btnCancelFirmwareUpdate->setObjectName("btnCancelFirmwareUpdate");
  btnCancelFirmwareUpdate->setToolTip("CancelFirmwareUpdate");

  // The timer is created stopped; only btnUpdateFirmwareClick starts it, and only TimerTimer stops
  // it.
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(300);

  auto* grid = new QGridLayout(this);
  auto* lblFileName = new QLabel(GetRes("Файл прошивки:"), this);
  lblFileName->setBuddy(edtFileName);
  grid->addWidget(lblFileName, 0, 0);
  grid->addWidget(edtFileName, 0, 1);
  grid->addWidget(btnOpenFile, 0, 2);
  auto* lblMethod = new QLabel(GetRes("Метод обновления прошивки:"), this);
  lblMethod->setBuddy(cbUpdateMethod);
  grid->addWidget(lblMethod, 1, 0);
  grid->addWidget(cbUpdateMethod, 1, 1, 1, 2);
  auto* lblStatus = new QLabel(GetRes("Состояние обновления:"), this);
  lblStatus->setBuddy(edtFWUpdateStatus);
  grid->addWidget(lblStatus, 2, 0);
  grid->addWidget(edtFWUpdateStatus, 2, 1, 1, 2);
  grid->addWidget(btnUpdateFirmware, 3, 1, 1, 2);
  grid->addWidget(btnCancelFirmwareUpdate, 4, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(5, 1);

  // The file button is wrapped in Guarded here rather than connected with ConnectAction.
  connect(btnOpenFile, &QPushButton::clicked, this, [this] { Guarded([this] { btnOpenFileClick(); }, this); });
  ConnectAction(btnUpdateFirmware, &TfmFirmwareUpdate::btnUpdateFirmwareClick);
  ConnectAction(btnCancelFirmwareUpdate, &TfmFirmwareUpdate::btnCancelFirmwareUpdateClick);
  // Not wrapped, because TimerTimer wraps its own work and needs Guarded's result.
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

void TfmFirmwareUpdate::btnOpenFileClick() {
  // With an empty edit the dialog starts at "upd_app.bin"; otherwise it starts at the current
  // text.
  const QString start = edtFileName->text().isEmpty() ? QStringLiteral("upd_app.bin") : edtFileName->text();
  QString name = Dialogs().openFileName(this, QString(), start, QStringLiteral("*.bin (*.bin);;*.* (*.*)"));
  if (name.isEmpty()) return;
  // The dialog's default extension: a typed name without one gets ".bin".
  if (QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name)) name += QStringLiteral(".bin");
  edtFileName->setText(name);
}

// Returns normally only on OK. Cancel, which is also the default button, and any other answer call
// Abort.
void TfmFirmwareUpdate::Confirm(const QString& Text) {
  const auto answer = Dialogs().messageBox(this, GetRes("Внимание!"), Text, QMessageBox::Warning,
                                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  if (answer != QMessageBox::Ok) Abort();
}

void TfmFirmwareUpdate::btnUpdateFirmwareClick() {
  TDriver& d = Driver();

  // Link: DFU needs the register on USB. The check looks at the port, not at the method.
  int rc = d.GetECRStatus();
  // A negative result goes to Check. A positive one skips this check without a question; the same
  // holds for the FN and shift checks below.
  if (rc < 0) Check(rc);
  if (rc == 0) {
    const int port = d.PortNumber();
    // In the connection page's list, port 0 is RS-232 and 3 is WiFi. Bluetooth (1), USB (2) and
    // the TCP socket (128) pass without a question.
    if (port == 0) {
      Confirm(GetRes("Данный тип подключения не поддерживает прошивку по dfu.\r\n"
                     "Выберите xmodem или подключите аппарат по USB.\r\n"
                     "Все равно продолжить?"));
    } else if (port == 3) {
      // Reads table 14, row 1, field 1. A positive read result or a nonzero field picks the first
      // WiFi text; a zero field picks the second.
      d.setTableNumber(14);
      d.setRowNumber(1);
      d.setFieldNumber(1);
      rc = d.ReadTable();
      if (rc < 0) Check(rc);
      if (rc > 0 || d.ValueOfFieldInteger() != 0) {
        Confirm(GetRes("Данный тип подключения не поддерживает прошивку по dfu.\r\n"
                       "Следует подключиться к УМ напрямую по MicroUSB\r\n"
                       "или установите карту памяти\r\n"
                       "и прошейте через меню \"10. Сервис - SD-Карта\".\r\n"
                       "Все равно продолжить?"));
      } else {
        Confirm(GetRes("Данный тип подключения не поддерживает прошивку по dfu.\r\n"
                       "Прошейте через меню \"10. Сервис - SD-Карта\r\n"
                       "или подключите напрямую к УМ кабель MicroUSB\r\n"
                       "Все равно продолжить?"));
      }
    }
  }

  // FN: firmware for FFD 1.2 on an older FN may lock the register.
  rc = d.FNGetVersion();
  if (rc < 0) Check(rc);
  // A version string without either marker asks; a failed read (positive rc) does not.
  if (rc == 0 && !IsFNCompatibleToFFD12(d.FNSoftVersion())) {
    Confirm(GetRes("Установленная в ККТ версия ФН скорее всего\r\n"
                   "несовместима c прошивкой для ФФД 1.2.\r\n"
                   "Если вы пытаетесь установить прошивку \r\n"
                   "для ФФД 1.2, то это может привести к \r\n"
                   "блокировке ККТ.\r\n"
                   "Вы уверены, что хотите продолжить?"));
  }

  // Shift.
  rc = d.GetECRStatus();
  if (rc < 0) Check(rc);
  // Only mode 4 passes silently; any other mode asks.
  if (rc == 0 && d.ECRMode() != 4) Confirm(GetRes("Смена не закрыта. Продолжить?"));

  // The method goes as the list row, in the order the constructor added them: 0 for DFU, 1 for
  // XMODEM.
  d.setUpdateFirmwareMethod(cbUpdateMethod->currentIndex());
  d.setFileName(edtFileName->text().toStdString());
  d.UpdateFirmware();
  // Polling starts whatever UpdateFirmware returned, so the first status appears within 300 ms.
  Timer->start();
}

// Only asks the driver to cancel; the timer keeps polling until the status leaves 1.
void TfmFirmwareUpdate::btnCancelFirmwareUpdateClick() { Driver().CancelFirmwareUpdate(); }

// Guarded reports whether the body ran without error. The status edit shows "<code>, <message>".
void TfmFirmwareUpdate::TimerTimer() {
  const bool ok = Guarded(
      [this] {
        TDriver& d = Driver();
        const int status = d.UpdateFirmwareStatus();
        edtFWUpdateStatus->setText(QString::number(status) + ", " +
                                   QString::fromStdString(d.UpdateFirmwareStatusMessage()));
        // Any status other than 1 ends polling, so 1 is the only value treated as still in
        // progress.
        if (status != 1) Timer->stop();
      },
      this);
  // A failing poll would fail every 300 ms: stop instead.
  if (!ok) Timer->stop();
}
