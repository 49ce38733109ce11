#include "fmuDB.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untReportControls.h"

int AddDBQueryInputs(QWidget* Page, QGridLayout* Grid, int Row, QLineEdit*& edtSerialNumber,
                     QLineEdit*& edtDBFilePath) {
  edtSerialNumber = Named(new QLineEdit(Page), "edtSerialNumber", "SerialNumber");
  edtDBFilePath = Named(new QLineEdit(Page), "edtDBFilePath", "DBFilePath");
  AddRow(Grid, Row, "ЗН ФН*:", edtSerialNumber);
  AddRow(Grid, Row, "Путь к файлам БД*:", edtDBFilePath);
  auto* note = new QLabel(GetRes("* Поля можно не заполнять: тогда ЗН ФН берется из подключенной ККТ, "
                                 "а путь к файлам БД - из настройки драйвера \"Доп. параметры - БД чеков\""));
  note->setWordWrap(true);
  Grid->addWidget(note, Row++, 0, 1, 2);
  return Row;
}

void WriteDBQuery(TDriver& Driver, const QLineEdit* edtDBFilePath, const QLineEdit* edtSerialNumber) {
  Driver.setDBFilePath(edtDBFilePath->text().toStdString());
  Driver.setSerialNumber(edtSerialNumber->text().toStdString());
}

TfmDB::TfmDB(QWidget* parent) : TPage(parent) {
  setObjectName("fmDB");
  setWindowTitle(GetRes("БД чеков"));

  auto* grid = new QGridLayout;
  int row = AddDBQueryInputs(this, grid, 0, edtSerialNumber, edtDBFilePath);
  edtDocumentNumber = Named(new QLineEdit("0"), "edtDocumentNumber", "DocumentNumber");
  AddRow(grid, row, "Номер ФД:", edtDocumentNumber);
  edtFiscalSign = ResultEdit("edtFiscalSign", "FiscalSignAsString");
  edtDateTime = ResultEdit("edtDateTime", "Date, Time");
  edtSessionNumber = ResultEdit("edtSessionNumber", "SessionNumber");
  edtSumm = ResultEdit("edtSumm", "Summ1");
  AddRow(grid, row, "ФП документа:", edtFiscalSign);
  AddRow(grid, row, "Дата и время ФД:", edtDateTime);
  AddRow(grid, row, "Номер смены:", edtSessionNumber);
  AddRow(grid, row, "Сумма чека:", edtSumm);

  Memo = Named(new QPlainTextEdit, "Memo", "StringForPrinting");
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* lblMemo = new QLabel(GetRes("Текст документа:"));
  lblMemo->setBuddy(Memo);

  btnDBFindDocument = Named(new QPushButton(GetRes("Найти документ")), "btnDBFindDocument", "DBFindDocument");
  btnDBFindDocumentDBPrintDocument = Named(new QPushButton(GetRes("Найти и распечатать документ")),
                                           "btnDBFindDocumentDBPrintDocument", "DBPrintDocument");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnDBFindDocument);
  buttons->addWidget(btnDBFindDocumentDBPrintDocument);
  buttons->addStretch(1);

  auto* top = new QGridLayout(this);
  top->addLayout(grid, 0, 0);
  top->addLayout(buttons, 0, 1);
  top->addWidget(lblMemo, 1, 0, 1, 2);
  top->addWidget(Memo, 2, 0, 1, 2);
  top->setRowStretch(2, 1);
  top->setColumnStretch(0, 1);

  ConnectAction(btnDBFindDocument, &TfmDB::btnDBFindDocumentClick);
  ConnectAction(btnDBFindDocumentDBPrintDocument, &TfmDB::btnDBFindDocumentDBPrintDocumentClick);
}

void TfmDB::ClearResults() {
  edtFiscalSign->clear();
  edtDateTime->clear();
  Memo->clear();
  edtSessionNumber->clear();
  edtSumm->clear();
}

bool TfmDB::Query(int (TDriver::*Method)()) {
  ClearResults();
  TDriver& d = Driver();
  d.setDocumentNumber(StrToInt(edtDocumentNumber->text().toStdString()));
  WriteDBQuery(d, edtDBFilePath, edtSerialNumber);
  return (d.*Method)() == 0;
}

void TfmDB::btnDBFindDocumentClick() {
  if (!Query(&TDriver::DBFindDocument)) return;
  TDriver& d = Driver();
  edtFiscalSign->setText(QString::fromStdString(d.FiscalSignAsString()));
  edtDateTime->setText(DateTimeToStr(d.Date(), d.Time()));
  edtSessionNumber->setText(QString::number(d.SessionNumber()));
  edtSumm->setText(CurrToStr(d.Summ1()));
  Memo->setPlainText(QString::fromStdString(d.StringForPrinting()));
}

void TfmDB::btnDBFindDocumentDBPrintDocumentClick() {
  if (!Query(&TDriver::DBPrintDocument)) return;
  TDriver& d = Driver();
  edtFiscalSign->setText(QString::fromStdString(d.FiscalSignAsString()));
  edtDateTime->setText(DateTimeToStr(d.Date(), d.Time()));
}
