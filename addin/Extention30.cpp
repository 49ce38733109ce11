/*
 * Exposes the driver facade to the 1C platform as an add-in class. Register adds one platform
 * function for each row of a static method table, and each row carries an English name, a
 * localized name, a parameter count and a handler. When the platform calls a function, the
 * registered closure stores that row in FMethod and then runs the handler. Course reads the row to
 * log the call and to check the parameter count, so FMethod has to be set before any handler runs.
 * Most handlers run inside Course, which turns any std::exception into a logged error and a false
 * return. Inside it they read inputs from the parameter array, call the matching TDriver30 method,
 * and write the results into the return value and the output parameters.
 */
#include "Extention30.h"

#include <cstdio>
#include <stdexcept>

#include "Family.h"
#include "LogFile.h"

namespace {

// Performs no bounds check, so an index is only sound after Course has compared ParamCount with
// the table's required count.
std::u16string Text(PV8ParamArray Params, int i) { return V8GetWString(Params[i]); }

// SetParameter's value as text: an integer in decimal, a double in the process's number
// format, a Boolean as "True" or "False", a text unchanged, anything else empty.
std::u16string ValueText(const TV8Value& value) {
  // Integers are written in plain decimal, e.g. -5 becomes "-5".
  if (auto i = std::get_if<int32_t>(&value)) return Utf8ToWide(std::to_string(*i));
  if (auto d = std::get_if<double>(&value)) {
    char buf[64];
    // %.15g keeps up to 15 significant digits and drops trailing zeros: 0.1 gives "0.1", 123.456
    // gives "123.456", and 1e20 gives "1e+20".
    std::snprintf(buf, sizeof buf, "%.15g", *d);
    return Utf8ToWide(buf);
  }
  if (auto b = std::get_if<bool>(&value)) return *b ? u"True" : u"False";
  return std::get<std::u16string>(value);
}

}  // namespace

// The facade is created with the extension object; the driver object behind it is still created
// later, on first use.
TExtention30::TExtention30() : FLogger("TExtention30"), FDriver(std::make_unique<TDriver30>()) {}

TExtention30::~TExtention30() = default;

void TExtention30::CheckParamCount(int32_t passed, int32_t required) {
  // Only too few parameters are rejected; a call that passes more than the required count is
  // accepted.
  if (passed < required)
    throw std::runtime_error("Incorrect Params count: " + std::to_string(passed) +
                             "; Must be: " + std::to_string(required));
}

// Only the message text reaches the log; the platform sees the failure as the handler's false
// return.
void TExtention30::HandleError(const std::exception& e) { FLogger.Error(e.what()); }

void TExtention30::LogParamCount(int32_t ParamCount) {
  // This one line of the interface's history keeps its own spelling.
  const std::string name = FMethod->Execute == &TExtention30::ProcessCorrectionCheck ? "ProcessCorrectionCheck v4.4."
                                                                                     : std::string(FMethod->Name) + " ";
  FLogger.Debug(name + "ParamCount = " + std::to_string(ParamCount));
}

bool TExtention30::Course(int32_t ParamCount, const std::function<void()>& body, LogAt at,
                          const std::function<void()>& prelude) {
  // With LogAt::Before a logging failure escapes Course, with LogAt::Inside it is caught like any
  // other error, and with any other value Course writes no count line at all.
  if (at == LogAt::Before) LogParamCount(ParamCount);
  try {
    if (at == LogAt::Inside) LogParamCount(ParamCount);
    // The prelude runs inside the try but before the count check, so its effect happens even when
    // the call is then rejected for too few parameters.
    if (prelude) prelude();
    // Checks against the table row, not the handler's own needs. For example, ProcessCheck called
    // with 3 parameters logs "Incorrect Params count: 3; Must be: 4" and returns false before the
    // body runs.
    CheckParamCount(ParamCount, FMethod->ParamCount);
    body();
  } catch (const std::exception& e) {
    HandleError(e);
    return false;
  }
  // True only means the body finished; the driver's own success or failure is already stored in
  // RetValue.
  return true;
}

void TExtention30::PutText(V8Variant& v, const std::u16string& text) {
  // A failed platform allocation becomes an exception that Course catches, so the handler returns
  // false even though RetValue may already have been set.
  if (!V8SetWString(v, text)) throw std::runtime_error("Platform memory allocation failed");
}

