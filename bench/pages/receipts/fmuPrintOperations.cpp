/*
 * Builds the paper-handling page. Each button copies only its own controls into the driver's
 * properties and then makes one driver call, so the driver sees only the values for the button
 * pressed. Feed takes the three ribbon choices and a line count. The technological run takes a
 * period in minutes and is stopped by a separate call. Cut, continue printing and the journal
 * operation take at most one combo choice, passed by index.
 */
#include "fmuPrintOperations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "PrintMemo.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmPrintOperations::TfmPrintOperations(QWidget* parent) : TPage(parent, "fmPrintOperations", "Операции") {
  chbUseReceiptRibbon = PageCheckBox("chbUseReceiptRibbon", "Чековая лента", "UseReceiptRibbon", true);
  chbUseJournalRibbon = PageCheckBox("chbUseJournalRibbon", "Контрольная лента", "UseJournalRibbon", true);
  chbUseSlipDocument = PageCheckBox("chbUseSlipDocument", "Подкладной документ", "UseSlipDocument", false);
  // Line count for FeedDocument, from 0 to 255, starting at 15.
  seStringQuantity = SpinEdit("seStringQuantity", "StringQuantity", 15, 0, 255);
  // Run period in minutes, from 0 to 99, starting at 1.
  seRunningPeriod = SpinEdit("seRunningPeriod", "RunningPeriod", 1, 0, 99);
  // The item order fixes the value sent: see btnCutCheckClick.
  cbCutType = PageCombo("cbCutType", "CutType", {"полная", "неполная"});
  cbOperationType = PageCombo("cbOperationType", "OperationType", {"Печать", "Очистка"});

  btnFeedDocument =
      ActionButton("btnFeedDocument", "Продвинуть документ", "FeedDocument", &TfmPrintOperations::btnFeedDocumentClick);
  // Start and stop are two separate driver actions: stopping is the driver's InterruptTest call,
  // not a loop on this page.
  btnStartTechTest = ActionButton("btnStartTechTest", "Начать", "Test", &TfmPrintOperations::btnStartTechTestClick);
  btnStopTechTest =
      ActionButton("btnStopTechTest", "Прервать", "InterruptTest", &TfmPrintOperations::btnStopTechTestClick);
  btnCutCheck = ActionButton("btnCutCheck", "Отрезать чек", "CutCheck", &TfmPrintOperations::btnCutCheckClick);
  btnContinuePrint = ActionButton("btnContinuePrint", "Продолжить печать", "ContinuePrint",
                                  &TfmPrintOperations::btnContinuePrintClick);
  btnJournalOperation = ActionButton("btnJournalOperation", "Операция с контрольной лентой", "JournalOperation",
                                     &TfmPrintOperations::btnJournalOperationClick);

  auto* feed = new QGridLayout;
  feed->addWidget(chbUseReceiptRibbon, 0, 0, 1, 2);
  feed->addWidget(chbUseJournalRibbon, 1, 0, 1, 2);
  feed->addWidget(chbUseSlipDocument, 2, 0, 1, 2);
  feed->addWidget(Caption("Количество строк:"), 3, 0);
  feed->addWidget(seStringQuantity, 3, 1);
  feed->addWidget(btnFeedDocument, 3, 2);

  auto* testBox = new QGroupBox(GetRes("Тестовый прогон"));
  auto* test = new QGridLayout(testBox);
  test->addWidget(Caption("Период прогона в минутах:"), 0, 0);
  test->addWidget(seRunningPeriod, 0, 1);
  test->addWidget(btnStartTechTest, 0, 2);
  test->addWidget(btnStopTechTest, 1, 2);

  auto* other = new QGridLayout;
  other->addWidget(Caption("Тип отрезки:"), 0, 0);
  other->addWidget(cbCutType, 0, 1);
  other->addWidget(btnCutCheck, 0, 2);
  other->addWidget(btnContinuePrint, 1, 2);
  other->addWidget(Caption("Тип операции:"), 2, 0);
  other->addWidget(cbOperationType, 2, 1);
  other->addWidget(btnJournalOperation, 2, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(feed);
  layout->addWidget(testBox);
  layout->addLayout(other);
  layout->addStretch(1);
}

void TfmPrintOperations::btnFeedDocumentClick() {
  TDriver& d = Driver();
  d.setUseReceiptRibbon(chbUseReceiptRibbon->isChecked());
  d.setUseJournalRibbon(chbUseJournalRibbon->isChecked());
  d.setUseSlipDocument(chbUseSlipDocument->isChecked());
  // All four properties are set before FeedDocument, which reads them.
  d.setStringQuantity(seStringQuantity->value());
  d.FeedDocument();
}

void TfmPrintOperations::btnStartTechTestClick() {
  TDriver& d = Driver();
  // The period must be set before Test reads it.
  d.setRunningPeriod(seRunningPeriod->value());
  d.Test();
}

void TfmPrintOperations::btnStopTechTestClick() { Driver().InterruptTest(); }

void TfmPrintOperations::btnCutCheckClick() {
  TDriver& d = Driver();
  // Index 1, «неполная», sets CutType true, and index 0, «полная», sets false. Reordering the
  // combo items would swap the cut.
  d.setCutType(cbCutType->currentIndex() == 1);
  d.CutCheck();
}

void TfmPrintOperations::btnContinuePrintClick() { Driver().ContinuePrint(); }

void TfmPrintOperations::btnJournalOperationClick() {
  TDriver& d = Driver();
  // The index is passed as is: 0 for «Печать», 1 for «Очистка».
  d.setOperationType(cbOperationType->currentIndex());
  d.JournalOperation();
}
