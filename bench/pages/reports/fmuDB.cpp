/*
 * Finds one fiscal document in the driver's receipt database by its number and shows its fiscal
 * sign, date and time, shift, sum and printable text, or prints the document again. Both buttons
 * go through Query, which clears the result fields, writes the document number, folder and serial
 * number into the driver and then calls the given driver method. The two free helpers are also
 * used by the shift page, so a change to them affects both pages.
 */
#include "fmuDB.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AmountText.h"
#include "LangUtils.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untPageControls.h"

int AddDBQueryInputs(QGridLayout* Grid, int Row, QLineEdit*& edtSerialNumber, QLineEdit*& edtDBFilePath) {
  edtSerialNumber = PageEdit("edtSerialNumber", "SerialNumber");
  edtDBFilePath = PageEdit("edtDBFilePath", "DBFilePath");
  AddRow(Grid, Row, "ЗН ФН*:", edtSerialNumber);
  AddRow(Grid, Row, "Путь к файлам БД*:", edtDBFilePath);
  auto* note = Caption("* Поля можно не заполнять: тогда ЗН ФН берется из подключенной ККТ, "
                       "а путь к файлам БД - из настройки драйвера \"Доп. параметры - БД чеков\"");
  note->setWordWrap(true);
  // The note spans both columns and takes a row of its own, so the returned row is the first one
  // after it.
  Grid->addWidget(note, Row++, 0, 1, 2);
  return Row;
}

void WriteDBQuery(TDriver& Driver, const QLineEdit* edtDBFilePath, const QLineEdit* edtSerialNumber) {
  Driver.setDBFilePath(edtDBFilePath->text().toStdString());
  Driver.setSerialNumber(edtSerialNumber->text().toStdString());
}

TfmDB::TfmDB(QWidget* parent) : TPage(parent, "fmDB", "БД чеков") {
  auto* grid = new QGridLayout;
  int row = AddDBQueryInputs(grid, 0, edtSerialNumber, edtDBFilePath);
  edtDocumentNumber = PageEdit("edtDocumentNumber", "DocumentNumber", "0");
  edtFiscalSign = ReadOnlyEdit("edtFiscalSign", "FiscalSignAsString");
  edtDateTime = ReadOnlyEdit("edtDateTime", "Date, Time");
  edtSessionNumber = ReadOnlyEdit("edtSessionNumber", "SessionNumber");
  edtSumm = ReadOnlyEdit("edtSumm", "Summ1");
  AddRow(grid, row, "Номер ФД:", edtDocumentNumber);
  AddRow(grid, row, "ФП документа:", edtFiscalSign);
  AddRow(grid, row, "Дата и время ФД:", edtDateTime);
  AddRow(grid, row, "Номер смены:", edtSessionNumber);
  AddRow(grid, row, "Сумма чека:", edtSumm);
  Memo = ResultMemo("Memo", 0);
  Memo->setToolTip("StringForPrinting");

  btnDBFindDocument =
      ActionButton("btnDBFindDocument", "Найти документ", "DBFindDocument", &TfmDB::btnDBFindDocumentClick);
  btnDBFindDocumentDBPrintDocument =
      ActionButton("btnDBFindDocumentDBPrintDocument", "Найти и распечатать документ", "DBPrintDocument",
                   &TfmDB::btnDBFindDocumentDBPrintDocumentClick);

  auto* top = new QGridLayout(this);
  top->addLayout(grid, 0, 0);
  top->addLayout(ButtonColumn({btnDBFindDocument, btnDBFindDocumentDBPrintDocument}), 0, 1);
  top->addWidget(Caption("Текст документа:", Memo), 1, 0, 1, 2);
  top->addWidget(Memo, 2, 0, 1, 2);
  top->setRowStretch(2, 1);
  top->setColumnStretch(0, 1);
}

void TfmDB::ClearResults() {
  edtFiscalSign->clear();
  edtDateTime->clear();
  Memo->clear();
  edtSessionNumber->clear();
  edtSumm->clear();
}

// The results are cleared first, so a failed method leaves the fields empty instead of showing the
// previous document.
bool TfmDB::Query(int (TDriver::*Method)()) {
  ClearResults();
  TDriver& d = Driver();
  // StrToInt converts the typed number; the field starts at 0.
  d.setDocumentNumber(StrToInt(edtDocumentNumber->text().toStdString()));
  WriteDBQuery(d, edtDBFilePath, edtSerialNumber);
  return (d.*Method)() == 0;
}

void TfmDB::btnDBFindDocumentClick() {
  if (!Query(&TDriver::DBFindDocument)) return;
  TDriver& d = Driver();
  edtFiscalSign->setText(QString::fromStdString(d.FiscalSignAsString()));
  // Date and Time are separate driver values, joined here into one field.
  edtDateTime->setText(DateTimeToStr(d.Date(), d.Time()));
  edtSessionNumber->setText(QString::number(d.SessionNumber()));
  edtSumm->setText(CurrToStr(d.Summ1()));
  Memo->setPlainText(QString::fromStdString(d.StringForPrinting()));
}

// After printing, only the fiscal sign and the date and time are refreshed; the shift, sum and
// text fields stay empty from Query.
void TfmDB::btnDBFindDocumentDBPrintDocumentClick() {
  if (!Query(&TDriver::DBPrintDocument)) return;
  TDriver& d = Driver();
  edtFiscalSign->setText(QString::fromStdString(d.FiscalSignAsString()));
  edtDateTime->setText(DateTimeToStr(d.Date(), d.Time()));
}