bool TExtention30::InOutCourse(TInOutCall op, PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount) {
  // Params[0] and Params[1] are input texts and Params[2] receives the output text, matching every
  // TDriver30 method with that three-string signature.
  return Course(ParamCount, [&] {
    std::u16string output;
    // Calls the given TDriver30 member function through the pointer. The return value is set
    // before the output is written, so a failed PutText still leaves RetValue filled.
    V8SetBool(*RetValue, (FDriver.get()->*op)(Text(Params, 0), Text(Params, 1), output));
    PutText(Params[2], output);
  });
}

// ---- Handlers ----

bool TExtention30::GetInterfaceRevision(PV8Variant RetValue, PV8ParamArray, int32_t ParamCount, TV8AddInDefBase*) {
  // Unguarded: a driver that cannot be created reaches the platform as its error.
  FDriver->Set_vn_FormatVersion(AddinFamily().RevisionFormatVersion);
  // Written only after the format version has been set, so a driver that cannot be created also
  // skips this log line.
  LogParamCount(ParamCount);
  // The facade's revision call absorbs its own failures, but the line above has already required
  // the driver.
  V8SetInt(*RetValue, FDriver->GetInterfaceRevision());
  return true;
}

bool TExtention30::GetDescription(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  // Without the driver the description still answers, reporting it as not installed.
  if (FDriver->TryGetDriver()) FDriver->Set_vn_FormatVersion(AddinFamily().DescriptionFormatVersion);
  return Course(ParamCount, [&] {
    std::u16string description;
    V8SetBool(*RetValue, FDriver->GetDescription(description));
    PutText(Params[0], description);
    // Logs the text read back from the platform variant, i.e. what the caller will actually
    // receive.
    FLogger.Debug("GetDescription " + WideToUtf8(V8GetWString(Params[0])));
  });
}

bool TExtention30::GetLastError(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    std::u16string description;
    // The return value is the driver's integer error code rather than a Boolean.
    V8SetInt(*RetValue, FDriver->GetLastError(description));
    PutText(Params[0], description);
  });
}

bool TExtention30::GetParameters(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    std::u16string table;
    V8SetBool(*RetValue, FDriver->GetParameters(table));
    PutText(Params[0], table);
    // The table may hold passwords: its length only.
    FLogger.Debug("GetParameters = (" + std::to_string(V8GetWString(Params[0]).size()) + " characters)");
  });
}

bool TExtention30::SetParameter(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    const std::u16string name = Text(Params, 0);
    // Every setting reaches the driver as text: a Boolean true arrives as "True", and the integer
    // 7 arrives as "7".
    const TV8Value value = ValueText(V8ToVariant(Params[1]));
    V8SetBool(*RetValue, FDriver->SetParameter(name, value));
  });
}

bool TExtention30::Open(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    std::u16string id;
    V8SetBool(*RetValue, FDriver->Open(id));
    // Params[0] is an output and receives the device identifier assigned by the driver.
    PutText(Params[0], id);
  });
}

bool TExtention30::Close(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] { V8SetBool(*RetValue, FDriver->Close(Text(Params, 0))); });
}

bool TExtention30::DeviceTest(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    std::u16string description, demo;
    V8SetBool(*RetValue, FDriver->DeviceTest(description, demo));
    // Params[0] receives the description and Params[1] receives the demo-mode text.
    PutText(Params[0], description);
    PutText(Params[1], demo);
  });
}

bool TExtention30::GetAdditionalActions(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount,
                                        TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    std::u16string table;
    V8SetBool(*RetValue, FDriver->GetAdditionalActions(table));
    PutText(Params[0], table);
  });
}

bool TExtention30::DoAdditionalAction(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] { V8SetBool(*RetValue, FDriver->DoAdditionalAction(Text(Params, 0))); });
}

// Registered with one parameter, while the driver's SetLocalization takes two: both
// localization methods stay silent and succeed, leaving the answer empty.
bool TExtention30::GetLocalizationPattern(PV8Variant, PV8ParamArray, int32_t, TV8AddInDefBase*) { return true; }
bool TExtention30::SetLocalization(PV8Variant, PV8ParamArray, int32_t, TV8AddInDefBase*) { return true; }

bool TExtention30::EquipmentParameters(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount,
                                       TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    std::u16string table;
    V8SetBool(*RetValue, FDriver->EquipmentParameters(Text(Params, 0), table));
    // Params[0] is the equipment type given as input, and Params[1] receives the parameter table.
    PutText(Params[1], table);
  });
}

