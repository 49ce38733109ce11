/*
 * Lists the register's cash totals into the page's memo, one line per register, through
 * TRegisterListPage::ReadRegisters, which takes a range of numbers and a callback for each number.
 * AddAllRegisters walks registers 0 to 255 with GetCashReg. AddExRegisters walks 4096 to 4490 with
 * GetCashRegEx and prints the registers that IsCountRegister finds as whole numbers rather than
 * amounts. A third button asks the driver to sync the registers with the FN counters.
 */
#include "fmuCashTotalizer.h"

#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "LangUtils.h"
#include "untDriver.h"
#include "untMemoLines.h"

namespace {

// Sorted, for the binary search.
constexpr int kCountRegisters[] = {4228, 4229, 4230, 4243, 4256, 4269, 4282, 4283, 4285, 4287, 4289, 4291, 4292, 4293,
                                   4306, 4319, 4332, 4345, 4346, 4348, 4350, 4352, 4354, 4355, 4357, 4359, 4361};

// The width of a register's name in a line.
constexpr int kCashNameWidth = 56;

}  // namespace

TfmCashTotalizer::TfmCashTotalizer(QWidget* parent) : TRegisterListPage(parent) {
  setObjectName("fmCashTotalizer");
  setWindowTitle(GetRes("Денежные регистры"));
  AddButton(
      ActionButton("btnReadAll", "Прочитать денежные регистры", "GetCashReg", &TfmCashTotalizer::btnReadAllClick));
  AddButton(ActionButton("btnReadExCashReg", "Прочитать расширенные регистры (К)", "GetCashRegEx",
                         &TfmCashTotalizer::btnReadExCashRegClick));
  AddButton(ActionButton("btnReadFNCounters", "Синхронизировать регистры с счетчиками ФН", "FNCountersSync",
                         &TfmCashTotalizer::btnReadFNCountersClick));
}

// std::binary_search depends on the ascending order of kCountRegisters; an entry out of order
// would make lookups miss.
bool TfmCashTotalizer::IsCountRegister(int Number) {
  return std::binary_search(std::begin(kCountRegisters), std::end(kCountRegisters), Number);
}

void TfmCashTotalizer::btnReadAllClick() { AddAllRegisters(); }
void TfmCashTotalizer::btnReadExCashRegClick() { AddExRegisters(); }
void TfmCashTotalizer::btnReadFNCountersClick() { Check(Driver().FNCountersSync()); }

void TfmCashTotalizer::AddAllRegisters() {
  TDriver& d = Driver();
  // Each callback selects register r and then reads it; a nonzero result hands back false, with
  // the error text passed out through message.
  ReadRegisters(GetRes(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"), 0, 255, [&](int r, QString& message) {
    d.setRegisterNumber(r);
    if (d.GetCashReg() != 0) {
      message = ErrorMessage();
      return false;
    }
    AddLine(RegisterLine(r, QString::fromStdString(d.NameCashReg()),
                         QString::fromStdString(d.AmountToStr(d.ContentsOfCashRegister())), kCashNameWidth));
    return true;
  });
}

void TfmCashTotalizer::AddExRegisters() {
  TDriver& d = Driver();
  ReadRegisters(GetRes(" ДЕНЕЖНЫЕ РЕГИСТРЫ (К):"), 4096, 4490, [&](int r, QString& message) {
    d.setRegisterNumber(r);
    if (d.GetCashRegEx() != 0) {
      message = ErrorMessage();
      return false;
    }
    const zentor::Currency content = d.ContentsOfCashRegister();
    // A count held as 12.00 is shown as 12; std::nearbyint rounds in the current rounding mode,
    // which is to the nearest value by default.
    const QString text = IsCountRegister(r)
                             ? QString::number(static_cast<long long>(std::nearbyint(content.toDouble())))
                             : QString::fromStdString(d.AmountToStr(content));
    AddLine(RegisterLine(r, QString::fromStdString(d.NameCashRegEx()), text, kCashNameWidth));
    return true;
  });
}
