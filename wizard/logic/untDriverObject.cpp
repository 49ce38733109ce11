/*
 * Holds the wizard's one driver object in a file-local pointer and wraps the driver calls its
 * pages make. Every call goes through DriverObject, which throws until CreateDriverObject has run,
 * and every result code goes through CheckDriverResult. The table helpers set table, row and field
 * on the shared object and then read or write, so these properties are state carried from one
 * driver call to the next; no other driver call should come between setting them and the read or
 * write. RegisterKKT ties the pieces together: it queues its table writes in TRegistrationWrites,
 * reads their old values, writes, opens the FN document, sends tags and builds the report, and
 * writes the old values back on failure.
 */
#include "untDriverObject.h"

#include <memory>
#include <vector>

#include "SysUtils.h"
#include "Translation.h"

namespace {

// Null before CreateDriverObject and after FreeDriverObject; while it is null, DriverObject throws
// and DriverObjectExists answers false.
std::unique_ptr<zentor::TZentor> FDriver;

}  // namespace

zentor::TZentor& DriverObject() {
  if (!FDriver) throw std::runtime_error(Translate("Драйвер не создан"));
  return *FDriver;
}

bool DriverObjectExists() { return FDriver != nullptr; }

void CreateDriverObject() {
  // A second call keeps the existing object, so settings made on it since creation are not reset.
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
  // ResultCodeDescription is read right after the failing call, so it belongs to that call's code;
  // code 80 gives "Ошибка 80, " followed by the driver's text.
  throw EDriverError(code, Translate("Ошибка ") + std::to_string(code) + ", " + DriverObject().ResultCodeDescription());
}

int RepeatWhileBusy(int (zentor::TZentor::*Method)(), qx::BusyRetry Retry) {
  auto& d = DriverObject();
  // The lambda captures the object by reference and the member pointer by value, so each retry
  // calls the same method on the same shared object.
  return qx::repeatWhileBusy(qx::kBusyCodes, Retry, [&d, Method] { return (d.*Method)(); });
}

int VariantToInt(const zentor::TVariant& v) {
  // An int64 is narrowed to int, a bool gives 1 or 0, a double is truncated toward zero (2.9 gives
  // 2, -2.9 gives -2), a string goes through StrToInt, and any other alternative gives 0.
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<int>(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<int>(*d);
  if (const auto* s = std::get_if<std::string>(&v)) return StrToInt(*s);
  return 0;
}

bool VariantIsTrue(const zentor::TVariant& v) {
  // Only bool and int64 can be true: a double or a string such as "1" gives false.
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<int64_t>(&v)) return *i != 0;
  return false;
}

bool ReadCashCoreParam() {
  auto& d = DriverObject();
  // The parameter number must be set before ReadModelParamValue, and ModelParamValue is read only
  // afterwards.
  d.setModelParamNumber(28);
  d.ReadModelParamValue();
  return VariantIsTrue(d.ModelParamValue());
}

bool IsCashCore() {
  // GetDeviceMetrics runs, and is checked, before the parameter read. Nothing is cached, so each
  // call to IsCashCore asks the device again.
  CheckDriverResult(DriverObject().GetDeviceMetrics());
  return ReadCashCoreParam();
}

bool IsModel19() {
  auto& d = DriverObject();
  CheckDriverResult(d.GetDeviceMetrics());
  // UModel is compared only after GetDeviceMetrics has refreshed it.
  return d.UModel() == 19;
}

int ResolveTableNumber(int Table) {
  static constexpr int kMapped[] = {18, 19, 24};
  // For a mapped table the lambda gets the model parameter's number, reads it with a checked
  // result and turns its value into the device's table number with VariantToInt.
  return qx::resolveLogicalTable(Table, kMapped, [](int param) {
    auto& d = DriverObject();
    d.setModelParamNumber(param);
    CheckDriverResult(d.ReadModelParamValue());
    return VariantToInt(d.ModelParamValue());
  });
}

namespace {

void Address(int Table, int Row, int Field) {
  // Resolving a table can run driver commands of its own, so it comes before the three setters and
  // cannot disturb them.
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
  // GetFieldStruct fills FieldType and FieldSize, which the callers read next.
  CheckDriverResult(DriverObject().GetFieldStruct());
}

}  // namespace

