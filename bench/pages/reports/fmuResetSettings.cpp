/*
 * Offers three buttons, each calling one driver reset method directly with no memo output. The
 * caption beside the third marks it for Belarusian registers.
 */
#include "fmuResetSettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmResetSettings::TfmResetSettings(QWidget* parent) : TPage(parent, "fmResetSettings", "Обнуление") {
  btnResetSettings = ActionButton("btnResetSettings", "Технологическое обнуление", "ResetSettings",
                                  &TfmResetSettings::btnResetSettingsClick);
  btnResetSummary =
      ActionButton("btnResetSummary", "Общее гашение", "ResetSummary", &TfmResetSettings::btnResetSummaryClick);
  btnInitEEPROM =
      ActionButton("btnInitEEPROM", "Инициализировать EEPROM", "InitEEPROM", &TfmResetSettings::btnInitEEPROMClick);

  auto* grid = new QGridLayout(this);
  grid->addWidget(btnResetSettings, 0, 0);
  grid->addWidget(btnResetSummary, 1, 0);
  grid->addWidget(btnInitEEPROM, 2, 0);
  grid->addWidget(Caption("(для Белорусского ФР)"), 2, 1);
  // The empty column 2 and row 3 take the spare space, which keeps the buttons at their natural
  // size in the top left.
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(3, 1);
}

// None of the three handlers checks the result code.
void TfmResetSettings::btnResetSettingsClick() { Driver().ResetSettings(); }

void TfmResetSettings::btnResetSummaryClick() { Driver().ResetSummary(); }

void TfmResetSettings::btnInitEEPROMClick() { Driver().InitEEPROM(); }
