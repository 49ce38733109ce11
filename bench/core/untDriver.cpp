/*
 * Implements the TDriver helpers over the zentor base class. Each helper sets the properties a
 * driver method reads, calls the method, and passes its result code to Check, which ends the
 * current action on a nonzero code. The file also keeps the process-wide driver object, created on
 * first use by Driver. A hold counter shared with TDriverHold is what FreeDriver consults before
 * destroying the object.
 */
#include "untDriver.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "AmountText.h"
#include "BinUtils.h"
#include "Clock.h"
#include "SysUtils.h"
#include "Utf8.h"
#include "untUtil.h"

namespace {

// Created by Driver, reset by FreeDriver.
std::unique_ptr<TDriver> gDriver;
// The number of TDriverHold objects whose hold has not yet been released.
std::atomic<int> gDriverHolds{0};

// Splits text into lines the way a string list takes a text: CR, LF or CR LF end a
// line, a final line break adds no empty line, and an empty text has no lines.
std::vector<std::string_view> textLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one break: "a\r\nb\n" gives "a", "b", and "a\n\nb" gives "a", "", "b".
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace

TDriver::TDriver() = default;
TDriver::~TDriver() = default;

int TDriver::CorrectTableNumber(int number) {
  static constexpr int kMapped[] = {18, 19};
  // The resolver reads model parameters through ReadIntParam, which is checked, so a failed
  // parameter read ends the action.
  return qx::resolveLogicalTable(number, kMapped, [this](int param) { return ReadIntParam(param); });
}

int TDriver::ReadTableInt(int table, int row, int field) {
  setRowNumber(row);
  setTableNumber(CorrectTableNumber(table));
  setFieldNumber(field);
  Check(ReadTable());
  return ValueOfFieldInteger();
}

std::string TDriver::ReadTableStr(int table, int row, int field) {
  setRowNumber(row);
  setTableNumber(CorrectTableNumber(table));
  setFieldNumber(field);
  Check(ReadTable());
  return ValueOfFieldString();
}

int TDriver::ReadTableDef(int table, int row, int field, int defaultValue) {
  setRowNumber(row);
  setTableNumber(table);
  setFieldNumber(field);
  // Any nonzero code gives the default without ending the action.
  if (ReadTable() != 0) return defaultValue;
  return ValueOfFieldInteger();
}

void TDriver::WriteTableInt(int table, int row, int field, int value) {
  setTableNumber(table);
  setRowNumber(row);
  setFieldNumber(field);
  setValueOfFieldInteger(value);
  Check(WriteTable());
}

int TDriver::ReadIntParam(int id) {
  setModelParamNumber(id);
  Check(ReadModelParamValue());
  // The variant is taken as text and passed to StrToInt.
  return StrToInt(zentor::variantToText(ModelParamValue()));
}

bool TDriver::ReadBoolParam(int id) {
  setModelParamNumber(id);
  Check(ReadModelParamValue());
  const zentor::TVariant v = ModelParamValue();
  // A parameter value that is not a bool reads as false.
  return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

bool TDriver::IsModelType2() {
  // Reads model parameter 32 on every call, so each call is a checked driver request.
  switch (GetModelID()) {
    case 16: case 19: case 20: case 21: case 27: case 28: case 29: case 30: case 32: case 33:
    case 34: case 35: case 36: case 38: case 39: case 40: case 41: case 42: case 45: case 46:
      return true;
    default:
      return false;
  }
}

// strTag and timeTag only set properties; the caller decides between adding and sending.
void TDriver::strTag(int tag, const std::string& value) {
  setTagNumber(tag);
  setTagType(7);
  setTagValueStr(value);
}

void TDriver::timeTag(int tag, zentor::TDateTime value) {
  setTagNumber(tag);
  setTagType(6);
  setTagValueDateTime(value);
}

void TDriver::AddTagByte(int tag, uint8_t value) {
  setTagNumber(tag);
  setTagType(0);
  setTagValueInt(value);
  Check(FNAddTag());
}

void TDriver::AddTagVLN(int tag, const std::string& value) {
  setTagNumber(tag);
  setTagType(3);
  setTagValueVLN(value);
  Check(FNAddTag());
}

void TDriver::AddTagUnixTime(int tag, zentor::TDateTime value) {
  timeTag(tag, value);
  Check(FNAddTag());
}

void TDriver::AddTagStr(int tag, const std::string& value) {
  strTag(tag, value);
  Check(FNAddTag());
}

void TDriver::SendTagStr(int tag, const std::string& value) {
  strTag(tag, value);
  Check(FNSendTag());
}

void TDriver::SendTagStrOperation(int tag, const std::string& value) {
  strTag(tag, value);
  Check(FNSendTagOperation());
}

void TDriver::SendTagUnixTime(int tag, zentor::TDateTime value) {
  timeTag(tag, value);
  Check(FNSendTag());
}

void TDriver::SendTagUnixTimeOperation(int tag, zentor::TDateTime value) {
  timeTag(tag, value);
  Check(FNSendTagOperation());
}

void TDriver::BeginSTLVTag(int tag) {
  setTagNumber(tag);
  Check(FNBeginSTLVTag());
}

void TDriver::SendSTLVTag(int tag) {
  setTagNumber(tag);
  Check(FNSendSTLVTag());
}

void TDriver::SendSTLVTagOperation(int tag) {
  setTagNumber(tag);
  Check(FNSendSTLVTagOperation());
}

std::string TDriver::AmountToStr(zentor::Currency value) {
  if (PointPosition()) return FormatCurr2(value);
  const int64_t raw = value.raw;
  // The magnitude is taken in unsigned arithmetic, so the most negative raw value negates without
  // overflow.
  const uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  const uint64_t units = mag / 10000;
  // Truncates toward zero and never writes "-0": raw -12345 gives units 1 and "-1", while raw
  // -5000 gives "0".
  return (units && raw < 0 ? "-" : "") + std::to_string(units);
}

int TDriver::GetPrintStringWidth(int font) {
  struct Restore {
    TDriver& d;
    int password;
    ~Restore() { d.setPassword(password); }
  } restore{*this, Password()};
  setPassword(SysAdminPassword());
  setFontType(font);
  Check(GetFontMetrics());
  const int charWidth = CharWidth();
  if (charWidth == 0) return 40;
  // PrintWidth 576 with CharWidth 12 gives 48 characters.
  return PrintWidth() / charWidth;
}

void TDriver::PrintText(const std::string& text, int font) {
  if (font == 0) {
    setStringForPrinting(text);
    Check(PrintStringWithWrap());
    return;
  }
  // A font wider than the print line still prints, a character at a time.
  const size_t width = static_cast<size_t>(std::max(1, GetPrintStringWidth(font)));
  for (std::string_view rest : textLines(text)) {
    // The do-while sends an empty line once, so blank lines in the text still print.
    do {
      const size_t n = utf8Prefix(rest, width);
      setStringForPrinting(std::string(rest.substr(0, n)));
      int rc = 0;
      // Up to five attempts 50 ms apart while the register answers busy; the font is set again
      // before each attempt.
      for (int attempt = 0; attempt < 5; ++attempt) {
        setFontType(font);
        rc = PrintStringWithFont();
        if (!qx::isBusy(rc)) break;
        qx::sleepMs(50);
      }
      // Only the last attempt's code is checked.
      Check(rc);
      rest.remove_prefix(n);
    } while (!rest.empty());
  }
}

int RepeatWhileBusy(int Busy, const std::function<int()>& Call, const std::function<void()>& BeforeRetry) {
  const int busy[] = {Busy};
  return qx::repeatWhileBusy(busy, {kBusyAttempts, kBusyPauseMs}, Call, BeforeRetry);
}

int TDriver::SendCommand(std::string_view bytes) {
  setBinaryConversion(1);
  // The bytes go to the driver as hex text in TransferBytes.
  setTransferBytes(StrToHex(bytes));
  return ExchangeBytes();
}

int TDriver::SendCommand(std::string_view bytes, std::string& response) {
  const int rc = SendCommand(bytes);
  // The answer is read whatever the result code.
  response = HexToStr(TransferBytes());
  return rc;
}

TDriver& Driver() {
  if (!gDriver) {
    try {
      gDriver = std::make_unique<TDriver>();
    } catch (const std::exception& e) {
      // gDriver stays null after a failure, so the next call tries again.
      throw std::runtime_error(std::string("Ошибка создания объекта драйвера: ") + e.what());
    }
  }
  return *gDriver;
}

bool DriverExists() { return gDriver != nullptr; }

TDriverHold::TDriverHold() { gDriverHolds.fetch_add(1, std::memory_order_relaxed); }

void TDriverHold::Release() {
  // Release order: the holder's last driver call comes before the free it allows.
  if (FHeld.exchange(false, std::memory_order_acq_rel)) gDriverHolds.fetch_sub(1, std::memory_order_release);
}

bool DriverHeld() { return gDriverHolds.load(std::memory_order_acquire) > 0; }

void FreeDriver() {
  if (!gDriver) return;
  // The object is kept, and the caller gets EDriverInUse.
  if (DriverHeld()) throw EDriverInUse();
  gDriver.reset();
}

void Check(int resultCode) {
  if (resultCode != 0) Abort();
}
