/*
 * Builds the firmware page: a file name, an update method and a status field bound to the driver,
 * plus buttons to start and to cancel the update. Starting runs three checks in turn (the link,
 * the FN's version and the register's mode), and each can raise a warning whose Cancel aborts
 * through Confirm. After that the method index and file name go to the driver, UpdateFirmware is
 * called and a 300 ms timer starts. On each tick, when no other action is running, the timer shows
 * the status, and it stops once the status is not 1 or the poll fails.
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
#include "untPageControls.h"

// Either marker anywhere in the text is enough; for example, a version text containing "fn_v_1_2"
// gives true.
bool IsFNCompatibleToFFD12(const std::string& Version) {
  return Version.find("fn 1.2") != std::string::npos || Version.find("fn_v_1_2") != std::string::npos;
}

TfmFirmwareUpdate::TfmFirmwareUpdate(QWidget* parent) : TPage(parent, "fmFirmwareUpdate", "Прошивка") {
  // No length limit: a chosen path goes to the driver whole.
  edtFileName = PageEdit("edtFileName", "FileName");
  // Choosing a file is no driver action.
  btnOpenFile = PageButton("btnOpenFile", "...");
  ConnectGuarded(btnOpenFile, &TfmFirmwareUpdate::btnOpenFileClick);
  cbUpdateMethod = PageCombo("cbUpdateMethod", "UpdateFirmwareMethod",
                             {"DFU (подключение по USB)", "XMODEM (подключение по RS-232)"});
  edtFWUpdateStatus = ReadOnlyEdit("edtFWUpdateStatus", "UpdateFirmwareStatus");
  btnUpdateFirmware = ActionButton("btnUpdateFirmware", "Начать обновление прошивки", "UpdateFirmware",
                                   &TfmFirmwareUpdate::btnUpdateFirmwareClick);
  btnCancelFirmwareUpdate = ActionButton("btnCancelFirmwareUpdate", "Прервать обновление прошивки",
                                         "CancelFirmwareUpdate", &TfmFirmwareUpdate::btnCancelFirmwareUpdateClick);
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(300);
  // The poll calls the driver: never inside another action; the next tick after it polls.
  connect(Timer, &QTimer::timeout, this, [this] {
    // Running() is checked on each tick, so ticks that fall during an action are dropped rather
    // than queued.
    if (!TWindowAction::Running()) TimerTimer();
  });

  auto* grid = new QGridLayout(this);
  int row = 0;
  AddRow(grid, row, "Файл прошивки:", edtFileName, btnOpenFile);
  AddRow(grid, row, "Метод обновления прошивки:", cbUpdateMethod);
  AddRow(grid, row, "Состояние обновления:", edtFWUpdateStatus);
  AddRow(grid, row, nullptr, btnUpdateFirmware);
  AddRow(grid, row, nullptr, btnCancelFirmwareUpdate);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row, 1);
}

void TfmFirmwareUpdate::btnOpenFileClick() {
  // The dialog opens on the current name, or on upd_app.bin when the field is empty.
  const QString start = edtFileName->text().isEmpty() ? QStringLiteral("upd_app.bin") : edtFileName->text();
  QString name = Dialogs().openFileName(this, QString(), start, QStringLiteral("*.bin (*.bin);;*.* (*.*)"));
  if (name.isEmpty()) return;
  // The dialog's default extension: a typed name without one gets ".bin".
  if (QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name)) name += QStringLiteral(".bin");
  edtFileName->setText(name);
}

void TfmFirmwareUpdate::Confirm(const QString& Text) {
  const auto answer = Dialogs().messageBox(this, GetRes("Внимание!"), Text, QMessageBox::Warning,
                                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  // Cancel is the default button, so only an explicit OK lets the update go on.
  if (answer != QMessageBox::Ok) Abort();
}

void TfmFirmwareUpdate::btnUpdateFirmwareClick() {
  TDriver& d = Driver();

  // Link: DFU needs the register on USB. The check looks at the port, not at the method.
  int rc = d.GetECRStatus();
  // A negative result goes to Check; a positive one skips the link checks without any warning.
  if (rc < 0) Check(rc);
  if (rc == 0) {
    const int port = d.PortNumber();
    // Port values 0 and 3 lead to warnings; any other port goes on without one.
    if (port == 0) {
      Confirm(GetRes("Данный тип подключения не поддерживает прошивку по dfu.\r\n"
                     "Выберите xmodem или подключите аппарат по USB.\r\n"
                     "Все равно продолжить?"));
    } else if (port == 3) {
      d.setTableNumber(14);
      d.setRowNumber(1);
      d.setFieldNumber(1);
      rc = d.ReadTable();
      if (rc < 0) Check(rc);
      // The warning text depends on table 14, row 1, field 1: a failed read or a nonzero value
      // gives the first text, and a zero value gives the second.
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
  // A failed version read skips this warning.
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
  // Any mode other than 4 asks before going on.
  if (rc == 0 && d.ECRMode() != 4) Confirm(GetRes("Смена не закрыта. Продолжить?"));

  // The combo's index is the method: 0 for the first item, 1 for the second.
  d.setUpdateFirmwareMethod(cbUpdateMethod->currentIndex());
  d.setFileName(edtFileName->text().toStdString());
  d.UpdateFirmware();
  // Reached only when every warning was accepted, because Confirm's Abort leaves the method.
  Timer->start();
}

void TfmFirmwareUpdate::btnCancelFirmwareUpdateClick() { Driver().CancelFirmwareUpdate(); }

void TfmFirmwareUpdate::TimerTimer() {
  const bool ok = Guarded(
      [this] {
        TDriver& d = Driver();
        const int status = d.UpdateFirmwareStatus();
        edtFWUpdateStatus->setText(QString::number(status) + ", " +
                                   QString::fromStdString(d.UpdateFirmwareStatusMessage()));
        // Status 1 keeps the polling going; any other value is shown once and stops it.
        if (status != 1) Timer->stop();
      },
      this);
  // A failing poll would fail every 300 ms: stop instead.
  if (!ok) Timer->stop();
}
