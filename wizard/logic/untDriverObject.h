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
std::string TableReadStr(int Table, int Row, int Field);
int TableReadInt(int Table, int Row, int Field);
std::string TableReadStrOrEmpty(int Table, int Row, int Field);
int TableReadIntOrZero(int Table, int Row, int Field);

// A field of row 1 of a (logical) table: where the registration reads or writes one of its values.
struct TRegField {
  int Table;
  int Field;
};
// Table 18: the register's registration.
inline constexpr TRegField kKKTSerialField{18, 1}, kINNField{18, 2}, kRNMField{18, 3}, kFNSerialField{18, 4},
    kTaxSystemField{18, 5}, kWorkModeField{18, 6},
    kUserField{18, 7}, kCashierField{18, 8}, kAddressField{18, 9}, kOFDNameField{18, 10}, kOFDUrlField{18, 11},
    kOFDINNField{18, 12}, kTaxOfficeURLField{18, 13}, kPayPlaceField{18, 14}, kSenderEmailField{18, 15},
    kAgentField{18, 16}, kWorkModeExField{18, 21}, kReasonCodesExField{18, 22};
// Table 19: the OFD's server and the marking code check server.
inline constexpr TRegField kOFDServerField{19, 1}, kOFDPortField{19, 2}, kServerKMField{19, 5}, kPortKMField{19, 6};
// Table 17: the FFD version, the document print format an FFD above 0 needs, the time zone.
inline constexpr TRegField kFFDVersionField{17, 17}, kDocumentFormatField{17, 3}, kTimeZoneField{17, 66};
// Table 24: the number of the automatic device the register works in.
inline constexpr TRegField kAutomatNumberField{24, 1};
// A cash core keeps these in tables of its own: the FFD version it reads and the one the
// registration writes, a switch the registration sets, the extended work mode, the reason
// codes and the automat number.
inline constexpr TRegField kCashFFDVersionField{10, 4}, kCashFFDVersionWriteField{10, 29},
    kCashRegistrationSwitchField{10, 32}, kCashWorkModeExField{13, 21}, kCashReasonCodesExField{13, 22},
    kCashAutomatNumberField{16, 1};
// Table 16: the wired link's address (Ethernet, RNDIS): static (1) or from DHCP (0), the DHCP
// state, and the first of the four octet fields of each address.
inline constexpr TRegField kLanStaticField{16, 1}, kLanDHCPStateField{16, 2}, kLanAddressField{16, 3},
    kLanGatewayField{16, 7}, kLanMaskField{16, 11}, kLanDNSField{16, 15};
// Table 21: the network interfaces: exchange over the network, the register's TCP port, the WiFi
// interface, its access point and password, the RNDIS interface.
inline constexpr TRegField kNetworkExchangeField{21, 3}, kTCPPortField{21, 4}, kWiFiInterfaceField{21, 6},
    kWiFiSSIDField{21, 7}, kWiFiPasswordField{21, 8}, kRNDISInterfaceField{21, 9};
// Table 22: the WiFi address, static (1) or from DHCP (0), and its addresses as texts.
inline constexpr TRegField kWiFiStaticField{22, 1}, kWiFiAddressField{22, 2}, kWiFiMaskField{22, 3},
    kWiFiGatewayField{22, 4}, kWiFiDNSField{22, 5};
// The Index-th (from 0) of the octet fields that begin at First.
constexpr TRegField OctetField(TRegField First, int Index) { return {First.Table, First.Field + Index}; }
// Table 2, cashiers and administrators, is not read in row 1: the name field of the system
// administrator's row.
inline constexpr int kOperatorTable = 2, kSysAdminRow = 30, kOperatorNameField = 2;
// The fields that differ on a cash core (Cash: what IsCashCore answers).
constexpr TRegField FFDVersionField(bool Cash) { return Cash ? kCashFFDVersionField : kFFDVersionField; }
constexpr TRegField WorkModeExField(bool Cash) { return Cash ? kCashWorkModeExField : kWorkModeExField; }
constexpr TRegField ReasonCodesExField(bool Cash) { return Cash ? kCashReasonCodesExField : kReasonCodesExField; }
constexpr TRegField AutomatNumberField(bool Cash) { return Cash ? kCashAutomatNumberField : kAutomatNumberField; }
// The automat number's field of this register (asks IsCashCore).
TRegField AutomatNumberField();
// The table helpers on row 1 of the field's table.
void TableWriteStr(TRegField Field, const std::string& Value);
void TableWriteValue(TRegField Field, int Value);
// Writes ValueOfFieldInteger without asking the field's type.
void TableWriteRow1(TRegField Field, int Value);
int TableFieldSize(TRegField Field);
std::string TableReadStr(TRegField Field);
int TableReadInt(TRegField Field);
std::string TableReadStrOrEmpty(TRegField Field);
int TableReadIntOrZero(TRegField Field);

int ReadFFDVersion();
// The extended work mode the register holds, where the registration writes it.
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
