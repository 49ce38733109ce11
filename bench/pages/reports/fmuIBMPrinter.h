#pragma once
// TfmIBMPrinter ("Принтер IBM"): the status of a printer of the IBM command set, its
// counters and open-shift data, the eight status bytes and every bit of them decoded.

#include "untPages.h"

class QPlainTextEdit;

class TfmIBMPrinter : public TPage {
  Q_OBJECT
 public:
  explicit TfmIBMPrinter(QWidget* parent = nullptr);

  void btnGetIBMStatusClick();
  void btnGetShortIBMStatusClick();
  void btnClearClick();

  // Line shapes of the memo.
  static QString GetStatusByteText(int ByteNumber, int Value);
  static QString BitText(int Value, int ByteNumber, int BitNumber, const QString& Text);

 private:
  void AddLine(const QString& Value, const QString& Label);
  void AddBitText(int Value, int ByteNumber, int BitNumber, const char* Text);
  void AddBitText2(int Value, int BitNumber, const char* Text);
  void AddSeparator();
  void AddStatusBytes();
  void AddStatusBits();
  int StatusByte(int Number);

  QPlainTextEdit* Memo;
};
