/*
 * Builds the "Тестовые чеки" page, which prints runs of generated receipts over one or more shifts
 * on the register. The constructor creates the inputs, then the buttons, then the layout, and
 * wires every check box and every mode combo to OnUpdatePage, which enables only the inputs that
 * the chosen modes use. Start runs Run under PortLockedAction. Run copies the form into FParams,
 * seeds FRandom and prepares the register, then goes through PrintDay, PrintReceipt and
 * PrintReceiptItem; one TPageLoop checks for a stop and keeps the window alive, and one
 * TReceiptValues serves each shift. FState holds the counters and start time that UpdatePage
 * shows, and FCurrentDocumentNumber follows document numbers while the exchange status is
 * requested.
 */
#include "fmuTestMultiReceipt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

#include "AmountText.h"
#include "Clock.h"
#include "LangUtils.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untUtil.h"

using zentor::Currency;
using zentor::TZentor;

namespace {

// The value mode of a receipt parameter.
QComboBox* ModeCombo(const char* Name) {
  // Item order matters: ReadParams passes the chosen index on as an ApplyType, and OnUpdatePage
  // compares it with atRandom.
  return PageCombo(Name, "", {"Точное значение", "Случайное значение", "Перебирать до"});
}

QCheckBox* CheckBox(const char* Name, const char* Caption, bool Checked = false) {
  return PageCheckBox(Name, Caption, nullptr, Checked);
}

}  // namespace

TfmTestMultiReceipt::TfmTestMultiReceipt(QWidget* parent) : TPage(parent, "fmTestMultiReceipt", "Тестовые чеки") {
  CreateInputs();
  CreateButtons();
  CreateLayout();

  // findChildren runs after CreateInputs, so it reaches every check box made there, chkCloseDay
  // and chkGetExchangeStatus included; a check box created after this line would not be connected.
  for (QCheckBox* c : findChildren<QCheckBox*>()) connect(c, &QCheckBox::toggled, this, [this] { OnUpdatePage(); });
  // Only the seven mode combos are wired; changing a value combo never changes which inputs are
  // enabled.
  for (QComboBox* c : {cbReceipTypeApplyType, cbDepartmentApplyType, cbPaymentApplyType, cbSNOApplyType,
                       cbTaxApplyType, cbItemTypeApplyType, cbItemSignApplyType})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { OnUpdatePage(); });

  // FormCreate.
  edtDayCount->clear();
  edtRecCount->clear();
  edtTimeLeft->clear();
  // The quantity gets its default here because its PageEdit was created without one, unlike the
  // price, which starts at "100".
  edtQuantity->setText("1");
  cbItemSign->clear();
  // Each item keeps the item sign's code as item data, and ReadParams reads that code rather than
  // the index, so the codes need not follow the list order.
  for (const auto& s : ItemSigns()) cbItemSign->addItem(GetRes(s.Text), s.Code);
  cbItemSign->setCurrentIndex(0);
  // Runs once after filling, so the enabled states match the default modes and check boxes before
  // the first show.
  OnUpdatePage();
}

