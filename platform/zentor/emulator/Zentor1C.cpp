/*
 * Emulates a 1C-style fiscal driver object inside the process. Most TZentor1C30 methods turn their
 * arguments into text and ask the shared World1C singleton for an answer, then copy named fields
 * of that answer into their output parameters and return its result. World1C holds several things
 * under one mutex: per-method queues of scripted answers, per-method sticky answers, a journal of
 * calls, reads and writes, object counters, the format version and the last error. For each call
 * it journals the call first, then takes the next scripted answer, else the sticky one, else a
 * built-in default, updates the last error and may throw the fault the answer carries. Object
 * creation can be made to fail through setInstalled and setCreationFault, and reset restores the
 * defaults.
 */
#include "Zentor1C.h"

#include <cstdio>

namespace zentor {

namespace {

// Widens each byte to one char16_t without decoding, which keeps the ASCII digits, signs and
// exponents that num and dbl produce intact.
std::u16string ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }
std::u16string num(long long v) { return ascii(std::to_string(v)); }
std::u16string dbl(double v) {
  char buf[64];
  // %.15g keeps up to 15 significant digits and drops trailing zeros, so 0.1 gives "0.1", 100.0
  // gives "100" and 1e20 gives "1e+20". The 64-byte buffer is ample for any double in this format.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return ascii(buf);
}

// The emulator's own answers where nothing is scripted.
Answer1C defaultAnswer(const std::string& method) {
  // Each field not set below keeps Answer1C's own default, so methods absent from this list get
  // the default result with no texts or ints.
  Answer1C a;
  // This is the only method given a numeric result here: GetInterfaceRevision returns 4004 unless
  // a scripted or sticky answer replaces it.
  if (method == "GetInterfaceRevision") a.result = 4004;
  // Open and ConnectEquipment copy this into their DeviceID output, so an unscripted open yields
  // device "1".
  if (method == "Open" || method == "ConnectEquipment") a.texts["DeviceID"] = u"1";
  if (method == "GetLineLength") a.ints["LineLength"] = 48;
  if (method == "DeviceTest" || method == "EquipmentTest") {
    a.texts["Description"] = u"Тест успешно выполнен";
    a.texts["DemoModeIsActivated"] = u"false";
  }
  return a;
}

// A name missing from the answer clears the output rather than keeping the caller's value, so a
// scripted answer must carry every output it wants the caller to see.
void put(const Answer1C& a, const char* name, std::u16string& out) {
  auto it = a.texts.find(name);
  out = it == a.texts.end() ? std::u16string() : it->second;
}

// Works the same way for integer outputs: a missing name writes 0. GetLineLength with a scripted
// answer that lacks LineLength therefore reports 0, not the default 48.
void put(const Answer1C& a, const char* name, int32_t& out) {
  auto it = a.ints.find(name);
  out = it == a.ints.end() ? 0 : it->second;
}

// Names the alternative by its position in Variant1C: positions 1 to 4 get a kind name, and
// position 0 or any other reads as empty. The name goes into the journal as the call's value kind.
std::string kindOf(const Variant1C& v) {
  switch (v.index()) {
    case 1:
      return "bool";
    case 2:
      return "int";
    case 3:
      return "double";
    case 4:
      return "text";
    default:
      return "empty";
  }
}

// Renders the held value as journal text: bools as True or False, integers in decimal, doubles
// through dbl, strings unchanged and anything else as an empty string.
std::u16string textOf(const Variant1C& v) {
  if (auto b = std::get_if<bool>(&v)) return *b ? u"True" : u"False";
  if (auto i = std::get_if<int32_t>(&v)) return num(*i);
  if (auto d = std::get_if<double>(&v)) return dbl(*d);
  if (auto s = std::get_if<std::u16string>(&v)) return *s;
  return {};
}

// The answer's integer result becomes the method's return value as it is, with no mapping of
// nonzero values.
WordBool wordBool(const Answer1C& a) { return static_cast<WordBool>(a.result); }

// Methods of the form (device id, input, out text).
WordBool inOut(int id, const char* method, const std::u16string& DeviceID, const std::u16string& input,
               std::u16string& out, const char* outName) {
  // The output's current value is passed in as an argument, so the journal shows what the caller
  // held before the answer overwrote it.
  Answer1C a = World1C::instance().answer(id, method, {DeviceID, input, out});
  put(a, outName, out);
  return wordBool(a);
}

}  // namespace

// ---- World1C ----

