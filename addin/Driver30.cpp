/*
 * Forwards each equipment-driver call from the add-in's handlers to a zentor::TZentor1C30 that is
 * created on first use, converting types on the way. Booleans become the driver's WordBool
 * constants, setting values become Variant1C, and the driver's integer results become bool by
 * comparing them with zero. Methods with output arguments obtain the driver before they reset
 * those outputs, so a driver that cannot be created raises an error while the caller's values are
 * still untouched. Most device calls write a debug line with the method name and device
 * identifier. GetDescription is the one method that builds its own result: an XML driver
 * description made with pugixml, which still answers when the driver cannot be created.
 */
#include "Driver30.h"

#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "Family.h"
#include "LogFile.h"
#include "VersionInfo.h"
#include "Zentor.h"

namespace {

// Maps a C++ bool onto the driver's two WordBool constants; used for the flag arguments of
// EquipmentAutoSetup, ProcessCheck and ProcessCorrectionCheck.
zentor::WordBool wordBool(bool b) { return b ? zentor::kWordTrue : zentor::kWordFalse; }

// std::visit builds the Variant1C from whichever alternative the TV8Value holds, so every
// alternative type of TV8Value needs a matching Variant1C constructor or this will not compile.
zentor::Variant1C toOleVariant(const TV8Value& value) {
  return std::visit([](const auto& v) { return zentor::Variant1C(v); }, value);
}

}  // namespace

// FDriver starts empty, and no driver object exists until the first call that needs one.
TDriver30::TDriver30() : FLogger("TDriver30") {}

TDriver30::~TDriver30() = default;

zentor::TZentor1C30& TDriver30::GetDriver() {
  // FDriver stays null after a failed make_unique, so every later call tries creating the driver
  // again instead of remembering the failure.
  if (!FDriver) {
    try {
      FDriver = std::make_unique<zentor::TZentor1C30>();
    } catch (const std::exception&) {
      // Only failures derived from std::exception are turned into this fixed message, and their
      // own text is dropped; any other thrown type passes through unchanged.
      throw std::runtime_error("Объект драйвера не установлен");
    }
  }
  return *FDriver;
}

zentor::TZentor1C30* TDriver30::TryGetDriver() {
  // The catch-all absorbs both the runtime_error from GetDriver and any other exception, so
  // callers such as GetDescription can test for the driver without their own try block.
  try {
    return &GetDriver();
  } catch (...) {
    return nullptr;
  }
}

// Goes through Driver(), so reading or writing the format version creates the driver when needed
// and throws when it cannot.
int TDriver30::Get_vn_FormatVersion() { return Driver().vn_FormatVersion(); }

void TDriver30::Set_vn_FormatVersion(int Value) { Driver().set_vn_FormatVersion(Value); }

int TDriver30::GetInterfaceRevision() {
  // Unlike the other forwarders, this one never throws: any failure, including a driver that
  // cannot be created, yields the fixed revision number below.
  try {
    return GetDriver().GetInterfaceRevision();
  } catch (...) {
    return 4004;
  }
}

int TDriver30::GetLastError(std::u16string& ErrorDescription) {
  // The result is the driver's integer error code, passed through without turning it into a bool.
  auto& d = GetDriver();
  ErrorDescription.clear();
  return d.GetLastError(ErrorDescription);
}

bool TDriver30::GetParameters(std::u16string& TableParameters) {
  auto& d = GetDriver();
  TableParameters.clear();
  // Any nonzero integer from the driver counts as success: 1 and -1 both become true, and only 0
  // becomes false.
  return d.GetParameters(TableParameters) != 0;
}

bool TDriver30::SetParameter(const std::u16string& Name, const TV8Value& Value) {
  // Setting values may be passwords: only the name is logged.
  FLogger.Debug("SetParameter: " + WideToUtf8(Name));
  GlobalLogger().Debug(WideToUtf8(Name));
  // The value is converted to a Variant1C only here, at the driver call; before that, only the
  // name has been logged.
  return GetDriver().SetParameter(Name, toOleVariant(Value)) != 0;
}

bool TDriver30::Open(std::u16string& DeviceID) {
  FLogger.Debug("Open");
  auto& d = GetDriver();
  // DeviceID is an output. It is cleared after the driver is obtained, so it ends empty if the
  // driver does not set it, and it keeps the caller's text if creation fails.
  DeviceID.clear();
  return d.Open(DeviceID) != 0;
}

