/*
 * Builds the "Тестовый чек" page, which prints one receipt with the older sale commands when its
 * button is clicked. It prints seSaleCount sales, each followed by seLineCount text lines, and
 * then closes the receipt. The print runs under PortLockedAction, and a TPageLoop checks for a
 * stop before each sale and each line.
 */
#include "fmuTestReceipt.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untTestReceipt.h"

TfmTestReceipt::TfmTestReceipt(QWidget* parent) : TPage(parent, "fmTestReceipt", "Тестовый чек") {
  // The defaults are 3 sales and 5 lines.
  seSaleCount = SpinEdit("seSaleCount", "", 3);
  seLineCount = SpinEdit("seLineCount", "", 5);
  // The receipt brackets itself with the port locked.
  btnTestReceipt = PageButton("btnTestReceipt", "Тестовый чек", "Sale");
  connect(btnTestReceipt, &QPushButton::clicked, this, [this] { btnTestReceiptClick(); });
  // Enabled only while a receipt prints.
  btnStop = StopButton();

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Количество продаж:", seSaleCount, btnTestReceipt);
  AddRow(grid, row, "Количество строк:", seLineCount, btnStop);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
}

void TfmTestReceipt::btnTestReceiptClick() {
  PortLockedAction(this, [this] { PrintTestReceipt(); });
}

void TfmTestReceipt::PrintTestReceipt() {
  TPageLoop loop(this, TStopEnd::Silent());
  // The counts of the run as it starts.
  const int saleCount = seSaleCount->value();
  const int lineCount = seLineCount->value();
  TDriver& d = Driver();
  Check(d.LockPort());
  Check(d.GetECRStatus());
  if (d.ECRMode() == 8) Check(d.SysAdminCancelCheck());
  // The texts are the resource texts as they stand, untranslated.
  const char* sale = "Продажа";
  const char* line = "строка";
  for (int i = 1; i <= saleCount; ++i) {
    if (loop.Stopped()) break;
    Check(d.WaitForPrinting());
    d.setPrice(zentor::Currency::fromRaw(100));
    d.setQuantity(0.001);
    d.setDepartment(1);
    d.setTax1(0);
    d.setTax2(0);
    d.setTax3(0);
    d.setTax4(0);
    d.setStringForPrinting(Format("%s № %d", sale, i));
    // A busy register is retried instead of failing the sale.
    Check(loop.RepeatWhileBusy(kDeviceBusy, [&d] { return d.Sale(); }));
    d.setUseJournalRibbon(false);
    d.setUseReceiptRibbon(true);
    for (int j = 1; j <= lineCount; ++j) {
      // A stop breaks these lines first; the outer loop then sees it before the next sale.
      if (loop.Stopped()) break;
      d.setStringForPrinting(Format("%s № %d, %s %d", sale, i, line, j));
      Check(d.PrintString());
    }
  }
  // The close runs after the loops however they ended, a stop included, so the receipt opened by
  // the sales is still closed.
  d.setSumm1(zentor::Currency{});
  d.setStringForPrinting("");
  Check(loop.RepeatWhileBusy(kDeviceBusy, [&d] { return d.CloseCheck(); }));
}