World1C& World1C::instance() {
  // A function-local static, built once on first use and shared by every object and caller in the
  // process.
  static World1C w;
  return w;
}

// Restores what a fresh run expects: installed, no creation fault, no scripted or sticky answers,
// an empty full-length journal and the no-errors description. live_ and nextId_ are left alone, so
// objects still alive keep their count and new ids keep rising.
void World1C::reset() {
  std::lock_guard l(m_);
  installed_ = true;
  creationFault_ = Fault::None;
  scripted_.clear();
  sticky_.clear();
  journal_.clear();
  wholeJournal_ = true;
  creations_ = 0;
  formatVersion_ = 0;
  lastErrorCode_ = 0;
  lastErrorDescription_ = u"Ошибок нет";
}

void World1C::setInstalled(bool installed) {
  std::lock_guard l(m_);
  installed_ = installed;
}

void World1C::setCreationFault(Fault fault) {
  std::lock_guard l(m_);
  creationFault_ = fault;
}

// Answers queue per method and are used once each, in the order scripted; while any remain they
// take precedence over the sticky answer.
void World1C::script(const std::string& method, Answer1C answer) {
  std::lock_guard l(m_);
  scripted_[method].push_back(std::move(answer));
}

// Keeps one sticky answer per method, replacing any earlier one. It answers every call once that
// method's scripted queue is empty.
void World1C::stick(const std::string& method, Answer1C answer) {
  std::lock_guard l(m_);
  sticky_[method] = std::move(answer);
}

// Returns a copy taken under the lock, so later calls do not change the vector the caller holds.
std::vector<Call1C> World1C::journal() const {
  std::lock_guard l(m_);
  return {journal_.begin(), journal_.end()};
}

// Expects m_ to be held by the caller, as every shown caller does. With wholeJournal_ false only
// the last kRecentCalls entries are kept, dropping the oldest; reset turns that limit off.
void World1C::record(Call1C call) {
  if (!wholeJournal_ && journal_.size() >= kRecentCalls) journal_.pop_front();
  journal_.push_back(std::move(call));
}

// Lists the method names of Call entries in call order, skipping the Read and Write entries of
// vn_FormatVersion.
std::vector<std::string> World1C::calls() const {
  std::lock_guard l(m_);
  std::vector<std::string> out;
  for (const auto& c : journal_)
    if (c.kind == Call1C::Call) out.push_back(c.method);
  return out;
}

void World1C::clearJournal() {
  std::lock_guard l(m_);
  journal_.clear();
}

int World1C::creations() const {
  std::lock_guard l(m_);
  return creations_;
}

int World1C::liveObjects() const {
  std::lock_guard l(m_);
  return live_;
}

int World1C::formatVersion() const {
  std::lock_guard l(m_);
  return formatVersion_;
}

// The checks run before any counting, so a failed creation changes neither creations_ nor live_
// and uses no id.
int World1C::create() {
  std::lock_guard l(m_);
  if (!installed_) throw CreateError("Класс не зарегистрирован");
  if (creationFault_ == Fault::Foreign) throw ForeignFault{1};
  if (creationFault_ == Fault::Dispatch) throw CreateError("Ошибка создания объекта");
  ++creations_;
  ++live_;
  return nextId_++;
}

// Only lowers the live count; ids and creations_ stay as they were.
void World1C::destroy() {
  std::lock_guard l(m_);
  --live_;
}

// Holds the lock for the whole call, including the throws at the end; unique_lock releases it as
// an exception unwinds.
Answer1C World1C::answer(int object, const std::string& method, std::vector<std::u16string> args,
                         std::string valueKind) {
  std::unique_lock l(m_);
  // The call is journaled before its answer is chosen, so calls that throw still appear in
  // journal() and calls().
  record({Call1C::Call, object, method, std::move(args), std::move(valueKind)});
  Answer1C a;
  auto sc = scripted_.find(method);
  auto st = sticky_.find(method);
  // A method whose queue has been emptied falls through to its sticky answer, then to
  // defaultAnswer.
  if (sc != scripted_.end() && !sc->second.empty()) {
    a = std::move(sc->second.front());
    sc->second.pop_front();
  } else if (st != sticky_.end()) {
    a = st->second;
  } else {
    a = defaultAnswer(method);
  }
  // These two methods leave the last error untouched, so GetLastError reports the call before it.
  // Otherwise a nonzero result clears the error and a zero result stores the answer's code and
  // description; for example, result 0 with errorCode 5 makes lastErrorCode() return 5.
  if (method != "GetLastError" && method != "GetInterfaceRevision") {
    lastErrorCode_ = a.result ? 0 : a.errorCode;
    lastErrorDescription_ = a.result ? u"Ошибок нет" : a.errorDescription;
  }
  // The last error is already updated at this point, so a faulting answer still leaves its error
  // code behind.
  if (a.fault == Fault::Dispatch) throw DispatchError(a.faultMessage);
  if (a.fault == Fault::Foreign) throw ForeignFault{2};
  return a;
}

