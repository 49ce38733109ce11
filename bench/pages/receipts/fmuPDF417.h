/*
 * Declares the page that prints a file's bytes as PDF417. btnOpenFileClick fills FData, which Data
 * exposes read-only, and btnPrintPDF417Click sends it with five parameters read from the combos
 * and spin boxes.
 */
#pragma once
// TfmPDF417 ("PDF417"): a file's bytes as a PDF417 code on a receipt printer (VKP80).

#include <QByteArray>

#include "untPages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmPDF417 : public TPage {
  Q_OBJECT
 public:
  explicit TfmPDF417(QWidget* parent = nullptr);

  void btnOpenFileClick();
  void btnPrintPDF417Click();
  void btnCutPaperClick();

  const QByteArray& Data() const { return FData; }

 private:
  QByteArray FData;
  QComboBox* cbColumnCount;
  QSpinBox* seRowCount;
  QComboBox* cbModuleWidth;
  QComboBox* cbSymbolHeight;
  QSpinBox* seErrorCorrectionLevel;
  QComboBox* cbBarcodeAlignment;
  QCheckBox* chbCutPaper;
  QLineEdit* edtStatus;
  QPushButton* btnOpenFile;
  QPushButton* btnPrintPDF417;
  QPushButton* btnCutPaper;
};
