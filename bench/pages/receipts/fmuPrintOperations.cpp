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
#include "PrintControls.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmPrintOperations::TfmPrintOperations(QWidget* parent) : TPage(parent) {
  setObjectName("fmPrintOperations");
  setWindowTitle(GetRes("Операции"));

  chbUseReceiptRibbon = PageCheckBox("chbUseReceiptRibbon", "Чековая лента", "UseReceiptRibbon", true);
  chbUseJournalRibbon = PageCheckBox("chbUseJournalRibbon", "Контрольная лента", "UseJournalRibbon", true);
  chbUseSlipDocument = PageCheckBox("chbUseSlipDocument", "Подкладной документ", "UseSlipDocument", false);
  seStringQuantity = SpinEdit("seStringQuantity", "StringQuantity", 15, 0, 255);
  seRunningPeriod = SpinEdit("seRunningPeriod", "RunningPeriod", 1, 0, 99);
  cbCutType = Named(new QComboBox, "cbCutType", "CutType");
  cbCutType->addItems({GetRes("полная"), GetRes("неполная")});
  cbOperationType = Named(new QComboBox, "cbOperationType", "OperationType");
  cbOperationType->addItems({GetRes("Печать"), GetRes("Очистка")});

  btnFeedDocument = PageButton("btnFeedDocument", "Продвинуть документ", "FeedDocument");
  btnStartTechTest = PageButton("btnStartTechTest", "Начать", "Test");
  btnStopTechTest = PageButton("btnStopTechTest", "Прервать", "InterruptTest");
  btnCutCheck = PageButton("btnCutCheck", "Отрезать чек", "CutCheck");
  btnContinuePrint = PageButton("btnContinuePrint", "Продолжить печать", "ContinuePrint");
  btnJournalOperation = PageButton("btnJournalOperation", "Операция с контрольной лентой", "JournalOperation");

  auto* feed = new QGridLayout;
  feed->addWidget(chbUseReceiptRibbon, 0, 0, 1, 2);
  feed->addWidget(chbUseJournalRibbon, 1, 0, 1, 2);
  feed->addWidget(chbUseSlipDocument, 2, 0, 1, 2);
  feed->addWidget(new QLabel(GetRes("Количество строк:")), 3, 0);
  feed->addWidget(seStringQuantity, 3, 1);
  feed->addWidget(btnFeedDocument, 3, 2);

  auto* testBox = new QGroupBox(GetRes("Тестовый прогон"));
  auto* test = new QGridLayout(testBox);
  test->addWidget(new QLabel(GetRes("Период прогона в минутах:")), 0, 0);
  test->addWidget(seRunningPeriod, 0, 1);
  test->addWidget(btnStartTechTest, 0, 2);
  test->addWidget(btnStopTechTest, 1, 2);

  auto* other = new QGridLayout;
  other->addWidget(new QLabel(GetRes("Тип отрезки:")), 0, 0);
  other->addWidget(cbCutType, 0, 1);
  other->addWidget(btnCutCheck, 0, 2);
  other->addWidget(btnContinuePrint, 1, 2);
  other->addWidget(new QLabel(GetRes("Тип операции:")), 2, 0);
  other->addWidget(cbOperationType, 2, 1);
  other->addWidget(btnJournalOperation, 2, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(feed);
  layout->addWidget(testBox);
  layout->addLayout(other);
  layout->addStretch(1);

  ConnectAction(btnFeedDocument, &TfmPrintOperations::btnFeedDocumentClick);
  ConnectAction(btnStartTechTest, &TfmPrintOperations::btnStartTechTestClick);
  ConnectAction(btnStopTechTest, &TfmPrintOperations::btnStopTechTestClick);
  ConnectAction(btnCutCheck, &TfmPrintOperations::btnCutCheckClick);
  ConnectAction(btnContinuePrint, &TfmPrintOperations::btnContinuePrintClick);
  ConnectAction(btnJournalOperation, &TfmPrintOperations::btnJournalOperationClick);
}

void TfmPrintOperations::btnFeedDocumentClick() {
  TDriver& d = Driver();
  d.setUseReceiptRibbon(chbUseReceiptRibbon->isChecked());
  d.setUseJournalRibbon(chbUseJournalRibbon->isChecked());
  d.setUseSlipDocument(chbUseSlipDocument->isChecked());
  d.setStringQuantity(seStringQuantity->value());
  d.FeedDocument();
}

void TfmPrintOperations::btnStartTechTestClick() {
  TDriver& d = Driver();
  d.setRunningPeriod(seRunningPeriod->value());
  d.Test();
}

void TfmPrintOperations::btnStopTechTestClick() { Driver().InterruptTest(); }

void TfmPrintOperations::btnCutCheckClick() {
  TDriver& d = Driver();
  d.setCutType(cbCutType->currentIndex() == 1);
  d.CutCheck();
}

void TfmPrintOperations::btnContinuePrintClick() { Driver().ContinuePrint(); }

void TfmPrintOperations::btnJournalOperationClick() {
  TDriver& d = Driver();
  d.setOperationType(cbOperationType->currentIndex());
  d.JournalOperation();
}
