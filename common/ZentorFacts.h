#pragma once
// What a client of the Zentor driver knows beyond its property and method names: the
// baud-rate codes, the answers that mean "ask again", the FN's life states, the logical
// table numbers and the registration-number rule. Where the tools answer differently (an
// unknown baud code, the tables they map, how they read the registration number's inputs)
// the caller passes its own answer in. Qt-free and free of the driver object, so the tools,
// the driver's dialogs and the emulated register share it.

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qx {

// Bits per second of the baud-rate codes 0 .. 9 (BaudRate, LDBaudrate).
inline constexpr std::array<int, 10> kBaudRates = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
// Unknown answers for a code or rate outside the table.
int baudRateOfCode(int code, int unknownRate);
int baudCodeOfRate(int rate, int unknownCode);

// Result codes: the register is busy with a command, with printing, or with the document
// before; the end of the tables.
inline constexpr int kDeviceBusy = 80;
inline constexpr int kPrintingInProgress = 75;
inline constexpr int kPreviousDocumentPrinting = 50;
inline constexpr int kEndOfTables = 93;
// Another program holds the port, or the register behind it.
inline constexpr int kPortHeld = -16;
// Busy with a command or with printing.
inline constexpr std::array<int, 2> kBusyCodes = {kDeviceBusy, kPrintingInProgress};
inline bool isBusy(int code) { return std::find(kBusyCodes.begin(), kBusyCodes.end(), code) != kBusyCodes.end(); }

// The FN's life state (FNLifeState): a bit for each phase the FN has passed.
inline constexpr int kFnSetUp = 1 << 0;             // set up
inline constexpr int kFnFiscalModeOpened = 1 << 1;  // its fiscal mode opened: registered
inline constexpr int kFnFiscalModeClosed = 1 << 2;  // its fiscal mode closed
inline constexpr int kFnDataSent = 1 << 3;          // every fiscal document handed to the OFD
// The states the phases make, one after the other: an FN ready to be registered, a
// registered one, and one whose fiscal mode is closed.
inline constexpr int kFnReadyToRegister = kFnSetUp;
inline constexpr int kFnRegistered = kFnSetUp | kFnFiscalModeOpened;
inline constexpr int kFnClosed = kFnRegistered | kFnFiscalModeClosed;

struct BusyRetry {
  int attempts;  // calls at most, the first included
  int pauseMs;   // between two calls, through qx::sleepMs
};
// Call, repeated while it answers one of BusyCodes; BeforeRetry (when given) runs before
// each pause and may end the action by throwing. Answers the last code.
int repeatWhileBusy(std::span<const int> busyCodes, BusyRetry retry, const std::function<int()>& call,
                    const std::function<void()>& beforeRetry = {});

// Logical tables: numbers that stand for a model-dependent table, whose real number a model
// parameter holds.
struct LogicalTable {
  int table;
  int modelParam;
};
inline constexpr std::array<LogicalTable, 3> kLogicalTables = {{{18, 72}, {19, 73}, {24, 75}}};
// The model parameter behind Table when the caller maps it (Mapped); 0 otherwise.
int logicalTableParam(int table, std::span<const int> mapped);
// Table's real number: ReadParam(model parameter) for a mapped logical table, else Table.
template <class ReadParam>
int resolveLogicalTable(int table, std::span<const int> mapped, ReadParam&& readParam) {
  const int param = logicalTableParam(table, mapped);
  return param ? readParam(param) : table;
}

// Dates travel as days since 1899-12-30; this day is 1970-01-01, Unix time 0.
inline constexpr double kUnixEpochDays = 25569.0;

// An FVLN value (tag type 11) as the FN keeps it: the fewest decimals, at most 8, that
// carry Value as typed, and Value's digits with the point taken out (Value times 10 to the
// Point, rounded). Value is finite and not negative; how many digits fit is the caller's.
struct FvlnDigits {
  int point;
  long double digits;
};
FvlnDigits fvlnDigits(double value);

// How a caller hands in the registration number's three inputs.
struct RnmInput {
  enum Characters {
    Bytes,  // one byte a character (text in a one-byte code page)
    Utf8,   // UTF-8 characters; each takes part by the low byte of its code point
  } characters;
  bool cut;  // an input longer than its field is cut to it; otherwise it is used whole
};
// The registration number (RNM): the ordinal number fitted to 10 characters, then the
// CRC-16/CCITT-FALSE of number, INN and serial fitted to 10, 12 and 20 characters, as six
// decimal digits. Fields are padded with "0" on the left.
std::string registrationNumber(std::string_view number, std::string_view inn, std::string_view serial, RnmInput input);
// Text fitted to Width characters: zeros on the left, cut or whole by Input.
std::string rnmField(std::string_view text, int width, RnmInput input);
// The bytes the check part is computed over: each character's low byte.
std::string rnmCheckBytes(std::string_view text, RnmInput input);

}  // namespace qx