// The format version is one value for the whole world, not per object: a value written through one
// object is read through every other.
void World1C::writeFormatVersion(int object, int value) {
  std::lock_guard l(m_);
  record({Call1C::Write, object, "vn_FormatVersion", {num(value)}, {}});
  formatVersion_ = value;
}

int World1C::readFormatVersion(int object) {
  std::lock_guard l(m_);
  record({Call1C::Read, object, "vn_FormatVersion", {}, {}});
  return formatVersion_;
}

int World1C::lastErrorCode() const {
  std::lock_guard l(m_);
  return lastErrorCode_;
}

std::u16string World1C::lastErrorDescription() const {
  std::lock_guard l(m_);
  return lastErrorDescription_;
}

// ---- TZentor1C30 ----

TZentor1C30::TZentor1C30() : id_(World1C::instance().create()) {}
// Pairs with create in the constructor's initializer. If create throws, no object exists and this
// destructor never runs, so live_ stays balanced.
TZentor1C30::~TZentor1C30() { World1C::instance().destroy(); }

int TZentor1C30::vn_FormatVersion() { return World1C::instance().readFormatVersion(id_); }
void TZentor1C30::set_vn_FormatVersion(int value) { World1C::instance().writeFormatVersion(id_, value); }

int TZentor1C30::GetInterfaceRevision() { return World1C::instance().answer(id_, "GetInterfaceRevision", {}).result; }

// The code and description are read before the journaled call; answer never changes them for
// GetLastError, so they belong to the previous call. An answer carrying an ErrorDescription text
// overrides both and returns its own result as the code. Otherwise, as with the default answer,
// which has no texts, the stored pair is returned.
int TZentor1C30::GetLastError(std::u16string& ErrorDescription) {
  World1C& w = World1C::instance();
  const int code = w.lastErrorCode();
  const std::u16string text = w.lastErrorDescription();
  Answer1C a = w.answer(id_, "GetLastError", {ErrorDescription});
  if (a.texts.count("ErrorDescription")) {
    put(a, "ErrorDescription", ErrorDescription);
    return a.result;
  }
  ErrorDescription = text;
  return code;
}

WordBool TZentor1C30::GetParameters(std::u16string& TableParameters) {
  Answer1C a = World1C::instance().answer(id_, "GetParameters", {TableParameters});
  put(a, "TableParameters", TableParameters);
  return wordBool(a);
}

WordBool TZentor1C30::SetParameter(const std::u16string& Name, const Variant1C& Value) {
  // The value goes in as text with its kind alongside; for example, Value true journals the args
  // {Name, "True"} with kind "bool".
  return wordBool(World1C::instance().answer(id_, "SetParameter", {Name, textOf(Value)}, kindOf(Value)));
}

WordBool TZentor1C30::Open(std::u16string& DeviceID) {
  Answer1C a = World1C::instance().answer(id_, "Open", {DeviceID});
  put(a, "DeviceID", DeviceID);
  return wordBool(a);
}

WordBool TZentor1C30::Close(const std::u16string& DeviceID) {
  return wordBool(World1C::instance().answer(id_, "Close", {DeviceID}));
}

WordBool TZentor1C30::DeviceTest(std::u16string& Description, std::u16string& DemoModeIsActivated) {
  Answer1C a = World1C::instance().answer(id_, "DeviceTest", {Description, DemoModeIsActivated});
  put(a, "Description", Description);
  put(a, "DemoModeIsActivated", DemoModeIsActivated);
  return wordBool(a);
}

WordBool TZentor1C30::GetAdditionalActions(std::u16string& TableActions) {
  Answer1C a = World1C::instance().answer(id_, "GetAdditionalActions", {TableActions});
  put(a, "TableActions", TableActions);
  return wordBool(a);
}

WordBool TZentor1C30::DoAdditionalAction(const std::u16string& ActionName) {
  return wordBool(World1C::instance().answer(id_, "DoAdditionalAction", {ActionName}));
}