bool TDriver30::Close(const std::u16string& DeviceID) {
  FLogger.Debug("Close: " + WideToUtf8(DeviceID));
  return GetDriver().Close(DeviceID) != 0;
}

bool TDriver30::DeviceTest(std::u16string& Description, std::u16string& DemoModeIsActivated) {
  auto& d = GetDriver();
  Description.clear();
  // Both outputs are reset, so a test that fills only the description still returns an empty
  // demo-mode text rather than leftover caller data.
  DemoModeIsActivated.clear();
  return d.DeviceTest(Description, DemoModeIsActivated) != 0;
}

bool TDriver30::EquipmentParameters(const std::u16string& EquipmentType, std::u16string& TableParameters) {
  auto& d = GetDriver();
  TableParameters.clear();
  return d.EquipmentParameters(EquipmentType, TableParameters) != 0;
}

bool TDriver30::ConnectEquipment(std::u16string& DeviceID, const std::u16string& EquipmentType,
                                 const std::u16string& ConnectionParameters) {
  auto& d = GetDriver();
  // DeviceID is the output here, while the equipment type and connection parameters are inputs.
  DeviceID.clear();
  return d.ConnectEquipment(DeviceID, EquipmentType, ConnectionParameters) != 0;
}

bool TDriver30::DisconnectEquipment(const std::u16string& DeviceID) {
  return GetDriver().DisconnectEquipment(DeviceID) != 0;
}

bool TDriver30::EquipmentTest(const std::u16string& EquipmentType, const std::u16string& ConnectionParameters,
                              std::u16string& Description, std::u16string& DemoModeIsActivated) {
  auto& d = GetDriver();
  Description.clear();
  DemoModeIsActivated.clear();
  return d.EquipmentTest(EquipmentType, ConnectionParameters, Description, DemoModeIsActivated) != 0;
}

bool TDriver30::EquipmentAutoSetup(std::u16string& EquipmentType, const std::u16string& ConnectionParams1,
                                   std::u16string& ConnectionParams2, bool ShowAutoSetupWindow, int32_t Timeout) {
  auto& d = GetDriver();
  // EquipmentType and ConnectionParams2 are outputs and are reset; ConnectionParams1 is an input.
  // The window flag goes through wordBool and the timeout is passed unchanged.
  EquipmentType.clear();
  ConnectionParams2.clear();
  return d.EquipmentAutoSetup(EquipmentType, ConnectionParams1, ConnectionParams2, wordBool(ShowAutoSetupWindow),
                              Timeout) != 0;
}

bool TDriver30::SetApplicationInformation(const std::u16string& ApplicationSettings) {
  return GetDriver().SetApplicationInformation(ApplicationSettings) != 0;
}

bool TDriver30::GetAdditionalActions(std::u16string& TableActions) {
  auto& d = GetDriver();
  TableActions.clear();
  return d.GetAdditionalActions(TableActions) != 0;
}

bool TDriver30::DoAdditionalAction(const std::u16string& ActionName) {
  FLogger.Debug("DoAdditionalAction " + WideToUtf8(ActionName));
  return GetDriver().DoAdditionalAction(ActionName) != 0;
}

bool TDriver30::GetDataKKT(const std::u16string& DeviceID, std::u16string& TableParametersKKT) {
  FLogger.Debug("GetDataKKT " + WideToUtf8(DeviceID));
  auto& d = GetDriver();
  TableParametersKKT.clear();
  return d.GetDataKKT(DeviceID, TableParametersKKT) != 0;
}

bool TDriver30::OperationFN(const std::u16string& DeviceID, int32_t OperationType,
                            const std::u16string& ParametersFiscal) {
  FLogger.Debug("OperationFN " + WideToUtf8(DeviceID));
  // OperationType reaches the driver as the same integer, with no range check here.
  return GetDriver().OperationFN(DeviceID, OperationType, ParametersFiscal) != 0;
}

bool TDriver30::OpenShift(const std::u16string& DeviceID, const std::u16string& InputParameters,
                          std::u16string& OutputParameters) {
  FLogger.Debug("OpenShift " + WideToUtf8(DeviceID));
  auto& d = GetDriver();
  OutputParameters.clear();
  return d.OpenShift(DeviceID, InputParameters, OutputParameters) != 0;
}

