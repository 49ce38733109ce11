#pragma once
// TfmConnectionSettings: the emulated driver's own settings dialog, which its
// ShowProperties opens, as the installed driver opens its own. The programs reach it only
// through the driver contract (ShowProperties); a program's start installs it once.

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zentor {
class CallContext;
struct Device;
}

class TfmConnectionSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TfmConnectionSettings(QWidget* parent = nullptr);

  // Fills the inputs from the driver object's settings, and back.
  void LoadFrom(const zentor::CallContext& Context);
  void SaveTo(zentor::CallContext& Context) const;

  // Asks, then makes the emulated register a fresh one at once: its FN, counters, tables
  // and goods forgotten, in memory and in its store. The driver's settings stay. "Нет" is
  // the default answer, so Enter keeps the register.
  void btnFreshRegisterClick();
  // What OK applies to the register beside the settings: the new FN asked for by
  // "Установить новый ФН" (Cancel leaves the register as it was).
  void ApplyToRegister();

 protected:
  // Once its layout has taken a change, the dialog grows to show its texts whole.
  bool event(QEvent* Event) override;

 private:
  QComboBox* cbConnectionType;
  QSpinBox* seComNumber;
  QComboBox* cbBaudRate;
  QSpinBox* seTimeout;
  QLineEdit* edtComputerName;
  QLineEdit* edtIPAddress;
  QSpinBox* seTCPPort;
  QLineEdit* edtPassword;
  // The register's FN: once its fiscal mode is closed, a new one can be put in.
  QLabel* lblFN;
  QPushButton* btnReplaceFN;
  std::shared_ptr<zentor::Device> FDevice;
  bool FReplaceFN = false;  // "Установить новый ФН" pressed: done on OK
  QString FOkText;          // the OK button's caption, as the note names it

  void btnReplaceFNClick();
  // Shows the register's FN as it is now, and what OK will do to it.
  void UpdateFN();
  QLabel* lblStorePath;
  QPushButton* btnFreshRegister;
};

// Makes the driver's ShowProperties open the dialog (through the dialogs interface). OK
// applies the settings to the object and to the driver's store, as the driver keeps them.
void RegisterConnectionSettingsDialog();
