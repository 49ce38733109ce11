#include "untDriverObject.h"

#include <memory>

#include "SysUtils.h"
#include "Translation.h"

namespace {

std::unique_ptr<zentor::TZentor> FDriver;

}  // namespace

zentor::TZentor& DriverObject() {
  if (!FDriver) throw std::runtime_error(Translate("Драйвер не создан"));
  return *FDriver;
}

bool DriverObjectExists() { return FDriver != nullptr; }

void CreateDriverObject() {
  if (FDriver) return;
  FDriver = std::make_unique<zentor::TZentor>();
  FDriver->setOFDExchangeSuspended(true);
}

void FreeDriverObject() { FDriver.reset(); }

std::string MinDriverVersionText() {
  return Format("%u.%u.%u.%u", MinDriverVersion[0], MinDriverVersion[1], MinDriverVersion[2], MinDriverVersion[3]);
}

void CheckDriverResult(int code) {
  if (code == 0) return;
  throw EDriverError(code, Translate("Ошибка ") + std::to_string(code) + ", " + DriverObject().ResultCodeDescription());
}

int RepeatWhileBusy(int (zentor::TZentor::*Method)(), qx::BusyRetry Retry) {
  auto& d = DriverObject();
  return qx::repeatWhileBusy(qx::kBusyCodes, Retry, [&d, Method] { return (d.*Method)(); });
}

int VariantToInt(const zentor::TVariant& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<int>(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<int>(*d);
  if (const auto* s = std::get_if<std::string>(&v)) return StrToInt(*s);
  return 0;
}

bool VariantIsTrue(const zentor::TVariant& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<int64_t>(&v)) return *i != 0;
  return false;
}

bool ReadCashCoreParam() {
  auto& d = DriverObject();
  d.setModelParamNumber(28);
  d.ReadModelParamValue();
  return VariantIsTrue(d.ModelParamValue());
}

bool IsCashCore() {
  CheckDriverResult(DriverObject().GetDeviceMetrics());
  return ReadCashCoreParam();
}

bool IsModel19() {
  auto& d = DriverObject();
  CheckDriverResult(d.GetDeviceMetrics());
  return d.UModel() == 19;
}

int ResolveTableNumber(int Table) {
  static constexpr int kMapped[] = {18, 19, 24};
  return qx::resolveLogicalTable(Table, kMapped, [](int param) {
    auto& d = DriverObject();
    d.setModelParamNumber(param);
    CheckDriverResult(d.ReadModelParamValue());
    return VariantToInt(d.ModelParamValue());
  });
}

namespace {

void Address(int Table, int Row, int Field) {
  const int table = ResolveTableNumber(Table);
  auto& d = DriverObject();
  d.setTableNumber(table);
  d.setRowNumber(Row);
  d.setFieldNumber(Field);
}

}  // namespace

void TableWriteStr(int Table, int Row, int Field, const std::string& Value) {
  Address(Table, Row, Field);
  auto& d = DriverObject();
  d.setValueOfFieldString(Value);
  CheckDriverResult(d.WriteTable());
}

namespace {

// Addresses the field and reads its structure (type and size).
void ReadFieldStruct(int Table, int Row, int Field) {
  Address(Table, Row, Field);
  CheckDriverResult(DriverObject().GetFieldStruct());
}

}  // namespace

int TableFieldSize(int Table, int Row, int Field) {
  ReadFieldStruct(Table, Row, Field);
  return DriverObject().FieldSize();
}

TRegField AutomatNumberField() { return IsCashCore() ? TRegField{16, 1} : TRegField{24, 1}; }

void TableWriteValue(int Table, int Row, int Field, int Value) {
  ReadFieldStruct(Table, Row, Field);
  auto& d = DriverObject();
  if (d.FieldType()) d.setValueOfFieldString(std::to_string(Value));
  else d.setValueOfFieldInteger(Value);
  CheckDriverResult(d.WriteTable());
}

void TableWriteRow1(int Table, int Field, int Value) {
  Address(Table, 1, Field);
  auto& d = DriverObject();
  d.setValueOfFieldInteger(Value);
  CheckDriverResult(d.WriteTable());
}

std::string TableReadStr(int Table, int Row, int Field) {
  Address(Table, Row, Field);
  auto& d = DriverObject();
  CheckDriverResult(d.ReadTable());
  return d.ValueOfFieldString();
}

int TableReadInt(int Table, int Row, int Field) {
  Address(Table, Row, Field);
  auto& d = DriverObject();
  CheckDriverResult(d.ReadTable());
  return d.ValueOfFieldInteger();
}

std::string TableReadStrOrEmpty(int Table, int Row, int Field) {
  Address(Table, Row, Field);
  auto& d = DriverObject();
  const int code = d.ReadTable();
  if (code == kEndOfTables) return {};
  CheckDriverResult(code);
  return d.ValueOfFieldString();
}

int TableReadIntOrZero(int Table, int Row, int Field) {
  Address(Table, Row, Field);
  auto& d = DriverObject();
  const int code = d.ReadTable();
  if (code == kEndOfTables) return 0;
  CheckDriverResult(code);
  return d.ValueOfFieldInteger();
}

