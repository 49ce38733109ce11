#pragma once
// TExtention30: the fiscal-register component that the add-in offers the 1C platform,
// its 37 equipment-driver methods in one table (English name, Russian name, parameter
// count, handler). Each handler checks the count, reads its inputs, calls the same-named
// operation of the facade and writes the answer and the out-values.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "Driver30.h"
#include "untLogger.h"
#include "v8napi.h"

class TExtention30 : public TV8UserObject {
 public:
  using Handler = bool (TExtention30::*)(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount,
                                         TV8AddInDefBase* v8);
  struct TMethodRow {
    const char* Name;         // English
    const char16_t* NameLoc;  // Russian
    int32_t ParamCount;
    Handler Execute;
  };

  TExtention30();
  ~TExtention30() override;

  // The method table, in registry order.
  static std::span<const TMethodRow> Methods();
  // Registers the class under the build's name with every method as a function.
  static void Register(TClassRegList& registry);

#define QX_HANDLER(name) bool name(PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase* v8);
  QX_HANDLER(GetInterfaceRevision)
  QX_HANDLER(GetDescription)
  QX_HANDLER(GetLastError)
  QX_HANDLER(GetParameters)
  QX_HANDLER(SetParameter)
  QX_HANDLER(Open)
  QX_HANDLER(Close)
  QX_HANDLER(DeviceTest)
  QX_HANDLER(GetAdditionalActions)
  QX_HANDLER(DoAdditionalAction)
  QX_HANDLER(GetLocalizationPattern)
  QX_HANDLER(SetLocalization)
  QX_HANDLER(EquipmentParameters)
  QX_HANDLER(ConnectEquipment)
  QX_HANDLER(DisconnectEquipment)
  QX_HANDLER(EquipmentTest)
  QX_HANDLER(EquipmentAutoSetup)
  QX_HANDLER(SetApplicationInformation)
  QX_HANDLER(GetDataKKT)
  QX_HANDLER(OperationFN)
  QX_HANDLER(OpenShift)
  QX_HANDLER(CloseShift)
  QX_HANDLER(ProcessCheck)
  QX_HANDLER(ProcessCorrectionCheck)
  QX_HANDLER(PrintTextDocument)
  QX_HANDLER(CashInOutcome)
  QX_HANDLER(PrintXReport)
  QX_HANDLER(PrintCheckCopy)
  QX_HANDLER(GetCurrentStatus)
  QX_HANDLER(ReportCurrentStatusOfSettlements)
  QX_HANDLER(OpenCashDrawer)
  QX_HANDLER(GetLineLength)
  QX_HANDLER(OpenSessionRegistrationKM)
  QX_HANDLER(CloseSessionRegistrationKM)
  QX_HANDLER(RequestKM)
  QX_HANDLER(GetProcessingKMResult)
  QX_HANDLER(ConfirmKM)
#undef QX_HANDLER

 private:
  enum class LogAt { Before, Inside };

  // Raises "Incorrect Params count: <passed>; Must be: <required>" for too few.
  static void CheckParamCount(int32_t passed, int32_t required);
  void HandleError(const std::exception& e);
  void LogParamCount(int32_t ParamCount);
  // The common course of a handler: the count line, then the guarded part (prelude,
  // count check, body); a program error there is logged and answered False.
  bool Course(int32_t ParamCount, const std::function<void()>& body, LogAt at = LogAt::Before,
              const std::function<void()>& prelude = {});
  // Handlers of the form (device id, input, out text in P2) answering a Boolean.
  using TInOutCall = bool (TDriver30::*)(const std::u16string&, const std::u16string&, std::u16string&);
  bool InOutCourse(TInOutCall op, PV8Variant RetValue, PV8ParamArray Params, int32_t ParamCount);
  // An out-text that cannot be copied into the platform's memory is an error, not a
  // silently empty answer.
  void PutText(V8Variant& v, const std::u16string& text);

  TLogger FLogger;
  std::unique_ptr<TDriver30> FDriver;
  const TMethodRow* FMethod = nullptr;  // the row of the call in progress
};
