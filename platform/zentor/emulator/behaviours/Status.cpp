// Status queries: the long and short status with their flag words, the device metrics,
// the FN status and version, the serial number and the device's error texts.
#include "Status.h"

#include <chrono>
#include <ctime>
#include <initializer_list>
#include <utility>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "FiscalStorage.h"
#include "ModelParams.h"
#include "Receipts.h"

namespace zentor {

void putDateTime(CallContext& c, TDateTime dt) {
  // The int64_t cast truncates toward zero, so for example 45000.75 gives Date 45000 and Time
  // 0.75.
  const double day = static_cast<double>(static_cast<int64_t>(dt.value));
  c.set<PropType::DateTime>("Date", TDateTime{day});
  c.set<PropType::DateTime>("Time", TDateTime{dt.value - day});
}

std::string ecrModeDescription(int mode) {
  // Mode 4 (closed shift) is the one closeShift sets; any mode outside 0 to 15 reads as unknown.
  switch (mode) {
    case 0: return "Принтер в рабочем режиме";
    case 1: return "Выдача данных";
    case 2: return "Открытая смена, 24 часа не кончились";
    case 3: return "Открытая смена, 24 часа кончились";
    case 4: return "Закрытая смена";
    case 5: return "Блокировка по неправильному паролю налогового инспектора";
    case 6: return "Ожидание подтверждения ввода даты";
    case 7: return "Разрешение изменения положения десятичной точки";
    case 8: return "Открытый документ";
    case 9: return "Режим разрешения технологического обнуления";
    case 10: return "Тестовый прогон";
    case 11: return "Печать полного фискального отчета";
    case 12: return "Печать длинного отчета ЭКЛЗ";
    case 13: return "Работа с фискальным подкладным документом";
    case 14: return "Печать подкладного документа";
    case 15: return "Фискальный подкладной документ сформирован";
    default: return "Неизвестный режим";
  }
}

std::string ecrAdvancedModeDescription(int mode) {
  // The sub-mode has texts for 0 to 5 only; any other value reads as unknown.
  switch (mode) {
    case 0: return "Бумага есть";
    case 1: return "Пассивное отсутствие бумаги";
    case 2: return "Активное отсутствие бумаги";
    case 3: return "После активного отсутствия бумаги";
    case 4: return "Фаза печати операции полных фискальных отчетов";
    case 5: return "Фаза печати операции";
    default: return "Неизвестный подрежим";
  }
}

TDateTime registerNow(Device& d) {
  // Reading the clock changes nothing to keep: the status is not marked.
  const EcrStatus* s = d.peek<EcrStatus>();
  if (s && s->dateTime) {
    // A clock value without a tick stamp stays fixed; with a stamp it runs on.
    if (!s->dateTimeSetMs) return *s->dateTime;
    // The time elapsed since the clock was set is added in days (86400000 ms each). For example, a
    // clock set to 45000.5 reads 45001.0 after 43200000 ms.
    return TDateTime{s->dateTime->value + static_cast<double>(tickCountMs() - *s->dateTimeSetMs) / 86400000.0};
  }
  return computerNow(true);
}

void setRegisterClock(Device& d, TDateTime dt) {
  EcrStatus& s = d.state<EcrStatus>();
  s.dateTime = dt;
  // Recording the tick together with the value lets registerNow advance the clock from this moment
  // instead of returning the set value fixed.
  s.dateTimeSetMs = tickCountMs();
}

namespace {

// For example, value 4 with n 2 gives true, and with n 0 gives false.
bool bit(int value, int n) { return (value >> n) & 1; }

void putModes(CallContext& c, const EcrStatus& s) {
  // Each mode number goes out together with its text from the tables above, so the two properties
  // always agree.
  c.setInt("ECRMode", s.ecrMode);
  c.setStr("ECRModeDescription", ecrModeDescription(s.ecrMode));
  c.setInt("ECRAdvancedMode", s.ecrAdvancedMode);
  c.setStr("ECRAdvancedModeDescription", ecrAdvancedModeDescription(s.ecrAdvancedMode));
  c.setInt("ECRModeStatus", s.ecrModeStatus);
}

// One Boolean property per bit of a flag word.
void putBits(CallContext& c, int word, std::initializer_list<std::pair<const char*, int>> bits) {
  for (const auto& [name, n] : bits) c.setBool(name, bit(word, n));
}

void putEcrFlags(CallContext& c, int flags) {
  // Only the low 16 bits go into ECRFlags, but the Boolean properties are read from the full word.
  c.setInt("ECRFlags", flags & 0xFFFF);
  putBits(c, flags,
          {{"JournalRibbonIsPresent", kJournalRibbonIsPresent},
           {"ReceiptRibbonIsPresent", kReceiptRibbonIsPresent},
           {"SlipDocumentIsMoving", kSlipDocumentIsMoving},
           {"SlipDocumentIsPresent", kSlipDocumentIsPresent},
           {"PointPosition", kPointPosition},
           {"EKLZIsPresent", kEKLZIsPresent},
           {"JournalRibbonOpticalSensor", kJournalRibbonOpticalSensor},
           {"ReceiptRibbonOpticalSensor", kReceiptRibbonOpticalSensor},
           {"JournalRibbonLever", kJournalRibbonLever},
           {"ReceiptRibbonLever", kReceiptRibbonLever},
           {"LidPositionSensor", kLidPositionSensor},
           {"IsDrawerOpen", kIsDrawerOpen},
           {"IsEKLZOverflow", kIsEKLZOverflow},
           {"PresenterIn", kPresenterIn},
           {"PresenterOut", kPresenterOut},
           {"QuantityPointPosition", kQuantityPointPosition}});
}

void putFmFlags(CallContext& c, int flags, int flagsEx) {
  // FMFlags and FMFlagsEx each keep only their low 8 bits; their Boolean properties come from the
  // full words.
  c.setInt("FMFlags", flags & 0xFF);
  putBits(c, flags,
          {{"FM1IsPresent", kFM1IsPresent},
           {"FM2IsPresent", kFM2IsPresent},
           {"FMOverflow", kFMOverflow},
           {"IsBatteryLow", kIsBatteryLow},
           {"IsLastFMRecordCorrupted", kIsLastFMRecordCorrupted},
           {"IsFMSessionOpen", kIsFMSessionOpen},
           {"IsFM24HoursOver", kIsFM24HoursOver}});
  c.setInt("FMFlagsEx", flagsEx & 0xFF);
  putBits(c, flagsEx,
          {{"IsCorruptedFMRecords", kIsCorruptedFMRecords},
           {"IsCorruptedFiscalizationInfo", kIsCorruptedFiscalizationInfo},
           {"IsASPDMode", kIsASPDMode},
           {"IsBlockedByWrongTaxPassword", kIsBlockedByWrongTaxPassword}});
}

}  // namespace

void putConnectStatus(CallContext& c) {
  // shiftOver24Hours runs before the status is read, so any change it makes to the modes or flags
  // is already in what is reported.
  shiftOver24Hours(*c.device());
  // This is the shorter answer with modes and flag words only, without versions, numbers or the
  // clock.
  const EcrStatus& s = c.device()->state<EcrStatus>();
  putModes(c, s);
  putEcrFlags(c, s.ecrFlags);
  putFmFlags(c, s.fmFlags, s.fmFlagsEx);
}

namespace {

int getEcrStatus(CallContext& c) {
  shiftOver24Hours(*c.device());
  const EcrStatus& s = c.device()->state<EcrStatus>();
  putModes(c, s);
  c.setStr("ECRSoftVersion", s.softVersion);
  c.setInt("ECRBuild", s.build);
  c.set<PropType::DateTime>("ECRSoftDate", s.softDate);
  c.setStr("FMSoftVersion", s.fmSoftVersion);
  c.setInt("FMBuild", s.fmBuild);
  c.set<PropType::DateTime>("FMSoftDate", s.fmSoftDate);
  c.setInt("LogicalNumber", s.logicalNumber);
  c.setInt("OpenDocumentNumber", s.openDocumentNumber);
  int port = s.portNumber;
  // A negative stored port means no port was set. For ConnectionType 6 the answer is 128, and for
  // any other type it is 0.
  if (port < 0) port = c.getInt("ConnectionType") == 6 ? 128 : 0;
  c.setInt("PortNumber", port);
  c.setInt("RegistrationNumber", s.registrationNumber);
  c.setInt("FreeRegistration", s.freeRegistration);
  c.setInt("SessionNumber", s.sessionNumber);
  c.setInt("FreeRecordInFM", s.freeRecordInFM);
  // Date and Time come from the running register clock, not from the stored value, so they include
  // the time since the clock was last set.
  putDateTime(c, registerNow(*c.device()));
  c.setStr("SerialNumber", s.serialNumber);
  c.setStr("INN", s.inn);
  putEcrFlags(c, s.ecrFlags);
  putFmFlags(c, s.fmFlags, s.fmFlagsEx);
  c.setInt("LastFMRecordType", s.lastFMRecordType);
  c.setInt("SKNOStatus", s.sknoStatus);
  return kOk;
}

int getShortEcrStatus(CallContext& c) {
  shiftOver24Hours(*c.device());
  const EcrStatus& s = c.device()->state<EcrStatus>();
  putModes(c, s);
  putEcrFlags(c, s.ecrFlags);
  // The operations of the receipt open now (none when none is).
  const ReceiptState* receipt = c.device()->peek<ReceiptState>();
  c.setInt("QuantityOfOperations", receipt && receipt->open ? receipt->items : 0);
  c.set<PropType::Double>("BatteryVoltage", s.batteryVoltage);
  c.set<PropType::Double>("PowerSourceVoltage", s.powerSourceVoltage);
  c.setInt("PreviousECRMode", s.previousEcrMode);
  c.setInt("PrinterHeadTemperature", s.printerHeadTemperature);
  c.setInt("UpdateKeysResultCode", s.updateKeysResultCode);
  c.setInt("UpdateKeysStatus", s.updateKeysStatus);
  c.setInt("LastPrintResult", s.lastPrintResult);
  c.setInt("FMResultCode", s.fmResultCode);
  c.setInt("EKLZResultCode", s.eklzResultCode);
  return kOk;
}

int getDeviceMetrics(CallContext& c) {
  Device& d = *c.device();
  const DeviceMetrics& m = d.state<DeviceMetrics>();
  c.setInt("UCodePage", m.codePage);
  c.setStr("UCodePageText", m.codePageText);
  c.setStr("UDescription", m.description);
  c.setInt("UMajorProtocolVersion", m.majorProtocolVersion);
  c.setInt("UMinorProtocolVersion", m.minorProtocolVersion);
  c.setInt("UMajorType", m.majorType);
  c.setInt("UMinorType", m.minorType);
  c.setInt("UModel", m.model);
  // The count is the number of model parameters this device currently holds.
  c.setInt("ModelParamCount", static_cast<int>(modelParams(d).params.size()));
  return kOk;
}

int readSerialNumber(CallContext& c) {
  c.setStr("SerialNumber", c.device()->state<EcrStatus>().serialNumber);
  return kOk;
}

// The device's own text of each of its error codes; codes it has no text for read as the
// driver's "unknown error".
int readErrorDescription(CallContext& c) {
  const int code = c.getInt("ErrorCode");
  // Codes outside 0 to 255 are refused, and no description is set for them.
  if (code < 0 || code > 255) return kBadParam;
  c.setStr("ErrorDescription", c.world.describe(code));
  return kOk;
}

int fnGetStatus(CallContext& c) {
  Device& d = *c.device();
  const FnStatus& fn = d.state<FiscalStorage>().status;
  c.setInt("FNLifeState", fn.lifeState);
  c.setInt("FNCurrentDocument", fn.currentDocument);
  c.setInt("FNDocumentData", fn.documentData);
  c.setInt("FNSessionState", fn.sessionState);
  c.setInt("FNWarningFlags", fn.warningFlags);
  // The FN status reports the register's clock, not a separate FN clock.
  putDateTime(c, registerNow(d));
  c.setStr("SerialNumber", fn.serialNumber);
  c.setInt("DocumentNumber", fn.documentNumber);
  return kOk;
}

int fnGetVersion(CallContext& c) {
  const auto& fn = c.device()->state<FnVersion>();
  c.setStr("FNSoftVersion", fn.softVersion);
  c.setInt("FNSoftType", fn.softType);
  return kOk;
}

// Each method with its behaviour.
const NamedBehaviour kStatusBehaviours[] = {
    {"GetECRStatus", getEcrStatus},
    {"GetShortECRStatus", getShortEcrStatus},
    {"GetDeviceMetrics", getDeviceMetrics},
    {"ReadSerialNumber", readSerialNumber},
    {"ReadErrorDescription", readErrorDescription},
    {"FNGetStatus", fnGetStatus},
    {"FNGetVersion", fnGetVersion},
};

}  // namespace

void registerStatusBehaviours(World& w) {
  // The table entries are registered first, and then ShowTablesDlg is marked local.
  addBehaviours(w, kStatusBehaviours);
  // The driver's own modal dialog; nothing of it shows here.
  w.markLocal("ShowTablesDlg");
}

}  // namespace zentor
