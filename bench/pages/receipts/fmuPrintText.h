/*
 * Declares the "Текст" page: public click handlers that the page wires to its buttons, a showEvent
 * override, and private helpers that set the ribbon choices and keep the line count label in step
 * with the memo. Construction is split into creating the inputs, creating the buttons and laying
 * them out. The check boxes, the string field, the font spin box and the memo are the inputs the
 * handlers read.
 */
#pragma once
// TfmPrintText ("Текст"): non-fiscal documents, one string in each of the driver's ways,
// and a whole memo printed line by line with a font, which "Прервать" stops.

#include "untPages.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmPrintText : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintText(QWidget* parent = nullptr);

  void btnOpenNonFiscalDocumentClick();
  void btnCloseNonFiscalDocumentClick();
  void btnPrintStringClick();
  void btnPrintStringWithWrapClick();
  void btnPrintWideStringClick();
  void btnPrintStringWithFontClick();
  void btnPrintClick();
  void btnOpenClick();
  void btnSaveClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetRibbons();
  void UpdateLineCount();

  void CreateInputs();
  void CreateButtons();
  void CreateLayout();

  QCheckBox* chbUseReceiptRibbon;
  QCheckBox* chbUseJournalRibbon;
  QCheckBox* chbUseSlipDocument;
  QCheckBox* chbCarryStrings;
  QCheckBox* chbDelayedPrint;
  QCheckBox* chbUseSlipCheck;
  QLineEdit* edtStringForPrinting;
  QSpinBox* seFontType;
  QPlainTextEdit* Memo;
  QLabel* lblLineCount;
  QPushButton* btnOpenNonFiscalDocument;
  QPushButton* btnCloseNonFiscalDocument;
  QPushButton* btnPrintString;
  QPushButton* btnPrintStringWithWrap;
  QPushButton* btnPrintWideString;
  QPushButton* btnPrintStringWithFont;
  QPushButton* btnPrint;
  QPushButton* btnStop;
  QPushButton* btnOpen;
  QPushButton* btnSave;
};