bool TExtention30::ConnectEquipment(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    // The inputs sit in Params[1] and Params[2], while Params[0] is the output slot for the new
    // device identifier.
    const std::u16string type = Text(Params, 1);
    const std::u16string parameters = Text(Params, 2);
    std::u16string id;
    V8SetBool(*RetValue, FDriver->ConnectEquipment(id, type, parameters));
    PutText(Params[0], id);
  });
}

bool TExtention30::DisconnectEquipment(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount,
                                       TV8AddInDefBase*) {
  return Course(ParamCount, [&] { V8SetBool(*RetValue, FDriver->DisconnectEquipment(Text(Params, 0))); });
}

bool TExtention30::EquipmentTest(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    const std::u16string type = Text(Params, 0);
    const std::u16string parameters = Text(Params, 1);
    std::u16string description, demo;
    V8SetBool(*RetValue, FDriver->EquipmentTest(type, parameters, description, demo));
    // Params[0] and Params[1] are inputs; Params[2] and Params[3] receive the description and the
    // demo-mode text.
    PutText(Params[2], description);
    PutText(Params[3], demo);
  });
}

bool TExtention30::EquipmentAutoSetup(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    // The layout is: Params[0] receives the type, Params[1] is an input text, Params[2] receives
    // the second parameter text, Params[3] is the window flag and Params[4] is the timeout.
    const std::u16string first = Text(Params, 1);
    const bool showWindow = V8GetBool(Params[3]);
    const int32_t timeout = V8GetInt(Params[4]);
    std::u16string type, second;
    V8SetBool(*RetValue, FDriver->EquipmentAutoSetup(type, first, second, showWindow, timeout));
    PutText(Params[0], type);
    PutText(Params[2], second);
  });
}

bool TExtention30::SetApplicationInformation(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount,
                                             TV8AddInDefBase*) {
  return Course(ParamCount, [&] { V8SetBool(*RetValue, FDriver->SetApplicationInformation(Text(Params, 0))); });
}

bool TExtention30::GetDataKKT(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    std::u16string table;
    V8SetBool(*RetValue, FDriver->GetDataKKT(Text(Params, 0), table));
    // Params[0] is the device identifier, and Params[1] receives the device's data table.
    PutText(Params[1], table);
  });
}

bool TExtention30::OperationFN(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    const std::u16string id = Text(Params, 0);
    // The operation type is read as an integer and forwarded without a range check.
    const int32_t operation = V8GetInt(Params[1]);
    const std::u16string parameters = Text(Params, 2);
    V8SetBool(*RetValue, FDriver->OperationFN(id, operation, parameters));
  });
}

bool TExtention30::OpenShift(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  // Uses the shared three-text path: device identifier and input parameters in, output parameters
  // to Params[2].
  return InOutCourse(&TDriver30::OpenShift, RetValue, Params, ParamCount);
}

bool TExtention30::CloseShift(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return InOutCourse(&TDriver30::CloseShift, RetValue, Params, ParamCount);
}

bool TExtention30::ProcessCheck(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(
      ParamCount,
      [&] {
        const std::u16string id = Text(Params, 0);
        const bool electronically = V8GetBool(Params[1]);
        const std::u16string package = Text(Params, 2);
        std::u16string output;
        V8SetBool(*RetValue, FDriver->ProcessCheck(id, electronically, package, output));
        PutText(Params[3], output);
      },
      LogAt::Before, [&] { FDriver->Set_vn_FormatVersion(AddinFamily().CheckFormatVersion); });
}

bool TExtention30::ProcessCorrectionCheck(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount,
                                          TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    // Same layout as ProcessCheck, but with the default logging position and no prelude, so no
    // format version is set here.
    const std::u16string id = Text(Params, 0);
    const bool electronically = V8GetBool(Params[1]);
    const std::u16string package = Text(Params, 2);
    std::u16string output;
    V8SetBool(*RetValue, FDriver->ProcessCorrectionCheck(id, electronically, package, output));
    PutText(Params[3], output);
  });
}

bool TExtention30::PrintTextDocument(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    const std::u16string id = Text(Params, 0);
    // Both the device identifier and the full document package go to the global logger.
    GlobalLogger().Debug("DeviceID " + WideToUtf8(id));
    const std::u16string package = Text(Params, 1);
    GlobalLogger().Debug("DocumentPackage " + WideToUtf8(package));
    V8SetBool(*RetValue, FDriver->PrintTextDocument(id, package));
  });
}

