/*
 * Declares the page class: its constructor builds the title, cliché, trailer and finish controls,
 * the five public handlers are the buttons' actions, and the private members are the widgets those
 * handlers read.
 */
#pragma once
// TfmPrintHeader ("Клише"): document title, cliché, advertising trailer and the end of a
// document.

#include "untPages.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmPrintHeader : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintHeader(QWidget* parent = nullptr);

  void btnPrintDocumentTitleClick();
  void btnPrintDocumentTitle2Click();
  void btnPrintClicheClick();
  void btnPrintTrailerClick();
  void btnFinishDocumentClick();

 private:
  QSpinBox* seDocumentNumber;
  QLineEdit* edtDocumentName;
  QLineEdit* edtOpenDocumentNumber;
  QCheckBox* chbPrintTrailer;
  QPushButton* btnPrintDocumentTitle;
  QPushButton* btnPrintDocumentTitle2;
  QPushButton* btnPrintCliche;
  QPushButton* btnPrintTrailer;
  QPushButton* btnFinishDocument;
};
