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

  void btnClearPrintBufferClick();
  void btnReadPrintBufferLineNumberClick();
  void btnReadPrintBufferLineClick();
  void btnReadPrintBufferClick();
  void btnClearClick();

 private:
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