WordBool TZentor1C30::GetLocalizationPattern(std::u16string& LocalizationPattern) {
  Answer1C a = World1C::instance().answer(id_, "GetLocalizationPattern", {LocalizationPattern});
  put(a, "LocalizationPattern", LocalizationPattern);
  return wordBool(a);
}

WordBool TZentor1C30::SetLocalization(const std::u16string& LanguageCode, const std::u16string& LocalizationPattern) {
  return wordBool(World1C::instance().answer(id_, "SetLocalization", {LanguageCode, LocalizationPattern}));
}

WordBool TZentor1C30::EquipmentParameters(const std::u16string& EquipmentType, std::u16string& TableParameters) {
  Answer1C a = World1C::instance().answer(id_, "EquipmentParameters", {EquipmentType, TableParameters});
  put(a, "TableParameters", TableParameters);
  return wordBool(a);
}

WordBool TZentor1C30::ConnectEquipment(std::u16string& DeviceID, const std::u16string& EquipmentType,
                                       const std::u16string& ConnectionParameters) {
  Answer1C a = World1C::instance().answer(id_, "ConnectEquipment", {DeviceID, EquipmentType, ConnectionParameters});
  put(a, "DeviceID", DeviceID);
  return wordBool(a);
}

WordBool TZentor1C30::DisconnectEquipment(const std::u16string& DeviceID) {
  return wordBool(World1C::instance().answer(id_, "DisconnectEquipment", {DeviceID}));
}

WordBool TZentor1C30::EquipmentTest(const std::u16string& EquipmentType, const std::u16string& ConnectionParameters,
                                    std::u16string& Description, std::u16string& DemoModeIsActivated) {
  Answer1C a = World1C::instance().answer(id_, "EquipmentTest",
                                          {EquipmentType, ConnectionParameters, Description, DemoModeIsActivated});
  put(a, "Description", Description);
  put(a, "DemoModeIsActivated", DemoModeIsActivated);
  return wordBool(a);
}

WordBool TZentor1C30::EquipmentAutoSetup(std::u16string& EquipmentType, const std::u16string& ConnectionParams1,
                                         std::u16string& ConnectionParams2, WordBool ShowAutoSetupWindow,
                                         int32_t Timeout) {
  // Numeric inputs are journaled as decimal text through num. The two non-const strings are then
  // overwritten from the answer, or cleared when it lacks them.
  Answer1C a = World1C::instance().answer(
      id_, "EquipmentAutoSetup",
      {EquipmentType, ConnectionParams1, ConnectionParams2, num(ShowAutoSetupWindow), num(Timeout)});
  put(a, "EquipmentType", EquipmentType);
  put(a, "ConnectionParams2", ConnectionParams2);
  return wordBool(a);
}

WordBool TZentor1C30::SetApplicationInformation(const std::u16string& ApplicationSettings) {
  return wordBool(World1C::instance().answer(id_, "SetApplicationInformation", {ApplicationSettings}));
}

WordBool TZentor1C30::GetDataKKT(const std::u16string& DeviceID, std::u16string& TableParametersKKT) {
  Answer1C a = World1C::instance().answer(id_, "GetDataKKT", {DeviceID, TableParametersKKT});
  put(a, "TableParametersKKT", TableParametersKKT);
  return wordBool(a);
}

WordBool TZentor1C30::OperationFN(const std::u16string& DeviceID, int32_t OperationType,
                                  const std::u16string& ParametersFiscal) {
  return wordBool(World1C::instance().answer(id_, "OperationFN", {DeviceID, num(OperationType), ParametersFiscal}));
}

WordBool TZentor1C30::OpenShift(const std::u16string& DeviceID, const std::u16string& InputParameters,
                                std::u16string& OutputParameters) {
  return inOut(id_, "OpenShift", DeviceID, InputParameters, OutputParameters, "OutputParameters");
}

WordBool TZentor1C30::CloseShift(const std::u16string& DeviceID, const std::u16string& InputParameters,
                                 std::u16string& OutputParameters) {
  return inOut(id_, "CloseShift", DeviceID, InputParameters, OutputParameters, "OutputParameters");
}

WordBool TZentor1C30::ProcessCheck(const std::u16string& DeviceID, WordBool Electronically,
                                   const std::u16string& CheckPackage, std::u16string& DocumentOutputParameters) {
  Answer1C a = World1C::instance().answer(id_, "ProcessCheck",
                                          {DeviceID, num(Electronically), CheckPackage, DocumentOutputParameters});
  put(a, "DocumentOutputParameters", DocumentOutputParameters);
  return wordBool(a);
}