void TfmTestMultiReceipt::CreateInputs() {
  cbReceiptType =
      PageCombo("cbReceiptType", "CheckType", {"приход", "возврат прихода", "расход", "возврат расхода"});
  cbReceipTypeApplyType = ModeCombo("cbReceipTypeApplyType");
  cbDepartment = PageCombo("cbDepartment", "Department");
  // Sixteen departments, 0 to 15; the index equals the department number, and ReadParams uses it
  // without an offset.
  for (int i = 0; i <= 15; ++i) cbDepartment->addItem(QString::number(i));
  cbDepartment->setCurrentIndex(0);
  cbDepartmentApplyType = ModeCombo("cbDepartmentApplyType");
  edtQuantity = PageEdit("edtQuantity", "Quantity");
  chkRandomQuantity = CheckBox("chkRandomQuantity", "Случайное количество");
  edtPrice = PageEdit("edtPrice", "Price", "100");
  chkRandomPrice = CheckBox("chkRandomPrice", "Случайная цена");
  // The upper bound is the largest 32-bit int, so the count can be as large as the spin box
  // allows.
  seOperationCount = SpinEdit("seOperationCount", "", 1, 1, 2147483647);
  chkRandomOperationCount = CheckBox("chkRandomOperationCount", "Случайное количество операций");
  seReceiptCount = SpinEdit("seReceiptCount", "", 1, 1, 2147483647);
  chkRandomReceiptCount = CheckBox("chkRandomReceiptCount", "Случайное количество чеков");
  chkCloseDay = PageCheckBox("chkCloseDay", "Закрывать смену", "PrintReportWithCleaning", false);
  seDayCount = SpinEdit("seDayCount", "", 1, 1, 2147483647);
  chkUnlimitedDayCount = CheckBox("chkUnlimitedDayCount", "Бесконечное количество смен");
  cbPaymentType = PageCombo("cbPaymentType", "Summ1", {"1 - наличные", "2 - безналичные"});
  // Two fixed items, eleven generated ones for 3 to 13, and three more make 16 items. ReadParams
  // adds 1, so index 0 gives 1 and index 15 gives 16.
  for (int i = 3; i <= 13; ++i) cbPaymentType->addItem(QString::number(i) + GetRes(" - иной тип оплаты"));
  for (const char* item : {"14 - аванс", "15 - кредит", "16 - встречн. предост."}) cbPaymentType->addItem(GetRes(item));
  cbPaymentApplyType = ModeCombo("cbPaymentApplyType");
  // ReadParams hands index + 1 to SetSNO, so "ОСН" goes in as 1 and "Патент" as 6.
  cbSNO = PageCombo("cbSNO", "TaxType", {"ОСН", "УСН доход", "УСН доход - расход", "ЕНВД", "ЕСХН", "Патент"});
  cbSNOApplyType = ModeCombo("cbSNOApplyType");
  edtPositionName = PageEdit("edtPositionName", "StringForPrinting", GetRes("Товар"));
  // Limits the typed name to 128 characters.
  edtPositionName->setMaxLength(128);
  chkPositionAddNumber = CheckBox("chkPositionAddNumber", "Добавить номер", true);
  // ReadParams adds 1 to the index here too, so "НДС 20%" is tax 1.
  cbTax = PageCombo("cbTax", "Tax1", {"НДС 20%", "НДС 10%", "НДС 0%", "БЕЗ НДС", "НДС 20/120", "НДС 10/110"});
  cbTaxApplyType = ModeCombo("cbTaxApplyType");
  cbItemType = PageCombo("cbItemType", "PaymentTypeSign",
                         {"1. Предоплата 100%", "2. Предоплата", "3. Аванс", "4. Полный расчет",
                          "5. Частичный расчет и кредит", "6. Передача в кредит", "7. Оплата кредита"});
  cbItemTypeApplyType = ModeCombo("cbItemTypeApplyType");
  cbItemSign = PageCombo("cbItemSign", "PaymentItemSign");
  cbItemSignApplyType = ModeCombo("cbItemSignApplyType");
  chkGetExchangeStatus =
      PageCheckBox("chkGetExchangeStatus", "Запрашивать док. и статус обмена", "FNGetInfoExchangeStatus", false);
  // The run's progress.
  edtDayCount = ReadOnlyEdit("edtDayCount");
  // Read-only; only UpdatePage writes the progress fields during a run.
  edtRecCount = ReadOnlyEdit("edtRecCount");
  edtTimeLeft = ReadOnlyEdit("edtTimeLeft");
}

void TfmTestMultiReceipt::CreateButtons() {
  // The run brackets itself with the port locked.
  btnStart = PageButton("btnStart", "Начать", "FNOperation");
  connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
  btnStop = StopButton();
}