int TableFieldSize(int Table, int Row, int Field) {
  ReadFieldStruct(Table, Row, Field);
  return DriverObject().FieldSize();
}

// Asks the device on every call, through IsCashCore.
TRegField AutomatNumberField() { return AutomatNumberField(IsCashCore()); }

void TableWriteValue(int Table, int Row, int Field, int Value) {
  ReadFieldStruct(Table, Row, Field);
  auto& d = DriverObject();
  // A nonzero FieldType marks a text field (ReadBefore keeps it as WasText), so the number goes as
  // its decimal text: 5 becomes "5".
  if (d.FieldType()) d.setValueOfFieldString(std::to_string(Value));
  else d.setValueOfFieldInteger(Value);
  CheckDriverResult(d.WriteTable());
}

void TableWriteRow1(TRegField Field, int Value) {
  // No GetFieldStruct here: the value always goes through ValueOfFieldInteger, whatever the
  // field's type.
  Address(Field.Table, 1, Field.Field);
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
  // Only the end-of-tables code becomes an empty text; any other nonzero code still throws.
  if (code == kEndOfTables) return {};
  CheckDriverResult(code);
  return d.ValueOfFieldString();
}

int TableReadIntOrZero(int Table, int Row, int Field) {
  Address(Table, Row, Field);
  auto& d = DriverObject();
  const int code = d.ReadTable();
  // As above, with 0 in place of the empty text.
  if (code == kEndOfTables) return 0;
  CheckDriverResult(code);
  return d.ValueOfFieldInteger();
}

// These overloads fix the row at 1 and forward the field's table and number.
void TableWriteStr(TRegField Field, const std::string& Value) { TableWriteStr(Field.Table, 1, Field.Field, Value); }
void TableWriteValue(TRegField Field, int Value) { TableWriteValue(Field.Table, 1, Field.Field, Value); }
int TableFieldSize(TRegField Field) { return TableFieldSize(Field.Table, 1, Field.Field); }
std::string TableReadStr(TRegField Field) { return TableReadStr(Field.Table, 1, Field.Field); }
int TableReadInt(TRegField Field) { return TableReadInt(Field.Table, 1, Field.Field); }
std::string TableReadStrOrEmpty(TRegField Field) { return TableReadStrOrEmpty(Field.Table, 1, Field.Field); }
int TableReadIntOrZero(TRegField Field) { return TableReadIntOrZero(Field.Table, 1, Field.Field); }

// The field depends on IsCashCore, and any read error throws. ReadWorkModeEx, by contrast, gives 0
// at the end of the tables.
int ReadFFDVersion() { return TableReadInt(FFDVersionField(IsCashCore())); }

int ReadWorkModeEx() { return TableReadIntOrZero(WorkModeExField(IsCashCore())); }

namespace {

// A number the FFD version is written as: the field and its value.
struct TFFDWrite {
  TRegField Field;
  int Value;
};

std::vector<TFFDWrite> FFDVersionWrites(bool Cash, int Code) {
  // On a cash core a single write goes to {10, 29}, where code 1 becomes 0 and code 2 stays 2.
  // Otherwise the version goes to {17, 17}, and any code above 0 also sets {17, 3} to 2: code 0
  // gives one write, code 3 gives {17,17}=3 and then {17,3}=2.
  if (Cash) return {{kCashFFDVersionWriteField, Code == 1 ? 0 : Code}};
  std::vector<TFFDWrite> writes{{kFFDVersionField, Code}};
  if (Code > 0) writes.push_back({kDocumentFormatField, 2});
  return writes;
}

}  // namespace

void WriteFFDVersion(int Code) {
  // Each write goes through TableWriteValue, so each field's own type decides between text and
  // integer; the version is written before the document format.
  for (const TFFDWrite& w : FFDVersionWrites(IsCashCore(), Code)) TableWriteValue(w.Field, w.Value);
}

void TagSendStr(int Tag, const std::string& Value) {
  auto& d = DriverObject();
  d.setTagNumber(Tag);
  d.setTagValueStr(Value);
  // Number, value and type are properties of the shared object and must all be set before TagSend;
  // a text tag is sent with type 7.
  d.setTagType(7);
  TagSend();
}

