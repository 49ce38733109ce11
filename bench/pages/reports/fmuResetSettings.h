#pragma once
// TfmResetSettings ("Обнуление"): the technological reset, the general clearing and the
// EEPROM initialisation of Belarusian registers.

#include "untPages.h"

class QPushButton;

class TfmResetSettings : public TPage {
  Q_OBJECT
 public:
  explicit TfmResetSettings(QWidget* parent = nullptr);

  void btnResetSettingsClick();
  void btnResetSummaryClick();
  void btnInitEEPROMClick();

 private:
  QPushButton* btnResetSettings;
  QPushButton* btnResetSummary;
  QPushButton* btnInitEEPROM;
};