WordBool TZentor1C30::ProcessCorrectionCheck(const std::u16string& DeviceID, WordBool Electronically,
                                             const std::u16string& CheckPackage,
                                             std::u16string& DocumentOutputParameters) {
  Answer1C a = World1C::instance().answer(id_, "ProcessCorrectionCheck",
                                          {DeviceID, num(Electronically), CheckPackage, DocumentOutputParameters});
  put(a, "DocumentOutputParameters", DocumentOutputParameters);
  return wordBool(a);
}

WordBool TZentor1C30::PrintTextDocument(const std::u16string& DeviceID, const std::u16string& DocumentPackage) {
  return wordBool(World1C::instance().answer(id_, "PrintTextDocument", {DeviceID, DocumentPackage}));
}

WordBool TZentor1C30::CashInOutcome(const std::u16string& DeviceID, const std::u16string& InputParameters,
                                    double Amount) {
  return wordBool(World1C::instance().answer(id_, "CashInOutcome", {DeviceID, InputParameters, dbl(Amount)}));
}

WordBool TZentor1C30::PrintXReport(const std::u16string& DeviceID, const std::u16string& InputParameters) {
  return wordBool(World1C::instance().answer(id_, "PrintXReport", {DeviceID, InputParameters}));
}

WordBool TZentor1C30::PrintCheckCopy(const std::u16string& DeviceID, const std::u16string& CheckNumber) {
  return wordBool(World1C::instance().answer(id_, "PrintCheckCopy", {DeviceID, CheckNumber}));
}

WordBool TZentor1C30::GetCurrentStatus(const std::u16string& DeviceID, const std::u16string& InputParameters,
                                       std::u16string& OutputParameters) {
  return inOut(id_, "GetCurrentStatus", DeviceID, InputParameters, OutputParameters, "OutputParameters");
}

WordBool TZentor1C30::ReportCurrentStatusOfSettlements(const std::u16string& DeviceID,
                                                       const std::u16string& InputParameters,
                                                       std::u16string& OutputParameters) {
  return inOut(id_, "ReportCurrentStatusOfSettlements", DeviceID, InputParameters, OutputParameters,
               "OutputParameters");
}

WordBool TZentor1C30::OpenCashDrawer(const std::u16string& DeviceID) {
  return wordBool(World1C::instance().answer(id_, "OpenCashDrawer", {DeviceID}));
}

// The incoming LineLength is journaled as text; with nothing scripted, the default answer sets it
// to 48.
WordBool TZentor1C30::GetLineLength(const std::u16string& DeviceID, int32_t& LineLength) {
  Answer1C a = World1C::instance().answer(id_, "GetLineLength", {DeviceID, num(LineLength)});
  put(a, "LineLength", LineLength);
  return wordBool(a);
}

WordBool TZentor1C30::OpenSessionRegistrationKM(const std::u16string& DeviceID) {
  return wordBool(World1C::instance().answer(id_, "OpenSessionRegistrationKM", {DeviceID}));
}

WordBool TZentor1C30::CloseSessionRegistrationKM(const std::u16string& DeviceID) {
  return wordBool(World1C::instance().answer(id_, "CloseSessionRegistrationKM", {DeviceID}));
}

WordBool TZentor1C30::RequestKM(const std::u16string& DeviceID, const std::u16string& RequestKM,
                                std::u16string& RequestKMResult) {
  return inOut(id_, "RequestKM", DeviceID, RequestKM, RequestKMResult, "RequestKMResult");
}

WordBool TZentor1C30::GetProcessingKMResult(const std::u16string& DeviceID, std::u16string& ProcessingKMResult,
                                            int32_t& RequestStatus) {
  Answer1C a =
      World1C::instance().answer(id_, "GetProcessingKMResult", {DeviceID, ProcessingKMResult, num(RequestStatus)});
  put(a, "ProcessingKMResult", ProcessingKMResult);
  put(a, "RequestStatus", RequestStatus);
  return wordBool(a);
}

WordBool TZentor1C30::ConfirmKM(const std::u16string& DeviceID, const std::u16string& RequestGUID,
                                int32_t ConfirmationType) {
  return wordBool(World1C::instance().answer(id_, "ConfirmKM", {DeviceID, RequestGUID, num(ConfirmationType)}));
}

}  // namespace zentor