void TagSendByte(int Tag, int Value) {
  auto& d = DriverObject();
  d.setTagNumber(Tag);
  // Only the low byte is sent: 300 becomes 44.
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
  // The timeout is captured when the guard is built, so the guard must be built before the timeout
  // is changed.
  explicit TTimeoutRestore(zentor::TZentor& Driver) : FDriver(Driver), FTimeout(Driver.Timeout()) {}
  // Runs on every exit from the scope, including when an exception leaves it.
  ~TTimeoutRestore() { FDriver.setTimeout(FTimeout); }
  TTimeoutRestore(const TTimeoutRestore&) = delete;
  TTimeoutRestore& operator=(const TTimeoutRestore&) = delete;

 private:
  zentor::TZentor& FDriver;
  int FTimeout;
};

// The table fields a registration writes, each read before the first write, so that a
// registration that fails part way puts every field back as it was.
class TRegistrationWrites {
 public:
  // A text (TableWriteStr), a number (TableWriteValue), and a number written to row 1
  // without asking the field's type (TableWriteRow1) once the FN document is open.
  void Str(TRegField Field, const std::string& Text) { Add(Field, wText, Text, 0); }
  void Value(TRegField Field, int Number) { Add(Field, wValue, {}, Number); }
  void Row1(TRegField Field, int Number) { Add(Field, wRow1, {}, Number); }

  // Reads every field to be written, as the register holds it.
  void ReadBefore() {
    auto& d = DriverObject();
    for (TWrite& w : FWrites) {
      ReadFieldStruct(w.Field.Table, 1, w.Field.Field);
      // ReadBefore keeps both the text and the integer from one read; WasText decides which of the
      // two WriteBack uses.
      w.WasText = d.FieldType();
      CheckDriverResult(d.ReadTable());
      w.OldText = d.ValueOfFieldString();
      w.OldNumber = d.ValueOfFieldInteger();
    }
  }
  void WriteTables() { Write(false); }
  void WriteInDocument() { Write(true); }
  // Puts back what was written, the last write first; false when a field could not go back
  // (the others are still tried).
  bool WriteBack() noexcept {
    bool done = true;
    for (auto w = FWrites.rbegin(); w != FWrites.rend(); ++w) {
      // Only writes that completed are undone. A second call therefore repeats nothing already put
      // back, but it does retry fields that failed to go back before.
      if (!w->Written) continue;
      try {
        // A text field gets its old text; every other field gets its old integer through
        // TableWriteRow1, without a type check.
        if (w->WasText) TableWriteStr(w->Field, w->OldText);
        else TableWriteRow1(w->Field, w->OldNumber);
        // Cleared only after the write-back succeeded.
        w->Written = false;
      } catch (const std::exception&) {
        done = false;
      }
    }
    return done;
  }

 private:
  enum TWay { wText, wValue, wRow1 };
  struct TWrite {
    TRegField Field{};
    TWay Way = wText;
    std::string Text;
    int Number = 0;
    bool Written = false;
    // The field's type as read before writing, not the way the new value was written.
    bool WasText = false;
    std::string OldText;
    int OldNumber = 0;
  };
  void Add(TRegField Field, TWay Way, const std::string& Text, int Number) {
    TWrite& w = FWrites.emplace_back();
    w.Field = Field;
    w.Way = Way;
    w.Text = Text;
    w.Number = Number;
  }
  void Write(bool InDocument) {
    for (TWrite& w : FWrites) {
      // Only wRow1 entries pass when InDocument is true; only wText and wValue entries pass when
      // it is false. WriteTables and WriteInDocument therefore split the queue, each keeping the
      // order of the calls that added its entries.
      if ((w.Way == wRow1) != InDocument) continue;
      if (w.Way == wText) TableWriteStr(w.Field, w.Text);
      else if (w.Way == wValue) TableWriteValue(w.Field, w.Number);
      else TableWriteRow1(w.Field, w.Number);
      // Set only after the write returned, so a field whose write threw is not put back.
      w.Written = true;
    }
  }
  std::vector<TWrite> FWrites;
};

