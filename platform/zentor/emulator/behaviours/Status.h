#pragma once
// The register's status words and flags, as the status queries answer them: GetECRStatus,
// GetShortECRStatus, GetDeviceMetrics, FNGetStatus, FNGetVersion, ReadSerialNumber and
// ReadErrorDescription. Tests set them through World::instance().device().state<...>().

#include <cstdint>
#include <optional>
#include <string>

#include "ZentorFacts.h"
#include "ZentorTypes.h"

namespace zentor {

// Bits of ECRFlags, one per Boolean property the status queries derive from it.
enum EcrFlag : int {
  kJournalRibbonIsPresent = 0,
  kReceiptRibbonIsPresent = 1,
  kSlipDocumentIsMoving = 2,
  kSlipDocumentIsPresent = 3,
  kPointPosition = 4,
  kEKLZIsPresent = 5,
  kJournalRibbonOpticalSensor = 6,
  kReceiptRibbonOpticalSensor = 7,
  kJournalRibbonLever = 8,
  kReceiptRibbonLever = 9,
  kLidPositionSensor = 10,
  kIsDrawerOpen = 11,
  kIsEKLZOverflow = 12,
  kPresenterIn = 13,
  kPresenterOut = 14,
  kQuantityPointPosition = 15,
};

// Bits of FMFlags (the fiscal memory's flags); bit 2 is not reported.
enum FmFlag : int {
  kFM1IsPresent = 0,
  kFM2IsPresent = 1,
  kFMOverflow = 3,
  kIsBatteryLow = 4,
  kIsLastFMRecordCorrupted = 5,
  kIsFMSessionOpen = 6,
  kIsFM24HoursOver = 7,
};

// Bits of FMFlagsEx, reported by devices with a cash core.
enum FmFlagEx : int {
  kIsCorruptedFMRecords = 0,
  kIsCorruptedFiscalizationInfo = 1,
  kIsASPDMode = 2,
  kIsBlockedByWrongTaxPassword = 3,
};

// The register's identity as it leaves the factory, registered: its serial number, an INN
// with its check digit, and the registration number (RNM) of that INN and serial.
inline constexpr const char* kFactorySerial = "0012345678901234";
inline constexpr const char* kFactoryInn = "7701234560";
inline constexpr const char* kFactoryRnm = "0000000001054296";

// What GetECRStatus and GetShortECRStatus answer. portNumber -1 follows the link: 0
// (RS-232) on a serial connection, 128 (TCP socket) on TCP. Without a date the
// register's clock is the computer's.
struct EcrStatus {
  int ecrMode = 4;  // shift closed
  int portNumber = -1;
  int ecrAdvancedMode = 0;
  int ecrModeStatus = 0;
  std::string softVersion = "C.4";  // a firmware that runs FFD 1.2
  int build = 27310;
  TDateTime softDate = encodeDateTime(2026, 6, 1);
  std::string fmSoftVersion = "F.1";
  int fmBuild = 1012;
  TDateTime fmSoftDate = encodeDateTime(2025, 3, 17);
  int logicalNumber = 1;
  int openDocumentNumber = 1;
  int registrationNumber = 1;
  int freeRegistration = 3;
  int sessionNumber = 0;
  int freeRecordInFM = 2100;
  std::optional<TDateTime> dateTime;
  // The world's clock when dateTime was set through the register's commands: from then on
  // the register's clock runs with the world's. Unset, dateTime stands still.
  std::optional<int64_t> dateTimeSetMs;
  std::string serialNumber = kFactorySerial;
  std::string inn = kFactoryInn;
  int ecrFlags = (1 << kReceiptRibbonIsPresent) | (1 << kPointPosition) | (1 << kReceiptRibbonOpticalSensor) |
                 (1 << kReceiptRibbonLever);
  int fmFlags = 1 << kFM1IsPresent;
  int fmFlagsEx = 0;
  int lastFMRecordType = 1;
  int sknoStatus = 0;
  // Short status only.
  double batteryVoltage = 3.05;
  double powerSourceVoltage = 24.2;
  int previousEcrMode = 4;
  int printerHeadTemperature = 27;
  int updateKeysResultCode = 254;
  int updateKeysStatus = 0;
  int lastPrintResult = 0;
  int fmResultCode = 0;
  int eklzResultCode = 0;
};

// What GetDeviceMetrics answers.
struct DeviceMetrics {
  int codePage = 2;
  std::string codePageText = "Русский";
  std::string description = "ККТ ЭМУЛЯТОР-Ф";
  int majorProtocolVersion = 1;
  int minorProtocolVersion = 12;
  int majorType = 0;
  int minorType = 4;
  // Not 19: the tools leave that model's automat and extended mode fields unread, and this
  // register keeps both where the registration writes them (tables 24 and 18).
  int model = 100;
};

// The FN's status block (FNGetStatus).
struct FnStatus {
  int lifeState = qx::kFnRegistered;
  int currentDocument = 0;
  int documentData = 0;
  int sessionState = 0;
  int warningFlags = 0;
  std::string serialNumber = "9999078900001234";
  int documentNumber = 1;
};

struct FnVersion {
  std::string softVersion = "fn_v_1_2_5_18";
  int softType = 1;
};

class CallContext;
struct Device;

// Date (the day) and Time (the time of day) of a driver date-time.
void putDateTime(CallContext& c, TDateTime dt);

// The register's clock, the one clock of the register and its FN: the date and time set on
// it, running with the world's clock since, else the computer's local time.
TDateTime registerNow(Device& d);
// Sets the register's clock; it runs on from there.
void setRegisterClock(Device& d, TDateTime dt);

// What the driver knows of the register once it has connected: the flags of its status
// (PointPosition among them), as a status query would give them.
void putConnectStatus(CallContext& c);

// The mode texts the driver gives with ECRMode and ECRAdvancedMode.
std::string ecrModeDescription(int mode);
std::string ecrAdvancedModeDescription(int mode);

}  // namespace zentor
