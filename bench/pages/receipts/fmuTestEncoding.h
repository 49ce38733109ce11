#pragma once
// TfmTestEncoding ("Кодировки"): code-page tables and an Armenian sample put into a memo,
// which prints line by line with a chosen font; "Прервать" stops the print.

#include <QStringList>
#include <atomic>

#include "untPages.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmTestEncoding : public TPage {
  Q_OBJECT
 public:
  explicit TfmTestEncoding(QWidget* parent = nullptr);

  // Re-enabling the buttons also disables "Прервать": it closes every print action.
  void EnableButtons(bool Value) override;

  void btnPrintClick();
  void btnStopClick();
  void btnOpenClick();
  void btnSaveClick();
  void edtFontCodepageClick();
  void edtEcrCodePageClick();
  void btnArmenianTextClick();
  void btnFont1Click();

  // The samples: characters 0..255, the register's own characters asked by numeric
  // references, and U+0530..U+058F.
  static QStringList FontCodePageLines();
  static QStringList EcrCodePageLines();
  static QStringList ArmenianLines();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateLineCount();

  std::atomic<bool> FStop{false};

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
