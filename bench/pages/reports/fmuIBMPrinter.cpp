/*
 * Shows the device's IBM-style status in a memo. The long request lists the operator, date, time,
 * receipt counts, shift start and cash, then the eight status bytes raw and bit by bit. The short
 * request lists the operator, the status bytes and a single flag bit. Each request clears the memo
 * first and adds nothing when the driver call fails. The status bytes are read afterwards from the
 * driver properties IBMStatusByte1 to IBMStatusByte8, and their bit texts come from a fixed table
 * indexed by byte and bit. Clear empties the memo without a driver call.
 */
#include "fmuIBMPrinter.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>

#include "BinUtils.h"
#include "LangUtils.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untMemoLines.h"
#include "untPageControls.h"

namespace {

// Gives "x" for a set bit and a blank otherwise, so every bit line keeps the same width.
const char* Mark(int Value, int Bit) { return TestBit(static_cast<uint32_t>(Value), Bit) ? "x" : " "; }

// Bit texts of status bytes 1 to 8; bytes 4 and 6 have none.
const char* const kBitTexts[8][8] = {
    {"Command complete", "Cash receipt right home position", "Left home position", "Document right home position",
     "Reserved. Always 0", "Ribbon cover open", "Cash receipt print error", "Command reject"},
    {"Document ready", "Document present under the front sensor", "Document present under the top sensor",
     "Reserved. Always equals 1", "Print buffer held", "Open throat position", "Buffer empty", "Buffer Full"},
    {"Memory sector is full", "Home error", "Document error", "Flash EPROM load error or MCT load error",
     "Reserved. Always equals 0", "User flash storage sector is full", "Firmware error", "Command complete"},
    {},
    {"Printer ID Request Address command", "EC Level", "MICR Read", "MCT Read", "User flash read",
     "Reserved. Defaults to 1", "Reserved", "Reserved"},
    {},
    {"Station selection low order bit", "Reserved", "Reserved", "Cash drawer status", "Print key pressed",
     "Reserved. Defaults to 1", "Station Selection high order bit", "Document feed error"},
    {"Fiscal offline mode", "Fiscal offline mode", "Fiscal offline mode", "Reserved", "Reserved", "Reserved",
     "Reserved", "Reserved"},
};

}  // namespace

TfmIBMPrinter::TfmIBMPrinter(QWidget* parent) : TPage(parent, "fmIBMPrinter", "Принтер IBM") {
  Memo = ResultMemo("Memo");

  auto* btnGetIBMStatus =
      ActionButton("btnGetIBMStatus", "Длинный запрос", "GetIBMStatus", &TfmIBMPrinter::btnGetIBMStatusClick);
  auto* btnGetShortIBMStatus = ActionButton("btnGetShortIBMStatus", "Краткий запрос", "GetShortIBMStatus",
                                            &TfmIBMPrinter::btnGetShortIBMStatusClick);
  auto* btnClear = PageButton("btnClear", "Очистить");
  btnClear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  // No driver call: outside the bracket, the buttons untouched.
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Memo, 1);
  layout->addLayout(ButtonColumn({btnGetIBMStatus, btnGetShortIBMStatus, btnClear}));
}

QString TfmIBMPrinter::GetStatusByteText(int ByteNumber, int Value) {
  // For example, byte 3 with the value 26 gives "Байт состояния 3: 26 = 0x1ah".
  return QString::fromStdString(
      Format("%s %d: %d = 0x%xh", GetRes("Байт состояния").toStdString().c_str(), ByteNumber, Value, Value));
}

QString TfmIBMPrinter::BitText(int Value, int ByteNumber, int BitNumber, const QString& Text) {
  // For example, byte 2 with bit 5 set gives "2.5 [x] " followed by the text.
  return QString::fromStdString(Format("%d.%d [%s] ", ByteNumber, BitNumber, Mark(Value, BitNumber))) + Text;
}

void TfmIBMPrinter::AddLine(const QString& Value, const QString& Label) {
  // The value is padded to 10 characters so that the labels line up in one column.
  Memo->appendPlainText(PadRight(Value, 10) + " " + Label);
}

void TfmIBMPrinter::AddBitText(int Value, int ByteNumber, int BitNumber, const char* Text) {
  Memo->appendPlainText(BitText(Value, ByteNumber, BitNumber, Text));
}

void TfmIBMPrinter::AddBitText2(int Value, int BitNumber, const char* Text) {
  // Unlike AddBitText, the text here goes through GetRes; the table texts are added as they stand.
  Memo->appendPlainText(QString("[%1] ").arg(Mark(Value, BitNumber)) + GetRes(Text));
}

void TfmIBMPrinter::AddSeparator() { Memo->appendPlainText(SeparatorLine(37)); }