bool TDriver30::CloseShift(const std::u16string& DeviceID, const std::u16string& InputParameters,
                           std::u16string& OutputParameters) {
  FLogger.Debug("CloseShift " + WideToUtf8(DeviceID));
  auto& d = GetDriver();
  OutputParameters.clear();
  return d.CloseShift(DeviceID, InputParameters, OutputParameters) != 0;
}

bool TDriver30::ProcessCheck(const std::u16string& DeviceID, bool Electronically, const std::u16string& CheckPackage,
                             std::u16string& DocumentOutputParameters) {
  FLogger.Debug("ProcessCheck " + WideToUtf8(DeviceID));
  auto& d = GetDriver();
  DocumentOutputParameters.clear();
  // Electronically is converted to the driver's WordBool; CheckPackage is passed through as text,
  // without parsing.
  return d.ProcessCheck(DeviceID, wordBool(Electronically), CheckPackage, DocumentOutputParameters) != 0;
}

bool TDriver30::ProcessCorrectionCheck(const std::u16string& DeviceID, bool Electronically,
                                       const std::u16string& CheckPackage, std::u16string& DocumentOutputParameters) {
  FLogger.Debug("ProcessCorrectionCheck " + WideToUtf8(DeviceID));
  auto& d = GetDriver();
  DocumentOutputParameters.clear();
  return d.ProcessCorrectionCheck(DeviceID, wordBool(Electronically), CheckPackage, DocumentOutputParameters) != 0;
}

bool TDriver30::PrintTextDocument(const std::u16string& DeviceID, const std::u16string& DocumentPackage) {
  FLogger.Debug("PrintTextDocument " + WideToUtf8(DeviceID));
  return GetDriver().PrintTextDocument(DeviceID, DocumentPackage) != 0;
}

bool TDriver30::CashInOutcome(const std::u16string& DeviceID, const std::u16string& InputParameters, double Amount) {
  FLogger.Debug("CashInOutcome " + WideToUtf8(DeviceID));
  // Amount is passed as the same double, without rounding.
  return GetDriver().CashInOutcome(DeviceID, InputParameters, Amount) != 0;
}

bool TDriver30::PrintXReport(const std::u16string& DeviceID, const std::u16string& InputParameters) {
  FLogger.Debug("PrintXReport " + WideToUtf8(DeviceID));
  return GetDriver().PrintXReport(DeviceID, InputParameters) != 0;
}

bool TDriver30::PrintCheckCopy(const std::u16string& DeviceID, const std::u16string& CheckNumber) {
  FLogger.Debug("PrintCheckCopy " + WideToUtf8(DeviceID) + ", " + WideToUtf8(CheckNumber));
  return GetDriver().PrintCheckCopy(DeviceID, CheckNumber) != 0;
}

bool TDriver30::GetCurrentStatus(const std::u16string& DeviceID, const std::u16string& InputParameters,
                                 std::u16string& OutputParameters) {
  FLogger.Debug("GetCurrentStatus " + WideToUtf8(DeviceID));
  auto& d = GetDriver();
  OutputParameters.clear();
  return d.GetCurrentStatus(DeviceID, InputParameters, OutputParameters) != 0;
}

bool TDriver30::ReportCurrentStatusOfSettlements(const std::u16string& DeviceID, const std::u16string& InputParameters,
                                                 std::u16string& OutputParameters) {
  FLogger.Debug("ReportCurrentStatusOfSettlements " + WideToUtf8(DeviceID));
  auto& d = GetDriver();
  OutputParameters.clear();
  return d.ReportCurrentStatusOfSettlements(DeviceID, InputParameters, OutputParameters) != 0;
}

bool TDriver30::OpenCashDrawer(const std::u16string& DeviceID) {
  FLogger.Debug("OpenCashDrawer " + WideToUtf8(DeviceID));
  return GetDriver().OpenCashDrawer(DeviceID) != 0;
}

bool TDriver30::GetLineLength(const std::u16string& DeviceID, int32_t& LineLength) {
  FLogger.Debug("GetLineLength " + WideToUtf8(DeviceID));
  auto& d = GetDriver();
  // LineLength is reset to 0, so a driver that does not write it reports a width of 0.
  LineLength = 0;
  return d.GetLineLength(DeviceID, LineLength) != 0;
}

