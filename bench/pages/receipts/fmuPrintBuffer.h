#pragma once
// TfmPrintBuffer ("Буфер"): the register's print buffer: clear it, count its lines, read
// one line or all of them (a loop that "Прервать" stops).

#include <atomic>

#include "untPages.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmPrintBuffer : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintBuffer(QWidget* parent = nullptr);

  // Re-enabling the buttons also disables "Прервать", which only the whole-buffer read uses.
  void EnableButtons(bool Value) override;

  void btnClearPrintBufferClick();
  void btnReadPrintBufferLineNumberClick();
  void btnReadPrintBufferLineClick();
  void btnReadPrintBufferClick();
  void btnStopClick();
  void btnClearClick();

 private:
  std::atomic<bool> FStopFlag{false};

  QComboBox* cbPrintBufferFormat;
  QSpinBox* seLineNumber;
  QPlainTextEdit* Memo;
  QPushButton* btnClearPrintBuffer;
  QPushButton* btnReadPrintBufferLineNumber;
  QPushButton* btnReadPrintBufferLine;
  QPushButton* btnReadPrintBuffer;
  QPushButton* btnStop;
  QPushButton* btnClear;
};
