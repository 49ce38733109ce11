#pragma once
// TfmConnectionSettings: the driver's own settings dialog, which ShowProperties opens
// (the emulated driver has none, so the program lends it this one).

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zentor {
class CallContext;
}

class TfmConnectionSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TfmConnectionSettings(QWidget* parent = nullptr);

  // Fills the inputs from the driver object's settings, and back.
  void LoadFrom(const zentor::CallContext& Context);
  void SaveTo(zentor::CallContext& Context) const;

 private:
  QComboBox* cbConnectionType;
  QSpinBox* seComNumber;
  QComboBox* cbBaudRate;
  QSpinBox* seTimeout;
  QLineEdit* edtComputerName;
  QLineEdit* edtIPAddress;
  QSpinBox* seTCPPort;
  QLineEdit* edtPassword;
};

// Makes the driver's ShowProperties open the dialog (through the dialogs interface). OK
// applies the settings to the object and to the driver's store, as the driver keeps them.
void RegisterConnectionSettingsDialog();
