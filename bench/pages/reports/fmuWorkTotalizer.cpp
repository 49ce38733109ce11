#include "fmuWorkTotalizer.h"

#include <QPushButton>
#include <cstdint>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untMemoLines.h"

namespace {

// Registers that hold a 32-bit value as two 16-bit halves, low half first; their
// numbers move by one when the device has an FN.
struct TRegisterPair {
  int first, second;
};
constexpr TRegisterPair kPairsWithFN[] = {{185, 186}, {196, 197}, {198, 199}};
constexpr TRegisterPair kPairsWithoutFN[] = {{185, 186}, {195, 196}, {197, 198}};

// The width of a register's name in a line.
constexpr int kWorkNameWidth = 50;

}  // namespace

TfmWorkTotalizer::TfmWorkTotalizer(QWidget* parent) : TRegisterListPage(parent) {
  setObjectName("fmWorkTotalizer");
  setWindowTitle(GetRes("Операционные регистры"));
  AddButton(ActionButton("btnReadAll", "Прочитать все", "GetOperationReg", &TfmWorkTotalizer::btnReadAllClick));
}

void TfmWorkTotalizer::btnReadAllClick() { AddAllRegisters(); }

void TfmWorkTotalizer::AddAllRegisters() {
  TDriver& d = Driver();
  uint32_t low = 0;
  ReadRegisters(GetRes(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"), 0, 255, [&](int r, QString& message) {
    d.setRegisterNumber(r);
    if (d.GetOperationReg() != 0) {
      if (d.ResultCode() != 51) message = ErrorMessage();
      return false;
    }
    const bool fn = d.CapFN();
    const int content = d.ContentsOfOperationRegister();
    QString line = RegisterLine(r, QString::fromStdString(d.NameOperationReg()), QString::number(content), kWorkNameWidth);
    for (const TRegisterPair& p : fn ? kPairsWithFN : kPairsWithoutFN) {
      if (r == p.first) low = static_cast<uint32_t>(content) & 0xFFFF;
      if (r == p.second) {
        const auto total = static_cast<int32_t>(((static_cast<uint32_t>(content) & 0xFFFF) << 16) | low);
        line += QString::fromStdString(Format(" (Total: %d)", total));
      }
    }
    AddLine(line);
    return true;
  });
}