int ReadFFDVersion() {
  if (IsCashCore()) return TableReadInt(10, 1, 4);
  return TableReadInt(17, 1, 17);
}

int ReadWorkModeEx() { return TableReadIntOrZero(IsCashCore() ? 13 : 18, 1, 21); }

void WriteFFDVersion(int Code) {
  if (IsCashCore()) {
    TableWriteValue(10, 1, 29, Code == 1 ? 0 : Code);
    return;
  }
  TableWriteValue(17, 1, 17, Code);
  if (Code > 0) TableWriteValue(17, 1, 3, 2);
}

void TagSendStr(int Tag, const std::string& Value) {
  auto& d = DriverObject();
  d.setTagNumber(Tag);
  d.setTagValueStr(Value);
  d.setTagType(7);
  TagSend();
}

void TagSendByte(int Tag, int Value) {
  auto& d = DriverObject();
  d.setTagNumber(Tag);
  d.setTagValueInt(Value & 0xFF);
  d.setTagType(0);
  TagSend();
}

void TagSend() { CheckDriverResult(RepeatWhileBusy(&zentor::TZentor::FNSendTag)); }

void RunBeginRegistrationReport() {
  CheckDriverResult(RepeatWhileBusy(&zentor::TZentor::FNBeginRegistrationReport));
}

void RunBuildRegistrationReport() {
  CheckDriverResult(RepeatWhileBusy(&zentor::TZentor::FNBuildRegistrationReport));
}

void RunBuildReregistrationReport() {
  CheckDriverResult(RepeatWhileBusy(&zentor::TZentor::FNBuildReregistrationReport));
}

namespace {

// Gives the driver back the timeout it had when the scope began.
class TTimeoutRestore {
 public:
  explicit TTimeoutRestore(zentor::TZentor& Driver) : FDriver(Driver), FTimeout(Driver.Timeout()) {}
  ~TTimeoutRestore() { FDriver.setTimeout(FTimeout); }
  TTimeoutRestore(const TTimeoutRestore&) = delete;
  TTimeoutRestore& operator=(const TTimeoutRestore&) = delete;

 private:
  zentor::TZentor& FDriver;
  int FTimeout;
};

}  // namespace

void RegisterKKT(const TRegParams& P) {
  auto& d = DriverObject();
  // The registration waits longer for the register; the user's own timeout is the driver's
  // setting again once it ends, however it ends.
  const TTimeoutRestore restore(d);
  d.setTimeout(10000);
  const bool Cash = IsCashCore();
  if (Cash) TableWriteValue(10, 1, 32, 1);
  WriteFFDVersion(P.FFD);
  TableWriteStr(18, 1, 7, P.User);
  TableWriteStr(18, 1, 8, P.Cashier);
  TableWriteStr(18, 1, 9, P.Address);
  TableWriteStr(18, 1, 10, P.OFDName);
  TableWriteStr(18, 1, 11, P.OFDUrl);
  TableWriteStr(18, 1, 12, P.OFDINN);
  TableWriteStr(18, 1, 13, P.TaxOfficeURL);
  TableWriteStr(18, 1, 14, P.PayPlace);
  TableWriteStr(18, 1, 15, P.SenderEmail);
  if (Cash) {
    TableWriteValue(13, 1, 21, P.WorkModeEx);
    if (P.WorkModeBit(wmAutomatic)) TableWriteStr(16, 1, 1, P.AutomatNumber);
  } else {
    if (P.AgentRegistered()) TableWriteValue(18, 1, 16, P.Agent);
    TableWriteValue(18, 1, 21, P.WorkModeEx);
    if (P.WorkModeBit(wmAutomatic)) TableWriteStr(24, 1, 1, P.AutomatNumber);
  }
  if (P.OFDEnabled) {
    TableWriteStr(19, 1, 1, P.OFDServer);
    TableWriteValue(19, 1, 2, P.OFDPort);
  }
  if (P.FFD == 4) {
    TableWriteStr(19, 1, 5, P.ServerKM);
    TableWriteValue(19, 1, 6, P.PortKM);
  }
  d.setReportTypeInt(P.ReportType());
  try {
    RunBeginRegistrationReport();
    if (!P.CashierINN.empty()) TagSendStr(1203, P.CashierINN);
    if (P.RegisteredAgent() != 0 && Cash) TagSendByte(1057, P.Agent);
    if (!P.FirstTime && P.FFD > 2) TableWriteRow1(Cash ? 13 : 18, 22, static_cast<int>(P.ReasonCodesEx));
    d.setINN(P.INN);
    d.setKKTRegistrationNumber(P.RNM);
    d.setTaxType(P.TaxSystem);
    d.setWorkMode(P.WorkMode);
    d.setRegistrationReasonCode(P.SentReasonCode());
    d.WaitForPrinting();
    if (P.FirstTime) RunBuildRegistrationReport();
    else if (P.NewFN) {
      if (Cash) RunBuildReregistrationReport();
      else RunBuildRegistrationReport();
    } else {
      RunBuildReregistrationReport();
    }
  } catch (...) {
    d.FNCancelDocument();
    throw;
  }
}
