#pragma once
// TfmDB ("БД чеков"): finds one fiscal document in the driver's receipt database by its
// number, shows it and can print it again.

#include "untPages.h"

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDriver;

// The query inputs both receipt database pages share: the FN serial number and the
// database folder, each of which may stay empty, with the note that says so. Added to
// Grid from Row on; answers the next free row.
int AddDBQueryInputs(QGridLayout* Grid, int Row, QLineEdit*& edtSerialNumber, QLineEdit*& edtDBFilePath);
// Writes the folder and the serial number, in that order, after the page's number.
void WriteDBQuery(TDriver& Driver, const QLineEdit* edtDBFilePath, const QLineEdit* edtSerialNumber);

class TfmDB : public TPage {
  Q_OBJECT
 public:
  explicit TfmDB(QWidget* parent = nullptr);

  void btnDBFindDocumentClick();
  void btnDBFindDocumentDBPrintDocumentClick();

 private:
  void ClearResults();
  // Writes the query, calls Method; true on result 0.
  bool Query(int (TDriver::*Method)());

  QLineEdit* edtSerialNumber;
  QLineEdit* edtDBFilePath;
  QLineEdit* edtDocumentNumber;
  QLineEdit* edtFiscalSign;
  QLineEdit* edtDateTime;
  QLineEdit* edtSessionNumber;
  QLineEdit* edtSumm;
  QPlainTextEdit* Memo;
  QPushButton* btnDBFindDocument;
  QPushButton* btnDBFindDocumentDBPrintDocument;
};
