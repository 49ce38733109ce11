#pragma once
// TfmPrintAttribute ("Реквизиты"): one attribute of a document, or all 256 numbers blank.

#include "untPages.h"

class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmPrintAttribute : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintAttribute(QWidget* parent = nullptr);

  void btnPrintAttributeClick();
  void btnPrintAttributesClick();

 private:
  QSpinBox* seAttributeNumber;
  QPlainTextEdit* memAttributeValue;
  QPushButton* btnPrintAttribute;
  QPushButton* btnPrintAttributes;
};