void TfmTestMultiReceipt::CreateLayout() {
  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Тип чека:", cbReceiptType, cbReceipTypeApplyType);
  AddRow(grid, row, "Отдел:", cbDepartment, cbDepartmentApplyType);
  AddRow(grid, row, "Количество:", edtQuantity, chkRandomQuantity);
  AddRow(grid, row, "Цена:", edtPrice, chkRandomPrice);
  AddRow(grid, row, "Количество операций:", seOperationCount, chkRandomOperationCount);
  AddRow(grid, row, "Чеков в смене:", seReceiptCount, chkRandomReceiptCount);
  AddRow(grid, row, nullptr, chkCloseDay, chkUnlimitedDayCount);
  AddRow(grid, row, "Смен:", seDayCount);
  AddRow(grid, row, "Тип оплаты:", cbPaymentType, cbPaymentApplyType);
  AddRow(grid, row, "Система налогообложения:", cbSNO, cbSNOApplyType);
  AddRow(grid, row, "Название товара:", edtPositionName, chkPositionAddNumber);
  AddRow(grid, row, "Налог:", cbTax, cbTaxApplyType);
  AddRow(grid, row, "Способ расчета:", cbItemType, cbItemTypeApplyType);
  AddRow(grid, row, "Предмет расчета:", cbItemSign, cbItemSignApplyType);
  AddRow(grid, row, nullptr, chkGetExchangeStatus);
  AddRow(grid, row, "Количество смен:", edtDayCount);
  AddRow(grid, row, "Количество чеков:", edtRecCount);
  AddRow(grid, row, "Прошло:", edtTimeLeft);
  // The value column takes all the spare width; the label and mode columns keep their size.
  grid->setColumnStretch(1, 1);
  auto* columns = new QHBoxLayout;
  columns->addLayout(grid, 1);
  // The start and stop buttons stand in their own column to the right of the grid.
  columns->addLayout(ButtonColumn({btnStart, btnStop}));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  // The stretch keeps the rows packed at the top when the page is taller than they are.
  layout->addStretch(1);
}

void TfmTestMultiReceipt::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  // Spontaneous shows come from the window system, for example when a window is restored; only
  // shows caused by the application, such as switching to the page, recompute the enabled states.
  if (!event->spontaneous()) OnUpdatePage();
}

void TfmTestMultiReceipt::OnUpdatePage() {
  // A value input is disabled only in the random mode; the other two modes keep it enabled.
  auto notRandom = [](QComboBox* Mode) { return Mode->currentIndex() != atRandom; };
  cbReceiptType->setEnabled(notRandom(cbReceipTypeApplyType));
  cbDepartment->setEnabled(notRandom(cbDepartmentApplyType));
  cbSNO->setEnabled(notRandom(cbSNOApplyType));
  cbTax->setEnabled(notRandom(cbTaxApplyType));
  cbItemType->setEnabled(notRandom(cbItemTypeApplyType));
  cbItemSign->setEnabled(notRandom(cbItemSignApplyType));
  cbPaymentType->setEnabled(notRandom(cbPaymentApplyType));
  edtQuantity->setEnabled(!chkRandomQuantity->isChecked());
  edtPrice->setEnabled(!chkRandomPrice->isChecked());
  seOperationCount->setEnabled(!chkRandomOperationCount->isChecked());
  seReceiptCount->setEnabled(!chkRandomReceiptCount->isChecked());
  // The day count matters only when shifts are closed and are not unlimited; in Run, without
  // CloseDay the limit is one pass whatever the spin box says.
  seDayCount->setEnabled(chkCloseDay->isChecked() && !chkUnlimitedDayCount->isChecked());
  chkUnlimitedDayCount->setEnabled(chkCloseDay->isChecked());
}

void TfmTestMultiReceipt::UpdatePage() {
  TPage::UpdatePage();
  // Before the first run all three are zero, so the progress fields stay as blank as the
  // constructor left them.
  if (FState.StartTime == 0 && FState.RecCount == 0 && FState.DayCount == 0) return;
  // The elapsed time as a time of day: it starts again after 24 hours.
  const int64_t elapsed = qx::tickCountMs() - FState.StartTime;
  // Example: 90,061,000 ms elapsed (25 h 1 min 1 s) mod 86,400,000 is 3,661,000, which shows as
  // 01:01:01. After the modulo the value always fits an int.
  edtTimeLeft->setText(QTime(0, 0).addMSecs(static_cast<int>(elapsed % 86400000)).toString(LongTimeFormat()));
  edtDayCount->setText(QString::number(FState.DayCount));
  edtRecCount->setText(QString::number(FState.RecCount));
}

