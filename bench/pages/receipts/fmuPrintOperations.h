/*
 * Declares the paper-operations page. Each public handler is the target of one action button and
 * pushes that button's controls into the driver before a single driver call.
 */
#pragma once
// TfmPrintOperations ("Операции"): paper feed and cut, the technological run, continuing
// an interrupted print and the journal ribbon.

#include "untPages.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

class TfmPrintOperations : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintOperations(QWidget* parent = nullptr);

  void btnFeedDocumentClick();
  void btnStartTechTestClick();
  void btnStopTechTestClick();
  void btnCutCheckClick();
  void btnContinuePrintClick();
  void btnJournalOperationClick();

 private:
  QCheckBox* chbUseReceiptRibbon;
  QCheckBox* chbUseJournalRibbon;
  QCheckBox* chbUseSlipDocument;
  QSpinBox* seStringQuantity;
  QSpinBox* seRunningPeriod;
  // Only its index reaches the driver, so its item order matters.
  QComboBox* cbCutType;
  QComboBox* cbOperationType;
  QPushButton* btnFeedDocument;
  QPushButton* btnStartTechTest;
  QPushButton* btnStopTechTest;
  QPushButton* btnCutCheck;
  QPushButton* btnContinuePrint;
  QPushButton* btnJournalOperation;
};
