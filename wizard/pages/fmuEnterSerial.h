#pragma once
// TfmEnterSerial: writes the register's factory number when it has none. A scanner's
// "a;b;number" entry becomes the number when Enter is pressed in the edit.

#include <string>

#include "untPages.h"

class QLabel;
class QLineEdit;

class TfmEnterSerial : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmEnterSerial(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;
  void ClearEntries() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The register's number and whether it has one.
  bool IsSerialEntered(std::string& Serial);
  void EnterSerial();

  QLineEdit* edtSerial;
  QLabel* lblInfo;
};
