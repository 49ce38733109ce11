#pragma once
// TZentor1C30: the driver's 1C-oriented object, the equipment-driver interface of the
// 1C platform. Texts are UTF-16 as the interface carries them, so Cyrillic and non-BMP
// characters pass through untouched. Every object talks to the one process-wide
// World1C, which journals each call with its arguments, answers from scripts and hands
// out scripted out-values, so the add-in and its tests see the same driver.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Zentor.h"

namespace zentor {

// The driver's 16-bit Boolean: all bits set for True.
using WordBool = int16_t;
inline constexpr WordBool kWordTrue = -1;
inline constexpr WordBool kWordFalse = 0;

// The value SetParameter receives, as an OLE variant would carry it.
using Variant1C = std::variant<std::monostate, bool, int32_t, double, std::u16string>;

// A failed dispatch call into the driver: the program's own error class.
class DispatchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A fault from outside the program's error classes (not a std::exception), as a
// foreign run-time would raise it.
struct ForeignFault {
  int code = 0;
};

enum class Fault { None, Dispatch, Foreign };

// One scripted answer of a method.
struct Answer1C {
  // Boolean methods answer it as their WordBool (0 False, anything else True);
  // GetInterfaceRevision and GetLastError answer it as their number.
  int result = kWordTrue;
  std::map<std::string, std::u16string, std::less<>> texts;  // out texts by argument name
  std::map<std::string, int, std::less<>> ints;              // out integers by argument name
  // What GetLastError reports after this answer when it is False.
  int errorCode = 0;
  std::u16string errorDescription;
  Fault fault = Fault::None;  // raise instead of answering
  std::string faultMessage;   // UTF-8
};

struct Call1C {
  enum Kind { Call, Write, Read };
  Kind kind = Call;
  int object = 0;
  std::string method;  // method or property name
  // Arguments in the interface's order; an out-argument shows the value it arrived
  // with. Booleans as the WordBool's decimal value, numbers in decimal.
  std::vector<std::u16string> args;
  std::string valueKind;  // SetParameter: "empty", "bool", "int", "double" or "text"
};

class World1C {
 public:
  static World1C& instance();

  // Installed, nothing scripted, empty journal, no error, format version 0. Only tests
  // reset; from then on the journal keeps every call, where a running add-in keeps
  // just the most recent ones.
  void reset();
  static constexpr size_t kRecentCalls = 2000;

  // False: creating an object fails as for an unregistered class (CreateError).
  void setInstalled(bool installed);
  // Foreign: creating an object raises a ForeignFault; Dispatch: a CreateError.
  void setCreationFault(Fault fault);

  // The next call of the method gets this answer (queued in order).
  void script(const std::string& method, Answer1C answer);
  // Every call gets this answer until reset().
  void stick(const std::string& method, Answer1C answer);

  std::vector<Call1C> journal() const;
  std::vector<std::string> calls() const;  // method names of the calls, in order
  void clearJournal();
  int creations() const;    // objects created since reset()
  int liveObjects() const;  // objects not yet freed
  int formatVersion() const;

  // Used by TZentor1C30.
  int create();
  void destroy();
  Answer1C answer(int object, const std::string& method, std::vector<std::u16string> args, std::string valueKind = {});
  void writeFormatVersion(int object, int value);
  int readFormatVersion(int object);
  int lastErrorCode() const;
  std::u16string lastErrorDescription() const;

 private:
  World1C() = default;
  mutable std::mutex m_;
  bool installed_ = true;
  Fault creationFault_ = Fault::None;
  std::map<std::string, std::deque<Answer1C>, std::less<>> scripted_;
  std::map<std::string, Answer1C, std::less<>> sticky_;
  void record(Call1C call);
  std::deque<Call1C> journal_;
  bool wholeJournal_ = false;
  int creations_ = 0;
  int live_ = 0;
  int nextId_ = 1;
  int formatVersion_ = 0;
  int lastErrorCode_ = 0;
  std::u16string lastErrorDescription_ = u"Ошибок нет";
};

class TZentor1C30 {
 public:
  TZentor1C30();  // CreateError when the driver is not installed
  ~TZentor1C30();
  TZentor1C30(const TZentor1C30&) = delete;
  TZentor1C30& operator=(const TZentor1C30&) = delete;

