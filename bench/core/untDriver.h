#pragma once
// Brisko's one driver object and the helpers that spare the pages the usual
// property-and-method sequences: table fields, model parameters, fiscal data tags,
// amount text, chunked text printing and raw commands. Qt-free.

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Zentor.h"
#include "ZentorFacts.h"

// Result codes the bench answers by asking again: the register is busy with a command or
// with the document before.
using qx::kDeviceBusy;
using qx::kPreviousDocumentPrinting;

// A busy register: the call is repeated with a pause while it answers Busy, at most
// kBusyAttempts times; the pause is the tools' injectable one (qx::sleepMs), and
// BeforeRetry (when given) runs before each pause and may end the action. Answers the
// last code.
inline constexpr int kBusyPauseMs = 100;
inline constexpr int kBusyAttempts = 600;
int RepeatWhileBusy(int Busy, const std::function<int()>& Call, const std::function<void()>& BeforeRetry = {});

class TDriver : public zentor::TZentor {
 public:
  TDriver();
  ~TDriver() override;

  // Table fields; a "checked" call ends the action through Check on a nonzero code.
  int ReadTableInt(int table, int row, int field);
  std::string ReadTableStr(int table, int row, int field);
  // Unchecked and unmapped: Default when the read fails.
  int ReadTableDef(int table, int row, int field, int defaultValue);
  // Unmapped: callers pass FSTableNumber themselves.
  void WriteTableInt(int table, int row, int field, int value);
  // Logical tables 18 and 19 sit at model-dependent numbers (model parameters 72, 73).
  int CorrectTableNumber(int number);

  // Model parameters.
  int ReadIntParam(int id);  // EConvertError when the value is not an integer
  bool ReadBoolParam(int id);
  bool CapJrnSensor() { return ReadBoolParam(1); }
  bool CapJrnOpticalSensor() { return ReadBoolParam(2); }
  bool CapJrnLeverSensor() { return ReadBoolParam(3); }
  bool CapRecSensor() { return ReadBoolParam(4); }
  bool CapRecOpticalSensor() { return ReadBoolParam(5); }
  bool CapRecLeverSensor() { return ReadBoolParam(6); }
  bool CapSlpDocumentHiSensor() { return ReadBoolParam(7); }
  bool CapSlpDocumentLoSensor() { return ReadBoolParam(8); }
  bool CapCoverSensor() { return ReadBoolParam(9); }
  bool CapEKLZOverflowSensor() { return ReadBoolParam(10); }
  bool CapTaxCalc() { return ReadBoolParam(11); }
  int TaxCalcField() { return ReadIntParam(12); }
  bool CapCashDrawerAsPresenter() { return ReadBoolParam(13); }
  bool CapCashDrawerSensor() { return ReadBoolParam(14); }
  bool CapPrsPaperInSensor() { return ReadBoolParam(15); }
  bool CapPrsPaperOutSensor() { return ReadBoolParam(16); }
  bool CapPresenter() { return ReadBoolParam(17); }
  bool CapPresenterCommands() { return ReadBoolParam(18); }
  bool CapBillAcceptor() { return ReadBoolParam(19); }
  bool CapSlip() { return ReadBoolParam(20); }
  bool CapNonfiscalDocument() { return ReadBoolParam(21); }
  bool CapJournal() { return ReadBoolParam(22); }
  bool CapTaxKeyboard() { return ReadBoolParam(23); }
  int Font1Width() { return ReadIntParam(24); }
  int Font2Width() { return ReadIntParam(25); }
  bool SwapLineBytes() { return ReadBoolParam(26); }
  int FirstDrawLine() { return ReadIntParam(27); }
  bool CapCashCore() { return ReadBoolParam(28); }
  int InnDigitCount() { return ReadIntParam(29); }
  int RnmDigitCount() { return ReadIntParam(30); }
  int GetModelID() { return ReadIntParam(32); }
  bool CapEJournal() { return ReadBoolParam(34); }
  bool GetCapEJournal() { return CapEJournal(); }
  bool CapCutterPresent() { return ReadBoolParam(35); }
  int DefaultTaxPassword() { return ReadIntParam(36); }
  int DefaultSysPassword() { return ReadIntParam(37); }
  int LongRnmDigitCount() { return ReadIntParam(38); }
  int LongSerialDigitCount() { return ReadIntParam(39); }
  bool CapTaxPasswordLock() { return ReadBoolParam(40); }
  bool CapInnLeadingZeros() { return ReadBoolParam(41); }
  bool CapRnmLeadingZeros() { return ReadBoolParam(42); }
  bool CapAltProtocol() { return ReadBoolParam(44); }
  bool CapWrapNonFiscalString() { return ReadBoolParam(45); }
  bool CapWrapWithFontNonFiscapString() { return ReadBoolParam(46); }
  bool CapWrapFiscalString() { return ReadBoolParam(47); }
  bool CapWrapWithFontFiscalString() { return ReadBoolParam(48); }
  bool CapChiefCashier() { return ReadBoolParam(49); }
  bool CapLastPrintResult() { return ReadBoolParam(50); }
  bool CapLoadBlockGraphics() { return ReadBoolParam(51); }
  bool CapErrorDescription() { return ReadBoolParam(52); }
  int MaxCmdLength() { return ReadIntParam(53); }
  bool CapPrintFlagsGraphics() { return ReadBoolParam(54); }
  int MaxLineWidth() { return ReadIntParam(55); }
  bool CapSKNO() { return ReadBoolParam(57); }
  bool CapFN() { return ReadBoolParam(71); }
  int FSTableNumber() { return ReadIntParam(72); }
  bool IsModelType2();

