#pragma once
// TfmTestEncoding ("Кодировки"): code-page tables and an Armenian sample put into a memo,
// which prints line by line with a chosen font; "Прервать" stops the print.

#include <QStringList>

#include "untPages.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmTestEncoding : public TPage {
  Q_OBJECT
 public:
  explicit TfmTestEncoding(QWidget* parent = nullptr);

  void btnPrintClick();
  void btnOpenClick();
  void btnSaveClick();
  void edtFontCodepageClick();
  void edtEcrCodePageClick();
  void btnArmenianTextClick();
  void btnFont1Click();

  // The samples: characters 0..255, the register's own characters asked by numeric
  // references, and U+0530..U+058F. The memo shows a control character as its picture
  // (U+2400 on), so the CR and LF of the first table row do not break it into three; while
  // the memo holds a sample unchanged, "Печать" prints the sample's own lines.
  static QStringList FontCodePageLines();
  static QStringList EcrCodePageLines();
  static QStringList ArmenianLines();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateLineCount();
  void ShowSample(const QStringList& Lines);

  QStringList FSample;       // the lines of the sample last shown
  QStringList FSampleShown;  // and the memo's lines showing it

  QSpinBox* seFontType;
  QPlainTextEdit* Memo;
  QLabel* lblLineCount;
  QPushButton* btnPrint;
  QPushButton* btnStop;
  QPushButton* btnOpen;
  QPushButton* btnSave;
  QPushButton* edtFontCodepage;
  QPushButton* edtEcrCodePage;
  QPushButton* btnArmenianText;
  QPushButton* btnFont1;
};