TTestReceiptParams TfmTestMultiReceipt::ReadParams() const {
  TTestReceiptParams p;
  // Every combo that maps to a driver code adds 1 to its index; the ApplyType fields take the mode
  // index as it is.
  p.ReceiptType = cbReceiptType->currentIndex() + 1;
  p.Department = cbDepartment->currentIndex();
  p.DepartmentApplyType = cbDepartmentApplyType->currentIndex();
  p.Quantity = StrToFloat(edtQuantity->text());
  p.RandomQuantity = chkRandomQuantity->isChecked();
  p.Price = StrToCurr(edtPrice->text());
  p.RandomPrice = chkRandomPrice->isChecked();
  p.OperationCount = seOperationCount->value();
  p.RandomOperationCount = chkRandomOperationCount->isChecked();
  p.ReceiptCount = seReceiptCount->value();
  p.RandomReceiptCount = chkRandomReceiptCount->isChecked();
  p.CloseDay = chkCloseDay->isChecked();
  p.DayCount = seDayCount->value();
  p.UnlimitedDayCount = chkUnlimitedDayCount->isChecked();
  p.PaymentApplyType = cbPaymentApplyType->currentIndex();
  p.PaymentType = cbPaymentType->currentIndex() + 1;
  p.SNO = SetSNO(cbSNO->currentIndex() + 1);
  p.SNOApplyType = cbSNOApplyType->currentIndex();
  p.PositionName = edtPositionName->text().toStdString();
  p.PositionAddNumber = chkPositionAddNumber->isChecked();
  p.Tax = cbTax->currentIndex() + 1;
  p.TaxApplyType = cbTaxApplyType->currentIndex();
  p.ReceiptTypeApplyType = cbReceipTypeApplyType->currentIndex();
  p.ItemType = cbItemType->currentIndex() + 1;
  // The item sign comes from the item data filled in the constructor, not from the index.
  p.ItemSign = cbItemSign->currentData().toInt();
  p.ItemTypeApplyType = cbItemTypeApplyType->currentIndex();
  p.ItemSignApplyType = cbItemSignApplyType->currentIndex();
  return p;
}

void TfmTestMultiReceipt::btnStartClick() {
  PortLockedAction(this, [this] { Run(); });
}

int TfmTestMultiReceipt::Repeated(TPageLoop& Loop, int Busy, int (TZentor::*Method)()) {
  // Method points to a TZentor member, and d.*Method calls it on the driver. The lambda holds d by
  // reference, which is enough because RepeatWhileBusy runs it within this call.
  TDriver& d = Driver();
  // While the register is busy the window keeps working and "Прервать" ends the run.
  return Loop.RepeatWhileBusy(Busy, [&d, Method] { return (d.*Method)(); });
}

void TfmTestMultiReceipt::Run() {
  // Resetting FState starts the counters from zero on every run; StartTime is then taken at once,
  // so elapsed time counts from here.
  FState = TReceiptTestState{};
  FState.StartTime = qx::tickCountMs();
  // When RandomSeed is set, a caller can repeat a run exactly; the clock fallback keeps only the
  // low 32 bits of the epoch milliseconds.
  FRandom.Seed(RandomSeed ? RandomSeed() : static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));
  // FParams is a snapshot taken at the start. PrintReceipt, PrintReceiptItem and SetPaymentType
  // still read cbSNO, cbPaymentType, cbItemSign and chkGetExchangeStatus at each call.
  FParams = ReadParams();
  int dayLimit = 1;
  bool unlimited = false;
  // Example: with CloseDay off and DayCount 5, dayLimit stays 1 and exactly one pass runs.
  if (FParams.CloseDay) {
    dayLimit = FParams.DayCount;
    unlimited = FParams.UnlimitedDayCount;
  }
  TDriver& d = Driver();
  Check(d.LockPort());
  Check(d.GetECRStatus());
  if (d.ECRMode() == 8) Check(d.SysAdminCancelCheck());
  Check(d.WaitForPrinting());
  if (chkGetExchangeStatus->isChecked()) {
    // The register's current document number is the base: each closed receipt and each shift
    // report adds 1, so FNFindDocument asks for the document just produced.
    Check(d.FNGetStatus());
    FCurrentDocumentNumber = d.DocumentNumber();
  }
  // A stop ends the run silently, before a shift, a receipt's item or a busy register's retry.
  TPageLoop loop(this, TStopEnd::Silent());
  // In unlimited mode only a stop, or an error raised by Check, ends this loop.
  while (unlimited || FState.DayCount < dayLimit) {
    if (loop.Stopped()) break;
    PrintDay(loop);
    ++FState.DayCount;
    UpdatePage();
  }
}