bool TDriver30::OpenSessionRegistrationKM(const std::u16string& DeviceID) {
  return GetDriver().OpenSessionRegistrationKM(DeviceID) != 0;
}

bool TDriver30::CloseSessionRegistrationKM(const std::u16string& DeviceID) {
  return GetDriver().CloseSessionRegistrationKM(DeviceID) != 0;
}

bool TDriver30::RequestKM(const std::u16string& DeviceID, const std::u16string& RequestKM,
                          std::u16string& RequestKMResult) {
  auto& d = GetDriver();
  RequestKMResult.clear();
  return d.RequestKM(DeviceID, RequestKM, RequestKMResult) != 0;
}

bool TDriver30::GetProcessingKMResult(const std::u16string& DeviceID, std::u16string& ProcessingKMResult,
                                      int32_t& RequestStatus) {
  auto& d = GetDriver();
  ProcessingKMResult.clear();
  // Both outputs are reset: empty text and status 0.
  RequestStatus = 0;
  return d.GetProcessingKMResult(DeviceID, ProcessingKMResult, RequestStatus) != 0;
}

bool TDriver30::ConfirmKM(const std::u16string& DeviceID, const std::u16string& RequestGUID, int32_t ConfirmationType) {
  return GetDriver().ConfirmKM(DeviceID, RequestGUID, ConfirmationType) != 0;
}

bool TDriver30::GetLocalizationPattern(std::u16string& LocalizationPattern) {
  GlobalLogger().Debug("GetLocalizationPattern: " + WideToUtf8(LocalizationPattern));
  auto& d = GetDriver();
  LocalizationPattern.clear();
  return d.GetLocalizationPattern(LocalizationPattern) != 0;
}

bool TDriver30::SetLocalization(const std::u16string& LanguageCode, const std::u16string& LocalizationPattern) {
  FLogger.Debug("SetLocalization: " + WideToUtf8(LanguageCode) + ", " + WideToUtf8(LocalizationPattern));
  return GetDriver().SetLocalization(LanguageCode, LocalizationPattern) != 0;
}

bool TDriver30::GetDescription(std::u16string& DriverDescription) {
  // The family record supplies the names, the download address and the format version used below.
  const TAddinFamily& family = AddinFamily();
  // A driver that cannot be created means the main driver is not installed.
  const bool installed = TryGetDriver() != nullptr;
  // Set only when the driver exists, because Set_vn_FormatVersion goes through Driver() and would
  // throw otherwise.
  if (installed) Set_vn_FormatVersion(family.DriverDescriptionVersion);

  pugi::xml_document doc;
  // The declaration node makes the saved text begin with the XML version and encoding line.
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("DriverDescription");
  root.append_attribute("Name") = family.DescriptionName;
  root.append_attribute("Description") = family.DescriptionName;
  root.append_attribute("EquipmentType") = "KKT";
  root.append_attribute("IntegrationComponent") = "true";
  // With no driver, the document still comes out, with MainDriverInstalled="false" and
  // DriverVersion left at "1.0".
  root.append_attribute("MainDriverInstalled") = installed ? "true" : "false";
  // "1.0" is the version reported when the main driver is not installed.
  std::string driverVersion = "1.0";
  if (installed) {
    zentor::TZentor temporary;  // freed on every path
    driverVersion = temporary.DriverVersion();
  }
  root.append_attribute("DriverVersion") = driverVersion.c_str();
  root.append_attribute("IntegrationComponentVersion") = GetModuleVersion().c_str();
  root.append_attribute("DownloadURL") = family.DownloadURL;
  std::string logPath;
  bool logOn = false;
  {
    // A second temporary object is made whether or not the driver is installed, to read the log
    // file path and the logging flag.
    zentor::TZentor temporary;
    logPath = temporary.ComLogFile();
    logOn = temporary.LogOn();
  }
  root.append_attribute("LogPath") = logPath.c_str();
  root.append_attribute("LogIsEnabled") = logOn ? "true" : "false";

  std::ostringstream text;
  // Saved with two-space indentation as UTF-8, then converted to UTF-16 for the platform's string
  // type.
  doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  DriverDescription = Utf8ToWide(text.str());
  return true;
}