bool TExtention30::CashInOutcome(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(
      ParamCount,
      [&] {
        const std::u16string id = Text(Params, 0);
        const std::u16string input = Text(Params, 1);
        const double amount = V8GetDouble(Params[2]);
        V8SetBool(*RetValue, FDriver->CashInOutcome(id, input, amount));
      },
      LogAt::Inside);
}

bool TExtention30::PrintXReport(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(
      ParamCount, [&] { V8SetBool(*RetValue, FDriver->PrintXReport(Text(Params, 0), Text(Params, 1))); },
      LogAt::Inside);
}

bool TExtention30::PrintCheckCopy(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(
      ParamCount, [&] { V8SetBool(*RetValue, FDriver->PrintCheckCopy(Text(Params, 0), Text(Params, 1))); },
      LogAt::Inside);
}

bool TExtention30::GetCurrentStatus(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  // The same three-text path as OpenShift, with the status output written to Params[2].
  return InOutCourse(&TDriver30::GetCurrentStatus, RetValue, Params, ParamCount);
}

bool TExtention30::ReportCurrentStatusOfSettlements(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount,
                                                    TV8AddInDefBase*) {
  return InOutCourse(&TDriver30::ReportCurrentStatusOfSettlements, RetValue, Params, ParamCount);
}

bool TExtention30::OpenCashDrawer(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] { V8SetBool(*RetValue, FDriver->OpenCashDrawer(Text(Params, 0))); });
}

bool TExtention30::GetLineLength(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    int32_t length = 0;
    V8SetBool(*RetValue, FDriver->GetLineLength(Text(Params, 0), length));
    // Params[1] receives the width as an integer, and it is 0 when the driver does not write it.
    V8SetInt(Params[1], length);
  });
}

bool TExtention30::OpenSessionRegistrationKM(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount,
                                             TV8AddInDefBase*) {
  return Course(ParamCount, [&] { V8SetBool(*RetValue, FDriver->OpenSessionRegistrationKM(Text(Params, 0))); });
}

bool TExtention30::CloseSessionRegistrationKM(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount,
                                              TV8AddInDefBase*) {
  return Course(ParamCount, [&] { V8SetBool(*RetValue, FDriver->CloseSessionRegistrationKM(Text(Params, 0))); });
}

bool TExtention30::RequestKM(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return InOutCourse(&TDriver30::RequestKM, RetValue, Params, ParamCount);
}

bool TExtention30::GetProcessingKMResult(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount,
                                         TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    std::u16string result;
    int32_t status = 0;
    V8SetBool(*RetValue, FDriver->GetProcessingKMResult(Text(Params, 0), result, status));
    // Params[1] receives the result text and Params[2] receives the request status as an integer.
    PutText(Params[1], result);
    V8SetInt(Params[2], status);
  });
}

bool TExtention30::ConfirmKM(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase*) {
  return Course(ParamCount, [&] {
    const std::u16string id = Text(Params, 0);
    const std::u16string guid = Text(Params, 1);
    // The confirmation type is read as an integer and forwarded unchanged.
    const int32_t type = V8GetInt(Params[2]);
    V8SetBool(*RetValue, FDriver->ConfirmKM(id, guid, type));
  });
}

// ---- The method table ----