void TfmTestMultiReceipt::PrintDay(TPageLoop& Loop) {
  if (Loop.Stopped()) return;
  TDriver& d = Driver();
  // The values are built per shift from FParams and the shared FRandom, so a random receipt count
  // is drawn anew for each shift.
  TReceiptValues values(FParams, FRandom);
  const int count = values.ReceiptCount();
  // Receipts are numbered from 1 within the shift; the number picks the receipt type and feeds the
  // item names and modes.
  for (int r = 1; r <= count; ++r) {
    PrintReceipt(Loop, values, r, values.ReceiptType(r));
    ++FState.RecCount;
    UpdatePage();
    // Pumping after each receipt lets the new counters paint and a stop click reach the loop.
    Loop.Pump();
  }
  if (FParams.CloseDay) {
    // The shift report is retried while the register reports kDeviceBusy, and it counts as a
    // document too, hence the increment.
    Check(Repeated(Loop, kDeviceBusy, &TZentor::PrintReportWithCleaning));
    ++FCurrentDocumentNumber;
  }
  Check(d.WaitForPrinting());
}

void TfmTestMultiReceipt::PrintReceipt(TPageLoop& Loop, TReceiptValues& Values, int Receipt, int Type) {
  TDriver& d = Driver();
  // OpenCheck takes the converted type, while each item sets CheckType to Type as it stands.
  d.setCheckType(CheckTypeToOldType(Type));
  Check(d.OpenCheck());
  const int count = Values.OperationCount();
  for (int k = 1; k <= count; ++k) {
    // A stop ends the items early, but the receipt below is still subtotalled and closed.
    if (Loop.Stopped()) break;
    PrintReceiptItem(Loop, Values, k, Receipt, Type);
  }
  d.setStringForPrinting(Format("%s #%d ", "Чек", Receipt));
  Check(Repeated(Loop, kDeviceBusy, &TZentor::CheckSubTotal));
  // Summ1 is read before the call, so Total holds the subtotal even though SetPaymentType then
  // zeroes Summ1 through Summ20.
  SetPaymentType(d.Summ1(), Receipt, Values);
  d.setTax1(0);
  d.setTax2(0);
  d.setTax3(0);
  d.setTax4(0);
  d.setRoundingSumm(Currency{});
  for (int i = 1; i <= 10; ++i) d.set<zentor::PropType::Currency>(Format("TaxValue%d", i), Currency{});
  d.setDiscountOnCheck(0);
  d.setTaxType(Values.TaxType(Receipt, cbSNO->currentIndex()));
  // Closing is retried on kPreviousDocumentPrinting rather than kDeviceBusy.
  Check(Repeated(Loop, kPreviousDocumentPrinting, &TZentor::FNCloseCheckEx));
  if (chkGetExchangeStatus->isChecked()) {
    // The pre-increment gives the number of the receipt just closed.
    d.setDocumentNumber(++FCurrentDocumentNumber);
    Check(d.FNFindDocument());
    Check(d.FNGetInfoExchangeStatus());
  }
  Check(d.WaitForPrinting());
}

void TfmTestMultiReceipt::SetPaymentType(Currency Total, int Receipt, TReceiptValues& Values) {
  TDriver& d = Driver();
  // All 20 sums are cleared, so a payment type used by an earlier receipt adds nothing to this
  // one.
  for (int i = 1; i <= 20; ++i) d.set<zentor::PropType::Currency>(Format("Summ%d", i), Currency{});
  const int p = Values.PaymentNumber(Receipt, cbPaymentType->currentIndex());
  d.set<zentor::PropType::Currency>(Format("Summ%d", p), Total);
}

void TfmTestMultiReceipt::PrintReceiptItem(TPageLoop& Loop, TReceiptValues& Values, int Item, int Receipt, int Type) {
  TDriver& d = Driver();
  // Every item sets every field, because PrintReceipt zeroes Tax1 and reuses the Summ fields
  // between items of different receipts.
  d.setPrice(Values.Price());
  d.setQuantity(Values.Quantity());
  d.setDepartment(Values.Department(Receipt));
  d.setTax1(Values.Tax(Receipt));
  d.setPaymentTypeSign(Values.ItemType(Receipt));
  d.setPaymentItemSign(Values.ItemSign(Receipt, cbItemSign->currentIndex()));
  d.setTax2(0);
  d.setTax3(0);
  d.setTax4(0);
  d.setSumm1(Currency{});
  d.setSumm2(Currency{});
  d.setBarCode(Values.BarCode());
  d.setSumm1Enabled(false);
  d.setTaxValueEnabled(false);
  d.setCheckType(Type);
  d.setStringForPrinting(Values.PositionName(Item));
  Check(Repeated(Loop, kDeviceBusy, &TZentor::FNOperation));
  // Pumping after each item keeps the window responsive during long receipts.
  Loop.Pump();
}