  // Fiscal data tags, each ending in one checked call.
  void AddTagByte(int tag, uint8_t value);
  void AddTagVLN(int tag, const std::string& value);
  void AddTagUnixTime(int tag, zentor::TDateTime value);
  void AddTagStr(int tag, const std::string& value);
  void SendTagStr(int tag, const std::string& value);
  void SendTagStrOperation(int tag, const std::string& value);
  void SendTagUnixTime(int tag, zentor::TDateTime value);
  void SendTagUnixTimeOperation(int tag, zentor::TDateTime value);
  void BeginSTLVTag(int tag);
  void SendSTLVTag(int tag);
  void SendSTLVTagOperation(int tag);

  // "%.2f" with PointPosition, else the integer part truncated toward zero.
  std::string AmountToStr(zentor::Currency value);
  // Characters per line of a font; 40 when the font reports no character width.
  int GetPrintStringWidth(int font);
  // Prints text line by line in chunks of the font's width; font 0 leaves the
  // wrapping to the driver.
  void PrintText(const std::string& text, int font);
  // Raw command: bytes out, result code unchecked; the second form also reads the answer.
  int SendCommand(std::string_view bytes);
  int SendCommand(std::string_view bytes, std::string& response);

 private:
  void strTag(int tag, const std::string& value);
  void timeTag(int tag, zentor::TDateTime value);
};

// The process's driver object, created on first use. A failed creation raises
// std::runtime_error prefixed "Ошибка создания объекта драйвера: " and leaves no
// object, so the next call tries again.
TDriver& Driver();
bool DriverExists();

// What uses the driver object while events are processed or on a worker (an action's
// bracket, a worker thread) holds it for as long as it runs: while any hold lasts, the
// object is neither freed nor replaced. Holds are taken on the main thread (a worker's
// before it starts) and may end on any thread.
class TDriverHold {
 public:
  TDriverHold();
  ~TDriverHold() { Release(); }
  TDriverHold(const TDriverHold&) = delete;
  TDriverHold& operator=(const TDriverHold&) = delete;
  // Ends the hold now (a worker, when its work returns); a second call does nothing.
  void Release();

 private:
  std::atomic<bool> FHeld{true};
};
bool DriverHeld();

// The refusal of FreeDriver while the object is held.
inline constexpr const char* kDriverInUseText = "Драйвер используется: остановите выполняемую операцию и повторите";
class EDriverInUse : public std::runtime_error {
 public:
  EDriverInUse() : std::runtime_error(kDriverInUseText) {}
};

// Frees the object (nothing without one); the next Driver() creates a new one. Raises
// EDriverInUse, and keeps the object, while anything holds it.
void FreeDriver();

// Ends the current action silently (EAbort) on a nonzero result code.
void Check(int resultCode);