std::span<const TExtention30::TMethodRow> TExtention30::Methods() {
  using T = TExtention30;
  // Static storage keeps the rows alive for the whole program, which Register relies on by
  // capturing row addresses. Each count is both registered with the platform and checked by
  // Course; the two localization rows are registered with one parameter each.
  static constexpr TMethodRow kMethods[] = {
      {"GetInterfaceRevision", u"ПолучитьРевизиюИнтерфейса", 0, &T::GetInterfaceRevision},
      {"GetDescription", u"ПолучитьОписание", 1, &T::GetDescription},
      {"GetLastError", u"ПолучитьОшибку", 1, &T::GetLastError},
      {"GetParameters", u"ПолучитьПараметры", 1, &T::GetParameters},
      {"SetParameter", u"УстановитьПараметр", 2, &T::SetParameter},
      {"Open", u"Подключить", 1, &T::Open},
      {"Close", u"Отключить", 1, &T::Close},
      {"DeviceTest", u"ТестУстройства", 2, &T::DeviceTest},
      {"GetAdditionalActions", u"ПолучитьДополнительныеДействия", 1, &T::GetAdditionalActions},
      {"DoAdditionalAction", u"ВыполнитьДополнительноеДействие", 1, &T::DoAdditionalAction},
      {"GetLocalizationPattern", u"ПолучитьШаблонЛокализации", 1, &T::GetLocalizationPattern},
      {"SetLocalization", u"УстановитьЛокализацию", 1, &T::SetLocalization},
      {"EquipmentParameters", u"ПараметрыОборудования", 2, &T::EquipmentParameters},
      {"ConnectEquipment", u"ПодключитьОборудование", 3, &T::ConnectEquipment},
      {"DisconnectEquipment", u"ОтключитьОборудование", 1, &T::DisconnectEquipment},
      {"EquipmentTest", u"ТестированиеОборудования", 4, &T::EquipmentTest},
      {"EquipmentAutoSetup", u"АвтонастройкаОборудования", 5, &T::EquipmentAutoSetup},
      {"SetApplicationInformation", u"УстановитьИнформациюПриложения", 1, &T::SetApplicationInformation},
      {"GetDataKKT", u"ПолучитьПараметрыККТ", 2, &T::GetDataKKT},
      {"OperationFN", u"ОперацияФН", 3, &T::OperationFN},
      {"OpenShift", u"ОткрытьСмену", 3, &T::OpenShift},
      {"CloseShift", u"ЗакрытьСмену", 3, &T::CloseShift},
      {"ProcessCheck", u"СформироватьЧек", 4, &T::ProcessCheck},
      {"ProcessCorrectionCheck", u"СформироватьЧекКоррекции", 4, &T::ProcessCorrectionCheck},
      {"PrintTextDocument", u"НапечататьТекстовыйДокумент", 2, &T::PrintTextDocument},
      {"CashInOutcome", u"НапечататьЧекВнесенияВыемки", 3, &T::CashInOutcome},
      {"PrintXReport", u"НапечататьОтчетБезГашения", 2, &T::PrintXReport},
      {"PrintCheckCopy", u"НапечататьКопиюЧека", 2, &T::PrintCheckCopy},
      {"GetCurrentStatus", u"ПолучитьТекущееСостояние", 3, &T::GetCurrentStatus},
      {"ReportCurrentStatusOfSettlements", u"ОтчетОТекущемСостоянииРасчетов", 3, &T::ReportCurrentStatusOfSettlements},
      {"OpenCashDrawer", u"ОткрытьДенежныйЯщик", 1, &T::OpenCashDrawer},
      {"GetLineLength", u"ПолучитьШиринуСтроки", 2, &T::GetLineLength},
      {"OpenSessionRegistrationKM", u"ОткрытьСессиюРегистрацииКМ", 1, &T::OpenSessionRegistrationKM},
      {"CloseSessionRegistrationKM", u"ЗакрытьСессиюРегистрацииКМ", 1, &T::CloseSessionRegistrationKM},
      {"RequestKM", u"ЗапросКМ", 3, &T::RequestKM},
      {"GetProcessingKMResult", u"ПолучитьРезультатыЗапросаКМ", 3, &T::GetProcessingKMResult},
      {"ConfirmKM", u"ПодтвердитьКМ", 3, &T::ConfirmKM},
  };
  return kMethods;
}

void TExtention30::Register(TClassRegList& registry) {
  const std::u16string name = AddinFamily().ClassName;
  // The factory gives each platform object its own TExtention30, and so its own facade and its own
  // driver object.
  TClassReg& cls = registry.RegisterClass([] { return std::make_unique<TExtention30>(); }, name, name);
  for (const TMethodRow& row : Methods()) {
    // The pointer into the static table stays valid for as long as any closure holding it can be
    // called.
    const TMethodRow* r = &row;
    cls.AddFunc(
        Utf8ToWide(row.Name), row.NameLoc,
        [r](TV8UserObject& o, PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase* v8) {
          // The object handed in was made by the factory above, so this downcast matches its real
          // type.
          auto& self = static_cast<TExtention30&>(o);
          // Has to come before the handler call, because Course and LogParamCount read FMethod.
          // Since FMethod belongs to the object, each call overwrites it with its own row.
          self.FMethod = r;
          return (self.*(r->Execute))(RetValue, Params, ParamCount, v8);
        },
        row.ParamCount);
  }
}
