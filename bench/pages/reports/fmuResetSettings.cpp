#include "fmuResetSettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmResetSettings::TfmResetSettings(QWidget* parent) : TPage(parent) {
  setObjectName("fmResetSettings");
  setWindowTitle(GetRes("Обнуление"));

  btnResetSettings =
      Named(new QPushButton(GetRes("Технологическое обнуление")), "btnResetSettings", "ResetSettings");
  btnResetSummary = Named(new QPushButton(GetRes("Общее гашение")), "btnResetSummary", "ResetSummary");
  btnInitEEPROM = Named(new QPushButton(GetRes("Инициализировать EEPROM")), "btnInitEEPROM", "InitEEPROM");

  auto* grid = new QGridLayout(this);
  grid->addWidget(btnResetSettings, 0, 0);
  grid->addWidget(btnResetSummary, 1, 0);
  grid->addWidget(btnInitEEPROM, 2, 0);
  grid->addWidget(new QLabel(GetRes("(для Белорусского ФР)")), 2, 1);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(3, 1);

  ConnectAction(btnResetSettings, &TfmResetSettings::btnResetSettingsClick);
  ConnectAction(btnResetSummary, &TfmResetSettings::btnResetSummaryClick);
  ConnectAction(btnInitEEPROM, &TfmResetSettings::btnInitEEPROMClick);
}

void TfmResetSettings::btnResetSettingsClick() { Driver().ResetSettings(); }

void TfmResetSettings::btnResetSummaryClick() { Driver().ResetSummary(); }

void TfmResetSettings::btnInitEEPROMClick() { Driver().InitEEPROM(); }
