#pragma once
// TfmFirmwareUpdate ("Прошивка"): starts the driver's firmware update from a file and
// polls its progress. Before the start it warns about links and states in which the
// update is likely to fail or to lock the register.

#include <string>

#include "untPages.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

// True when the FN's software version text carries an FFD 1.2 marker (exact case).
bool IsFNCompatibleToFFD12(const std::string& Version);

class TfmFirmwareUpdate : public TPage {
  Q_OBJECT
 public:
  explicit TfmFirmwareUpdate(QWidget* parent = nullptr);

  void btnOpenFileClick();
  void btnUpdateFirmwareClick();
  void btnCancelFirmwareUpdateClick();
  // Every 300 ms while an update runs.
  void TimerTimer();

 private:
  // A warning with OK and Cancel; Cancel ends the action.
  void Confirm(const QString& Text);

  QLineEdit* edtFileName;
  QPushButton* btnOpenFile;
  QComboBox* cbUpdateMethod;
  QLineEdit* edtFWUpdateStatus;
  QPushButton* btnUpdateFirmware;
  QPushButton* btnCancelFirmwareUpdate;
  QTimer* Timer;
};