int TfmIBMPrinter::StatusByte(int Number) {
  // The property name is built from the number, so 3 reads "IBMStatusByte3". It holds what the
  // last GetIBMStatus or GetShortIBMStatus call left there.
  return Driver().get<zentor::PropType::Int>("IBMStatusByte" + std::to_string(Number));
}

void TfmIBMPrinter::AddStatusBytes() {
  AddSeparator();
  // Only the raw byte values are listed here; AddStatusBits adds them again with their bits.
  for (int n = 1; n <= 8; ++n) Memo->appendPlainText(GetStatusByteText(n, StatusByte(n)));
  AddSeparator();
}

void TfmIBMPrinter::AddStatusBits() {
  AddSeparator();
  for (int n = 1; n <= 8; ++n) {
    const int value = StatusByte(n);
    Memo->appendPlainText(GetStatusByteText(n, value));
    // Byte 6 is a count rather than bits, so it gets a note instead of bit lines. Byte 4 gets
    // neither.
    if (n == 6) Memo->appendPlainText("    Contains the current line count");
    if (n != 4 && n != 6)
      for (int bit = 0; bit < 8; ++bit) AddBitText(value, n, bit, kBitTexts[n - 1][bit]);
    AddSeparator();
  }
}

void TfmIBMPrinter::btnGetIBMStatusClick() {
  TDriver& d = Driver();
  Memo->clear();
  if (d.GetIBMStatus() != 0) return;
  // Updates are paused during the many appends. Resume's destructor turns them back on at every
  // exit, including an exception from a driver getter.
  Memo->setUpdatesEnabled(false);
  struct Resume {
    QPlainTextEdit* memo;
    ~Resume() { memo->setUpdatesEnabled(true); }
  } resume{Memo};
  AddLine(QString::number(d.OperatorNumber()), GetRes("Номер оператора"));
  AddLine(DateToStr(d.Date()), GetRes("Текущая дата"));
  AddLine(DriverToTime(d.Time()).toString("hh:mm:ss"), GetRes("Текущее время"));
  AddLine(QString::number(d.SessionNumber()), GetRes("Последняя закрытая смена"));
  AddLine(QString::number(d.IBMDocumentNumber()), GetRes("Номер документа"));
  AddLine(QString::number(d.IBMLastSaleReceiptNumber()), GetRes("Количество чеков продаж"));
  AddLine(QString::number(d.IBMLastBuyReceiptNumber()), GetRes("Количество чеков покупок"));
  AddLine(QString::number(d.IBMLastReturnSaleReceiptNumber()), GetRes("Количество чеков возврата продаж"));
  AddLine(QString::number(d.IBMLastReturnBuyReceiptNumber()), GetRes("Количество чеков возврата покупок"));
  // The shift start comes as six numbers of which only the low byte counts.
  AddLine(QString::fromStdString(Format("%.2d.%.2d.%.2d", d.IBMSessionDay() & 0xFF, d.IBMSessionMonth() & 0xFF,
                                        d.IBMSessionYear() & 0xFF)),
          GetRes("Дата начала открытой смены"));
  AddLine(QString::fromStdString(Format("%.2d:%.2d:%.2d", d.IBMSessionHour() & 0xFF, d.IBMSessionMin() & 0xFF,
                                        d.IBMSessionSec() & 0xFF)),
          GetRes("Время начала открытой смены"));
  AddLine(QString::fromStdString(d.AmountToStr(d.Summ1())), GetRes("Наличные в кассе"));
  AddStatusBytes();
  const int flags = d.IBMFlags();
  Memo->appendPlainText(QString::fromStdString(Format("%s: %d", GetRes("Флаги").toStdString().c_str(), flags)));
  // The long request decodes flag bits 0 to 4 with shift meanings; the short request below decodes
  // only bit 0, under a different text.
  AddBitText2(flags, 0, "Сериализована");
  AddBitText2(flags, 1, "Фискализирована");
  AddBitText2(flags, 2, "Активизирована");
  AddBitText2(flags, 3, "Смена открыта");
  AddBitText2(flags, 4, "24 часа кончились");
  AddStatusBits();
}

void TfmIBMPrinter::btnGetShortIBMStatusClick() {
  TDriver& d = Driver();
  Memo->clear();
  // A failed short request leaves the memo empty, the same as the long one.
  if (d.GetShortIBMStatus() != 0) return;
  Memo->appendPlainText(
      QString::fromStdString(Format("%s: %d", GetRes("Номер оператора").toStdString().c_str(), d.OperatorNumber())));
  AddStatusBytes();
  const int flags = d.IBMFlags();
  Memo->appendPlainText(QString::fromStdString(Format("%s: %d", GetRes("Флаги").toStdString().c_str(), flags)));
  AddBitText2(flags, 0, "Буфер печати пуст");
  AddStatusBits();
}

void TfmIBMPrinter::btnClearClick() { Memo->clear(); }
