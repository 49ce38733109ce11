#include "fmuTestReceipt.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untTestReceipt.h"

void PortLockedAction(TPage* Page, const std::function<void()>& Body, const std::function<void()>& AfterEnable) {
  std::exception_ptr error;
  try {
    Page->EnableButtons(false);
    Body();
  } catch (...) {
    error = std::current_exception();
  }
  try {
    Page->EnableButtons(true);
    if (AfterEnable) AfterEnable();
    if (DriverExists()) Driver().UnlockPort();
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  ShowException(error, Page);
}

TfmTestReceipt::TfmTestReceipt(QWidget* parent) : TPage(parent) {
  setObjectName("fmTestReceipt");
  setWindowTitle(GetRes("Тестовый чек"));

  seSaleCount = SpinEdit("seSaleCount", "", 3);
  seLineCount = SpinEdit("seLineCount", "", 5);
  btnTestReceipt = Named(new QPushButton(GetRes("Тестовый чек")), "btnTestReceipt", "Sale");

  auto* grid = new QGridLayout;
  auto* lblSaleCount = new QLabel(GetRes("Количество продаж:"));
  lblSaleCount->setBuddy(seSaleCount);
  auto* lblLineCount = new QLabel(GetRes("Количество строк:"));
  lblLineCount->setBuddy(seLineCount);
  grid->addWidget(lblSaleCount, 0, 0);
  grid->addWidget(seSaleCount, 0, 1);
  grid->addWidget(lblLineCount, 1, 0);
  grid->addWidget(seLineCount, 1, 1);
  grid->addWidget(btnTestReceipt, 0, 2);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);

  connect(btnTestReceipt, &QPushButton::clicked, this, [this] { btnTestReceiptClick(); });
}

void TfmTestReceipt::btnTestReceiptClick() {
  PortLockedAction(this, [this] { PrintTestReceipt(); });
}

void TfmTestReceipt::PrintTestReceipt() {
  TDriver& d = Driver();
  Check(d.LockPort());
  Check(d.GetECRStatus());
  if (d.ECRMode() == 8) Check(d.SysAdminCancelCheck());
  // The texts are the resource texts as they stand, untranslated.
  const char* sale = "Продажа";
  const char* line = "строка";
  for (int i = 1; i <= seSaleCount->value(); ++i) {
    Check(d.WaitForPrinting());
    d.setPrice(zentor::Currency::fromRaw(100));
    d.setQuantity(0.001);
    d.setDepartment(1);
    d.setTax1(0);
    d.setTax2(0);
    d.setTax3(0);
    d.setTax4(0);
    d.setStringForPrinting(Format("%s № %d", sale, i));
    Check(RepeatWhileBusy(kDeviceBusy, [&d] { return d.Sale(); }));
    d.setUseJournalRibbon(false);
    d.setUseReceiptRibbon(true);
    for (int j = 1; j <= seLineCount->value(); ++j) {
      d.setStringForPrinting(Format("%s № %d, %s %d", sale, i, line, j));
      Check(d.PrintString());
    }
  }
  d.setSumm1(zentor::Currency{});
  d.setStringForPrinting("");
  Check(RepeatWhileBusy(kDeviceBusy, [&d] { return d.CloseCheck(); }));
}
