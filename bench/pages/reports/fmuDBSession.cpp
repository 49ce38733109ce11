/*
 * Walks every document of one shift in the driver's receipt database, either printing each one as
 * a control tape or listing the receipts' totals in the memo. Both buttons start with
 * QuerySession, which writes the shift number, folder and serial number and runs
 * DBQueryDocumentsInSession. Walk then calls the given next-document method in a loop under a
 * TPageLoop and runs a callback for each document.
 */
#include "fmuDBSession.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "AmountText.h"
#include "LangUtils.h"
#include "SysUtils.h"
#include "fmuDB.h"
#include "untDateText.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untUtil.h"

namespace {

constexpr int kEndOfDocuments = -41;

}  // namespace

QString DBDocTypeToStr(int DocType) {
  // Only receipt types 1 to 4 get a name; btn1Click skips every other type before calling this.
  switch (DocType) {
    case 1: return GetRes("ПРИХОД");
    case 2: return GetRes("РАСХОД");
    case 3: return GetRes("ВОЗВРАТ ПРИХОДА");
    case 4: return GetRes("ВОЗВРАТ РАСХОДА");
    default: return {};
  }
}

TfmDBSession::TfmDBSession(QWidget* parent) : TPage(parent, "fmDBSession", "Контрольная лента") {
  auto* grid = new QGridLayout;
  int row = AddDBQueryInputs(grid, 0, edtSerialNumber, edtDBFilePath);
  edtSessionNumber = PageEdit("edtSessionNumber", "SessionNumber", "1");
  AddRow(grid, row, "Номер смены:", edtSessionNumber);
  Memo = ResultMemo("Memo", 0);

  btnDBPrintKL = ActionButton("btnDBPrintKL", "Распечатать контрольную ленту", "DBPrintNextDocument",
                              &TfmDBSession::btnDBPrintKLClick);
  btn1 = ActionButton("btn1", "Суммы чеков за смену", "DBGetNextDocument", &TfmDBSession::btn1Click);
  btnStopPrintKL = StopButton("btnStopPrintKL");

  auto* top = new QGridLayout(this);
  top->addLayout(grid, 0, 0);
  top->addLayout(ButtonColumn({btnDBPrintKL, btn1, btnStopPrintKL}), 0, 1);
  top->addWidget(Memo, 1, 0, 1, 2);
  top->setRowStretch(1, 1);
  top->setColumnStretch(0, 1);
}

bool TfmDBSession::QuerySession(TDriver& d) {
  d.setSessionNumber(StrToInt(edtSessionNumber->text().toStdString()));
  WriteDBQuery(d, edtDBFilePath, edtSerialNumber);
  return d.DBQueryDocumentsInSession() == 0;
}

// For example, three documents followed by -41 give Count 3 and ResultCode 0, with the driver's
// result cleared. A stop after the second document gives Count 2 and ResultCode 0.
TfmDBSession::TWalkResult TfmDBSession::Walk(TDriver& d, int (TDriver::*Next)(), const std::function<void()>& Document) {
  TWalkResult walk;
  TPageLoop loop(this);
  for (;;) {
    const int rc = (d.*Next)();
    if (rc == 0) {
      Document();
      ++walk.Count;
    } else {
      // Taken now: what the window does next may change the driver's result.
      walk.ResultCode = rc;
      walk.Description = d.ResultCodeDescription();
    }
    // "Прервать" is clicked while the walk asks whether it was stopped.
    if (loop.Stopped() || rc != 0) break;
  }
  // Only the end-of-shift result is cleared; any other failure stays in the driver and in the
  // returned code.
  if (walk.ResultCode == kEndOfDocuments) {
    d.ClearResult();
    walk.ResultCode = 0;
  }
  return walk;
}

void TfmDBSession::btnDBPrintKLClick() {
  TDriver& d = Driver();
  if (!QuerySession(d)) return;
  const TWalkResult walk = Walk(d, &TDriver::DBPrintNextDocument, [&d] {
    // Two blank lines after each document.
    d.setStringQuantity(2);
    d.FeedDocument();
  });
  // When no document was read, the message ends the click before FinishDocument, whatever result
  // ended the walk.
  if (walk.Count == 0) {
    ShowMessage(this, GetRes("Нет найденных документов"));
    return;
  }
  d.FinishDocument();
  // The printout is closed even after a failed walk; the walk's own error is still reported,
  // as the result panel now shows that of the close.
  if (walk.ResultCode != 0) throw std::runtime_error(Format("(%d) %s", walk.ResultCode, walk.Description.c_str()));
}

void TfmDBSession::btn1Click() {
  TDriver& d = Driver();
  Memo->clear();
  if (!QuerySession(d)) return;
  // Every successful read is counted, including documents of other types that the callback skips,
  // so the no-documents message appears only when nothing was read.
  const TWalkResult walk = Walk(d, &TDriver::DBGetNextDocument, [this, &d] {
    const int type = d.DBDocType();
    if (type < 1 || type > 4) return;
    Memo->appendPlainText(QString::fromStdString(
        Format(GetRes("СМЕНА %d/ФД %d").toStdString().c_str(), d.SessionNumber(), d.DocumentNumber())));
    Memo->appendPlainText(DateTimeToStr(d.Date(), d.Time()) + GetRes("  КАССОВЫЙ ЧЕК/") + DBDocTypeToStr(type));
    // The placeholder in the translated text is replaced with FormatCurr2's text instead of being
    // run through Format.
    Memo->appendPlainText(
        GetRes("ИТОГ =%.2f").replace("%.2f", QString::fromStdString(FormatCurr2(d.Summ1()))));
    Memo->appendPlainText(QString());
  });
  if (walk.Count == 0) ShowMessage(this, GetRes("Нет найденных документов"));
}
