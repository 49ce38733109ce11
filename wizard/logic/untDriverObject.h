#pragma once
// The wizard's one shared driver object and the fixed driver sequences of its jobs.
// Every nonzero result passed to CheckDriverResult becomes an EDriverError; the wizard
// never calls Connect (the driver opens the link on the first command), and callers
// close the link with Disconnect after each page action.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "Zentor.h"
#include "ZentorFacts.h"
#include "untRegParams.h"

class EDriverError : public std::runtime_error {
 public:
  EDriverError(int code, const std::string& text) : std::runtime_error(text), Code(code) {}
  int Code;
};

// The shared object; throws when it has not been created.
zentor::TZentor& DriverObject();
bool DriverObjectExists();
// Creates the object when absent, with the OFD exchange suspended; raises what the
// creation raises (the driver is not installed).
void CreateDriverObject();
void FreeDriverObject();

// Lowest driver version the wizard works with.
constexpr std::uint32_t MinDriverVersion[4] = {4, 13, 0, 594};
std::string MinDriverVersionText();

// The end of the tables reads as an empty field.
using qx::kEndOfTables;

// "Ошибка <code>, <ResultCodeDescription>" for a nonzero code.
void CheckDriverResult(int code);
// Attempts and pause for a device that answers busy: long enough for a registration report
// to print, bounded so a device that stays busy ends in its error.
inline constexpr qx::BusyRetry kBusyRetry = {100, 50};
// Calls Method again while the device answers busy (80) or printing (75), pausing
// between calls; a device that stays busy ends with its last answer.
int RepeatWhileBusy(int (zentor::TZentor::*Method)(), qx::BusyRetry Retry = kBusyRetry);

bool IsCashCore();
bool ReadCashCoreParam();
bool IsModel19();
// Logical tables 18, 19 and 24 are the device's tables named by model parameters 72, 73, 75.
int ResolveTableNumber(int Table);
void TableWriteStr(int Table, int Row, int Field, const std::string& Value);
void TableWriteValue(int Table, int Row, int Field, int Value);
// The size the register gives the field (characters of a text field).
int TableFieldSize(int Table, int Row, int Field);
// A field of row 1 of a (logical) table: where the registration writes one of its texts.
struct TRegField {
  int Table;
  int Field;
};
inline constexpr TRegField kUserField{18, 7}, kCashierField{18, 8}, kAddressField{18, 9}, kOFDNameField{18, 10},
    kOFDUrlField{18, 11}, kOFDINNField{18, 12}, kTaxOfficeURLField{18, 13}, kPayPlaceField{18, 14},
    kSenderEmailField{18, 15}, kOFDServerField{19, 1}, kServerKMField{19, 5};
// The automat number's field: table 16 on a cash core, else table 24.
TRegField AutomatNumberField();
void TableWriteRow1(int Table, int Field, int Value);
std::string TableReadStr(int Table, int Row, int Field);
int TableReadInt(int Table, int Row, int Field);
std::string TableReadStrOrEmpty(int Table, int Row, int Field);
int TableReadIntOrZero(int Table, int Row, int Field);
int ReadFFDVersion();
// The extended work mode the register holds: field 21 of table 13 on a cash core, else of
// table 18 (where the registration writes it).
int ReadWorkModeEx();
void WriteFFDVersion(int Code);
void TagSendStr(int Tag, const std::string& Value);
void TagSendByte(int Tag, int Value);
void TagSend();
void RunBeginRegistrationReport();
void RunBuildRegistrationReport();
void RunBuildReregistrationReport();

// Registers or re-registers the register through its FN with the data of P. Every table
// field it writes is read first; a failure once the FN document is open cancels the
// document, and any failure after the first write puts the fields written back as they
// were before the error goes on (with a line that says so when one cannot go back).
void RegisterKKT(const TRegParams& P);

// Whole-number and Boolean readings of a model parameter's value.
int VariantToInt(const zentor::TVariant& v);
bool VariantIsTrue(const zentor::TVariant& v);

// Closes the shared object's link when the scope ends: the finally path of every page
// action that talks to the register.
class TDisconnectGuard {
 public:
  TDisconnectGuard() = default;
  ~TDisconnectGuard() {
    if (DriverObjectExists()) DriverObject().Disconnect();
  }
  TDisconnectGuard(const TDisconnectGuard&) = delete;
  TDisconnectGuard& operator=(const TDisconnectGuard&) = delete;
};
