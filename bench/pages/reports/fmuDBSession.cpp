#include "fmuDBSession.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "SysUtils.h"
#include "fmuDB.h"
#include "untDateText.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untReportControls.h"

namespace {

constexpr int kEndOfDocuments = -41;

}  // namespace

QString DBDocTypeToStr(int DocType) {
  switch (DocType) {
    case 1: return GetRes("ПРИХОД");
    case 2: return GetRes("РАСХОД");
    case 3: return GetRes("ВОЗВРАТ ПРИХОДА");
    case 4: return GetRes("ВОЗВРАТ РАСХОДА");
    default: return {};
  }
}

TfmDBSession::TfmDBSession(QWidget* parent) : TPage(parent) {
  setObjectName("fmDBSession");
  setWindowTitle(GetRes("Контрольная лента"));

  auto* grid = new QGridLayout;
  int row = AddDBQueryInputs(this, grid, 0, edtSerialNumber, edtDBFilePath);
  edtSessionNumber = Named(new QLineEdit("1"), "edtSessionNumber", "SessionNumber");
  AddRow(grid, row, "Номер смены:", edtSessionNumber);

  Memo = Named(new QPlainTextEdit, "Memo");
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);

  btnDBPrintKL =
      Named(new QPushButton(GetRes("Распечатать контрольную ленту")), "btnDBPrintKL", "DBPrintNextDocument");
  btn1 = Named(new QPushButton(GetRes("Суммы чеков за смену")), "btn1", "DBGetNextDocument");
  btnStopPrintKL = Named(new QPushButton(GetRes("Прервать")), "btnStopPrintKL");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnDBPrintKL);
  buttons->addWidget(btn1);
  buttons->addWidget(btnStopPrintKL);
  buttons->addStretch(1);

  auto* top = new QGridLayout(this);
  top->addLayout(grid, 0, 0);
  top->addLayout(buttons, 0, 1);
  top->addWidget(Memo, 1, 0, 1, 2);
  top->setRowStretch(1, 1);
  top->setColumnStretch(0, 1);

  ConnectAction(btnDBPrintKL, &TfmDBSession::btnDBPrintKLClick);
  ConnectAction(btn1, &TfmDBSession::btn1Click);
  connect(btnStopPrintKL, &QPushButton::clicked, this, [this] { btnStopPrintKLClick(); });
}

TfmDBSession::~TfmDBSession() { FStopFlag = true; }

bool TfmDBSession::QuerySession(TDriver& d) {
  btnStopPrintKL->setEnabled(true);
  FStopFlag = false;
  d.setSessionNumber(StrToInt(edtSessionNumber->text().toStdString()));
  WriteDBQuery(d, edtDBFilePath, edtSerialNumber);
  return d.DBQueryDocumentsInSession() == 0;
}

int TfmDBSession::Walk(TDriver& d, int (TDriver::*Next)(), const std::function<void()>& Document) {
  int count = 0;
  for (;;) {
    const int rc = (d.*Next)();
    if (rc == 0) {
      Document();
      ++count;
    }
    // "Прервать" is clicked while the walk lets the window work.
    QCoreApplication::processEvents();
    if (rc != 0 || FStopFlag) break;
  }
  if (d.ResultCode() == kEndOfDocuments) d.ClearResult();
  return count;
}

void TfmDBSession::btnDBPrintKLClick() {
  TDriver& d = Driver();
  if (!QuerySession(d)) return;
  const int count = Walk(d, &TDriver::DBPrintNextDocument, [&d] {
    // Two blank lines after each document.
    d.setStringQuantity(2);
    d.FeedDocument();
  });
  if (count > 0) d.FinishDocument();
  else ShowMessage(this, GetRes("Нет найденных документов"));
}

void TfmDBSession::btn1Click() {
  TDriver& d = Driver();
  Memo->clear();
  if (!QuerySession(d)) return;
  const int count = Walk(d, &TDriver::DBGetNextDocument, [this, &d] {
    const int type = d.DBDocType();
    if (type < 1 || type > 4) return;
    Memo->appendPlainText(QString::fromStdString(
        Format(GetRes("СМЕНА %d/ФД %d").toStdString().c_str(), d.SessionNumber(), d.DocumentNumber())));
    Memo->appendPlainText(DateTimeToStr(d.Date(), d.Time()) + GetRes("  КАССОВЫЙ ЧЕК/") + DBDocTypeToStr(type));
    Memo->appendPlainText(
        QString::fromStdString(Format(GetRes("ИТОГ =%.2f").toStdString().c_str(), d.Summ1().toDouble())));
    Memo->appendPlainText(QString());
  });
  if (count == 0) ShowMessage(this, GetRes("Нет найденных документов"));
}