// The first error of a failed registration; when what it wrote could not all be put back,
// a line that says so.
[[noreturn]] void RaiseRegistrationError(const std::exception& First, bool WrittenBack) {
  std::string text = First.what();
  if (!WrittenBack)
    text += "\n" + Translate("Вернуть прежние значения таблиц ККТ не удалось: в ККТ могут остаться новые значения.");
  // An EDriverError keeps its code with the longer text; any other std::exception becomes a
  // runtime_error.
  if (const auto* driver = dynamic_cast<const EDriverError*>(&First)) throw EDriverError(driver->Code, text);
  throw std::runtime_error(text);
}

}  // namespace

void RegisterKKT(const TRegParams& P) {
  auto& d = DriverObject();
  // The registration waits longer for the register; the user's own timeout is the driver's
  // setting again once it ends, however it ends.
  const TTimeoutRestore restore(d);
  // Set after the guard has captured the previous value.
  d.setTimeout(10000);
  // The device is asked once, and the answer chooses every cash-core field below.
  const bool Cash = IsCashCore();
  TRegistrationWrites W;
  // Queue order is write order, so on a cash core the switch is written before the FFD version.
  if (Cash) W.Value(kCashRegistrationSwitchField, 1);
  for (const TFFDWrite& w : FFDVersionWrites(Cash, P.FFD)) W.Value(w.Field, w.Value);
  W.Str(kUserField, P.User);
  W.Str(kCashierField, P.Cashier);
  W.Str(kAddressField, P.Address);
  W.Str(kOFDNameField, P.OFDName);
  W.Str(kOFDUrlField, P.OFDUrl);
  W.Str(kOFDINNField, P.OFDINN);
  W.Str(kTaxOfficeURLField, P.TaxOfficeURL);
  W.Str(kPayPlaceField, P.PayPlace);
  W.Str(kSenderEmailField, P.SenderEmail);
  // On a cash core the agent goes instead as tag 1057 once the document is open.
  if (!Cash && P.AgentRegistered()) W.Value(kAgentField, P.Agent);
  W.Value(WorkModeExField(Cash), P.WorkModeEx);
  if (P.WorkModeBit(wmAutomatic)) W.Str(AutomatNumberField(Cash), P.AutomatNumber);
  if (P.OFDEnabled) {
    W.Str(kOFDServerField, P.OFDServer);
    W.Value(kOFDPortField, P.OFDPort);
  }
  if (P.FFD == 4) {
    W.Str(kServerKMField, P.ServerKM);
    W.Value(kPortKMField, P.PortKM);
  }
  // Queued as a row-1 write, so it is written only inside the open document, after the tags.
  if (!P.FirstTime && P.FFD > 2) W.Row1(ReasonCodesExField(Cash), static_cast<int>(P.ReasonCodesEx));
  // Nothing is written yet: a failing read ends the registration as it is.
  W.ReadBefore();
  try {
    W.WriteTables();
    // The report type is set after the table writes and before the document opens.
    d.setReportTypeInt(P.ReportType());
    try {
      RunBeginRegistrationReport();
      // Tags can only follow RunBeginRegistrationReport, which opens the document they belong to.
      if (!P.CashierINN.empty()) TagSendStr(1203, P.CashierINN);
      if (P.RegisteredAgent() != 0 && Cash) TagSendByte(1057, P.Agent);
      W.WriteInDocument();
      d.setINN(P.INN);
      d.setKKTRegistrationNumber(P.RNM);
      d.setTaxType(P.TaxSystem);
      d.setWorkMode(P.WorkMode);
      d.setRegistrationReasonCode(P.SentReasonCode());
      d.WaitForPrinting();
      // A first registration builds a registration report. With a new FN, a cash core builds a
      // re-registration report and any other register a registration report. Otherwise a
      // re-registration report is built.
      if (P.FirstTime) RunBuildRegistrationReport();
      else if (P.NewFN) {
        if (Cash) RunBuildReregistrationReport();
        else RunBuildRegistrationReport();
      } else {
        RunBuildReregistrationReport();
      }
    } catch (...) {
      // The open document first: the register takes no table write while it is open.
      d.FNCancelDocument();
      throw;
    }
  } catch (const std::exception& e) {
    // WriteBack runs as the argument is evaluated, before the message is built; because it is
    // noexcept, the first error is the one reported.
    RaiseRegistrationError(e, W.WriteBack());
  }
}