  int objectId() const { return id_; }

  int vn_FormatVersion();
  void set_vn_FormatVersion(int value);

  int GetInterfaceRevision();
  int GetLastError(std::u16string& ErrorDescription);
  WordBool GetParameters(std::u16string& TableParameters);
  WordBool SetParameter(const std::u16string& Name, const Variant1C& Value);
  WordBool Open(std::u16string& DeviceID);
  WordBool Close(const std::u16string& DeviceID);
  WordBool DeviceTest(std::u16string& Description, std::u16string& DemoModeIsActivated);
  WordBool GetAdditionalActions(std::u16string& TableActions);
  WordBool DoAdditionalAction(const std::u16string& ActionName);
  WordBool GetLocalizationPattern(std::u16string& LocalizationPattern);
  WordBool SetLocalization(const std::u16string& LanguageCode, const std::u16string& LocalizationPattern);
  WordBool EquipmentParameters(const std::u16string& EquipmentType, std::u16string& TableParameters);
  WordBool ConnectEquipment(std::u16string& DeviceID, const std::u16string& EquipmentType,
                            const std::u16string& ConnectionParameters);
  WordBool DisconnectEquipment(const std::u16string& DeviceID);
  WordBool EquipmentTest(const std::u16string& EquipmentType, const std::u16string& ConnectionParameters,
                         std::u16string& Description, std::u16string& DemoModeIsActivated);
  WordBool EquipmentAutoSetup(std::u16string& EquipmentType, const std::u16string& ConnectionParams1,
                              std::u16string& ConnectionParams2, WordBool ShowAutoSetupWindow, int32_t Timeout);
  WordBool SetApplicationInformation(const std::u16string& ApplicationSettings);
  WordBool GetDataKKT(const std::u16string& DeviceID, std::u16string& TableParametersKKT);
  WordBool OperationFN(const std::u16string& DeviceID, int32_t OperationType, const std::u16string& ParametersFiscal);
  WordBool OpenShift(const std::u16string& DeviceID, const std::u16string& InputParameters,
                     std::u16string& OutputParameters);
  WordBool CloseShift(const std::u16string& DeviceID, const std::u16string& InputParameters,
                      std::u16string& OutputParameters);
  WordBool ProcessCheck(const std::u16string& DeviceID, WordBool Electronically, const std::u16string& CheckPackage,
                        std::u16string& DocumentOutputParameters);
  WordBool ProcessCorrectionCheck(const std::u16string& DeviceID, WordBool Electronically,
                                  const std::u16string& CheckPackage, std::u16string& DocumentOutputParameters);
  WordBool PrintTextDocument(const std::u16string& DeviceID, const std::u16string& DocumentPackage);
  WordBool CashInOutcome(const std::u16string& DeviceID, const std::u16string& InputParameters, double Amount);
  WordBool PrintXReport(const std::u16string& DeviceID, const std::u16string& InputParameters);
  WordBool PrintCheckCopy(const std::u16string& DeviceID, const std::u16string& CheckNumber);
  WordBool GetCurrentStatus(const std::u16string& DeviceID, const std::u16string& InputParameters,
                            std::u16string& OutputParameters);
  WordBool ReportCurrentStatusOfSettlements(const std::u16string& DeviceID, const std::u16string& InputParameters,
                                            std::u16string& OutputParameters);
  WordBool OpenCashDrawer(const std::u16string& DeviceID);
  WordBool GetLineLength(const std::u16string& DeviceID, int32_t& LineLength);
  WordBool OpenSessionRegistrationKM(const std::u16string& DeviceID);
  WordBool CloseSessionRegistrationKM(const std::u16string& DeviceID);
  WordBool RequestKM(const std::u16string& DeviceID, const std::u16string& RequestKM, std::u16string& RequestKMResult);
  WordBool GetProcessingKMResult(const std::u16string& DeviceID, std::u16string& ProcessingKMResult,
                                 int32_t& RequestStatus);
  WordBool ConfirmKM(const std::u16string& DeviceID, const std::u16string& RequestGUID, int32_t ConfirmationType);

 private:
  int id_ = 0;
};

}  // namespace zentor
