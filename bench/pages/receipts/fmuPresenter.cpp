/*
 * Groups the presenter commands. Three buttons share OutputReceipt with output types 0, 1 and 2,
 * the shutter buttons call OpenScreen and CloseScreen, and the status button reads GetECRStatus
 * and lists the two presenter sensors in the memo.
 */
#include "fmuPresenter.h"

#include <QHBoxLayout>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untTypes.h"

TfmPresenter::TfmPresenter(QWidget* parent) : TPage(parent) {
  setObjectName("fmPresenter");
  setWindowTitle(GetRes("Презентер"));

  Memo = ResultMemo("Memo");
  auto* out0 = ActionButton("btnOutputReceipt0", "Выдать чек", "OutputReceipt", [this] { OutputReceipt(0); });
  auto* out1 = ActionButton("btnOutputReceipt1", "Фиксировать чек", "OutputReceipt", [this] { OutputReceipt(1); });
  auto* out2 =
      ActionButton("btnOutputReceipt2", "Выдать чек с фиксацией", "OutputReceipt", [this] { OutputReceipt(2); });
  auto* open = ActionButton("btnOpenScreen", "Открыть заслонку", "OpenScreen", &TfmPresenter::btnOpenScreenClick);
  auto* close =
      ActionButton("btnCloseScreen", "Закрыть заслонку", "CloseScreen", &TfmPresenter::btnCloseScreenClick);
  auto* status =
      ActionButton("btnGetECRStatus", "Получить состояние", "GetECRStatus", &TfmPresenter::btnGetECRStatusClick);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Memo, 1);
  layout->addLayout(ButtonColumn({out0, out1, out2, open, close, status}));
}

void TfmPresenter::OutputReceipt(int Type) {
  TDriver& d = Driver();
  // The output type is set as a driver property before the call.
  d.setReceiptOutputType(Type);
  d.OutputReceipt();
}

void TfmPresenter::btnOpenScreenClick() { Driver().OpenScreen(); }

void TfmPresenter::btnCloseScreenClick() { Driver().CloseScreen(); }

void TfmPresenter::btnGetECRStatusClick() {
  // The memo is cleared first, so a failed status request leaves it empty instead of showing old
  // sensor values.
  Memo->clear();
  TDriver& d = Driver();
  if (d.GetECRStatus() != 0) return;
  const QString in = GetRes("Бумага на входе в накопитель");
  const QString out = GetRes("Бумага на выходе из накопителя");
  // Each sensor gets one line: its caption, a space, and BoolToYesNo of the flag.
  Memo->setPlainText(in + " " + QString::fromStdString(BoolToYesNo(d.PresenterIn())) + "\n" + out + " " +
                     QString::fromStdString(BoolToYesNo(d.PresenterOut())));
}
