#pragma once
// TDriver30: the facade between the component and the driver's 1C-oriented object. It
// creates that object on first use and forwards each equipment-driver method to it,
// passing the interface's XML documents through as texts; it builds the one document
// the add-in produces itself, the driver description.

#include <cstdint>
#include <memory>
#include <string>

#include "Zentor1C.h"
#include "untLogger.h"
#include "v8napi.h"

class TDriver30 {
 public:
  TDriver30();
  ~TDriver30();
  TDriver30(const TDriver30&) = delete;
  TDriver30& operator=(const TDriver30&) = delete;

  // The driver object, created on first use. A creation that fails with a program
  // error raises "Объект драйвера не установлен"; the next call tries again.
  zentor::TZentor1C30& GetDriver();
  zentor::TZentor1C30& Driver() { return GetDriver(); }
  // The driver object, or null when it cannot be created (no error raised).
  zentor::TZentor1C30* TryGetDriver();

  int Get_vn_FormatVersion();
  void Set_vn_FormatVersion(int Value);

  int GetInterfaceRevision();
  int GetLastError(std::u16string& ErrorDescription);
  bool GetParameters(std::u16string& TableParameters);
  bool SetParameter(const std::u16string& Name, const TV8Value& Value);
  bool Open(std::u16string& DeviceID);
  bool Close(const std::u16string& DeviceID);
  bool DeviceTest(std::u16string& Description, std::u16string& DemoModeIsActivated);
  bool EquipmentParameters(const std::u16string& EquipmentType, std::u16string& TableParameters);
  bool ConnectEquipment(std::u16string& DeviceID, const std::u16string& EquipmentType,
                        const std::u16string& ConnectionParameters);
  bool DisconnectEquipment(const std::u16string& DeviceID);
  bool EquipmentTest(const std::u16string& EquipmentType, const std::u16string& ConnectionParameters,
                     std::u16string& Description, std::u16string& DemoModeIsActivated);
  bool EquipmentAutoSetup(std::u16string& EquipmentType, const std::u16string& ConnectionParams1,
                          std::u16string& ConnectionParams2, bool ShowAutoSetupWindow, int32_t Timeout);
  bool SetApplicationInformation(const std::u16string& ApplicationSettings);
  bool GetAdditionalActions(std::u16string& TableActions);
  bool DoAdditionalAction(const std::u16string& ActionName);
  bool GetDataKKT(const std::u16string& DeviceID, std::u16string& TableParametersKKT);
  bool OperationFN(const std::u16string& DeviceID, int32_t OperationType, const std::u16string& ParametersFiscal);
  bool OpenShift(const std::u16string& DeviceID, const std::u16string& InputParameters,
                 std::u16string& OutputParameters);
  bool CloseShift(const std::u16string& DeviceID, const std::u16string& InputParameters,
                  std::u16string& OutputParameters);
  bool ProcessCheck(const std::u16string& DeviceID, bool Electronically, const std::u16string& CheckPackage,
                    std::u16string& DocumentOutputParameters);
  bool ProcessCorrectionCheck(const std::u16string& DeviceID, bool Electronically, const std::u16string& CheckPackage,
                              std::u16string& DocumentOutputParameters);
  bool PrintTextDocument(const std::u16string& DeviceID, const std::u16string& DocumentPackage);
  bool CashInOutcome(const std::u16string& DeviceID, const std::u16string& InputParameters, double Amount);
  bool PrintXReport(const std::u16string& DeviceID, const std::u16string& InputParameters);
  bool PrintCheckCopy(const std::u16string& DeviceID, const std::u16string& CheckNumber);
  bool GetCurrentStatus(const std::u16string& DeviceID, const std::u16string& InputParameters,
                        std::u16string& OutputParameters);
  bool ReportCurrentStatusOfSettlements(const std::u16string& DeviceID, const std::u16string& InputParameters,
                                        std::u16string& OutputParameters);
  bool OpenCashDrawer(const std::u16string& DeviceID);
  bool GetLineLength(const std::u16string& DeviceID, int32_t& LineLength);
  bool OpenSessionRegistrationKM(const std::u16string& DeviceID);
  bool CloseSessionRegistrationKM(const std::u16string& DeviceID);
  bool RequestKM(const std::u16string& DeviceID, const std::u16string& RequestKM, std::u16string& RequestKMResult);
  bool GetProcessingKMResult(const std::u16string& DeviceID, std::u16string& ProcessingKMResult,
                             int32_t& RequestStatus);
  bool ConfirmKM(const std::u16string& DeviceID, const std::u16string& RequestGUID, int32_t ConfirmationType);
  bool GetLocalizationPattern(std::u16string& LocalizationPattern);
  bool SetLocalization(const std::u16string& LanguageCode, const std::u16string& LocalizationPattern);
  // Always True; the document says whether the main driver is installed.
  bool GetDescription(std::u16string& DriverDescription);

 private:
  std::unique_ptr<zentor::TZentor1C30> FDriver;
  TLogger FLogger;
};
