#pragma once
// The bridge to the 1C:Enterprise Native API: the platform's variant record, views of
// the platform's memory manager and connection, the component record with its three
// tables of operations, the class registry and the value readers and writers.
//
// The tables are explicit structures of function pointers whose first argument is the
// object, in the platform's slot order; C++ virtual classes would put destructor slots
// of their own into them. Texts are UTF-16 (char16_t), integers fixed-width.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Table operations use the platform's member-call convention: thiscall for 32-bit
// Windows hosts, the ordinary C convention elsewhere.
#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
#if defined(_MSC_VER)
#define V8_CALL __thiscall
#else
#define V8_CALL __attribute__((thiscall))
#endif
#else
#define V8_CALL
#endif

#if defined(_WIN32)
#define V8_EXPORT extern "C" __declspec(dllexport)
#else
#define V8_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// ---- The platform's variant ----

enum TV8Type : uint32_t {
  vtEmpty = 0,
  vtNull = 1,
  vtI2 = 2,
  vtI4 = 3,
  vtR4 = 4,
  vtR8 = 5,
  vtDate = 6,
  vtPStr = 8,
  vtInterface = 9,
  vtError = 10,
  vtBool = 11,
  vtI1 = 13,
  vtUI1 = 14,
  vtUI2 = 15,
  vtUI4 = 16,
  vtPWStr = 22,
  vtBlob = 23,
};

struct TV8GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};

struct TV8tm {
  int32_t tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst;
};

struct TV8InterfaceVarRec {
  void* pInterfaceVal;
  TV8GUID InterfaceID;
};

struct TV8StringVarRec {
  char* pstrVal;
  uint32_t strLen;  // bytes
};

struct TV8WideStringVarRec {
  char16_t* pwstrVal;
  uint32_t wstrLen;  // characters
};

union TVarEnum {
  int8_t i8Val;
  int16_t shortVal;
  int32_t lVal;
  int32_t intVal;
  uint32_t uintVal;
  uint32_t ulVal;
  int64_t llVal;
  uint64_t ullVal;
  uint8_t ui8Val;
  uint16_t ushortVal;
  int32_t errCode;
  int32_t hRes;
  float fltVal;
  double dblVal;
  bool bVal;
  char chVal;
  char16_t wchVal;
  double date;
  TV8GUID IDVal;
  void* pvarVal;
  TV8tm tmVal;
  TV8InterfaceVarRec vtRecInterface;
  TV8StringVarRec vtRecString;
  TV8WideStringVarRec vtRecWideString;
  uint8_t raw[40];
};

struct V8Variant {
  TVarEnum VarEnum;     // bytes 0-39
  uint32_t cbElements;  // bytes 40-43
  uint32_t vt;          // bytes 44-47; readers use the low 12 bits
};
using PV8Variant = V8Variant*;
// The platform's parameter array: variants one after another.
using PV8ParamArray = V8Variant*;

static_assert(sizeof(TVarEnum) == 40);
static_assert(sizeof(V8Variant) == 48);
static_assert(offsetof(V8Variant, cbElements) == 40);
static_assert(offsetof(V8Variant, vt) == 44);
static_assert(sizeof(TV8tm) == 36);
static_assert(offsetof(TV8StringVarRec, strLen) == sizeof(void*));
static_assert(offsetof(TV8WideStringVarRec, wstrLen) == sizeof(void*));
static_assert(offsetof(TV8InterfaceVarRec, InterfaceID) == sizeof(void*));

// ---- Views of the platform's objects ----

struct TV8MemoryManager;
struct TV8MemoryManagerTable {
  void(V8_CALL* Destroy1)(TV8MemoryManager* self);
  bool(V8_CALL* AllocMemory)(TV8MemoryManager* self, void** pMemory, uint32_t ulCountByte);
  void(V8_CALL* FreeMemory)(TV8MemoryManager* self, void** pMemory);
};
struct TV8MemoryManager {
  const TV8MemoryManagerTable* vtbl;
};

struct TV8AddInDefBase;
struct TV8AddInDefBaseTable {
  void(V8_CALL* Destroy1)(TV8AddInDefBase* self);
  bool(V8_CALL* AddError)(TV8AddInDefBase* self, uint16_t wcode, const char16_t* source, const char16_t* descr,
                          int32_t scode);
  // Read, Write, RegisterProfileAs, SetEventBufferDepth, GetEventBufferDepth,
  // ExternalEvent, CleanEventBuffer, SetStatusLine, ResetStatusLine, GetPlatformInfo,
  // Alert: the bridge calls none of them.
  void* Unused[11];
};
struct TV8AddInDefBase {
  const TV8AddInDefBaseTable* vtbl;
};
static_assert(sizeof(TV8AddInDefBaseTable) == 13 * sizeof(void*));

// ---- The component record and its tables ----

// Every operation receives the address of the record slot that holds its table's address.
struct TV8InitDoneTable {
  void* Destroy;  // stays null
  bool(V8_CALL* Init)(void* self, TV8AddInDefBase* connection);
  bool(V8_CALL* setMemManager)(void* self, TV8MemoryManager* manager);
  int32_t(V8_CALL* GetInfo)(void* self);
  void(V8_CALL* Done)(void* self);
};

struct TV8LanguageExtenderTable {
  void* Destroy;  // stays null
  bool(V8_CALL* RegisterExtensionAs)(void* self, char16_t** name);
  int32_t(V8_CALL* GetNProps)(void* self);
  int32_t(V8_CALL* FindProp)(void* self, const char16_t* name);
  const char16_t*(V8_CALL* GetPropName)(void* self, int32_t num, int32_t alias);
  bool(V8_CALL* GetPropVal)(void* self, int32_t num, V8Variant* value);
  bool(V8_CALL* SetPropVal)(void* self, int32_t num, V8Variant* value);
  bool(V8_CALL* IsPropReadable)(void* self, int32_t num);
  bool(V8_CALL* IsPropWritable)(void* self, int32_t num);
  int32_t(V8_CALL* GetNMethods)(void* self);
  int32_t(V8_CALL* FindMethod)(void* self, const char16_t* name);
  const char16_t*(V8_CALL* GetMethodName)(void* self, int32_t num, int32_t alias);
  int32_t(V8_CALL* GetNParams)(void* self, int32_t num);
  bool(V8_CALL* GetParamDefValue)(void* self, int32_t num, int32_t param, V8Variant* value);
  bool(V8_CALL* HasRetVal)(void* self, int32_t num);
  bool(V8_CALL* CallAsProc)(void* self, int32_t num, V8Variant* params, int32_t count);
  bool(V8_CALL* CallAsFunc)(void* self, int32_t num, V8Variant* retValue, V8Variant* params, int32_t count);
};

struct TV8LocaleTable {
  void* Destroy;  // stays null
  void(V8_CALL* SetLocale)(void* self, const char16_t* locale);
};

static_assert(sizeof(TV8InitDoneTable) == 5 * sizeof(void*));
static_assert(sizeof(TV8LanguageExtenderTable) == 17 * sizeof(void*));
static_assert(sizeof(TV8LocaleTable) == 2 * sizeof(void*));

class TV8UserObject;

// What the platform receives as the component: the binary layout of an object that
// derives from the three component interfaces. An operation called through slot k finds
// the component object in slot k + 4.
struct TV8ComponentRecord {
  const TV8InitDoneTable* InitDone;
  const TV8LanguageExtenderTable* LanguageExtender;
  const TV8LocaleTable* Locale;
  void* Reserved;
  TV8UserObject* Object[3];
};
static_assert(sizeof(TV8ComponentRecord) == 7 * sizeof(void*));
static_assert(offsetof(TV8ComponentRecord, Object) == 4 * sizeof(void*));

// ---- Values of the program ----

// V8ToVariant's result: a text (also the empty value), an integer, a double or a Boolean.
using TV8Value = std::variant<std::u16string, int32_t, double, bool>;

// ---- Component objects and the class registry ----

using TV8CallAsFunc = std::function<bool(TV8UserObject& self, PV8Variant RetValue, PV8ParamArray Params,
                                         int32_t ParamCount, TV8AddInDefBase* v8)>;
using TV8CallAsProc =
    std::function<bool(TV8UserObject& self, PV8ParamArray Params, int32_t ParamCount, TV8AddInDefBase* v8)>;
using TV8PropertyGetSet = std::function<bool(TV8UserObject& self, PV8Variant propValue, bool Get, TV8AddInDefBase* v8)>;

struct TDefParamValue {
  int32_t Num;  // parameter index from 0
  V8Variant Value;
};

class TDefParamList {
 public:
  int32_t ValueCount() const { return static_cast<int32_t>(Values.size()); }
  // ParamNum counts from 1. Texts are referenced, not copied.
  void AddInt(int32_t V, int32_t ParamNum);
  void AddDouble(double V, int32_t ParamNum);
  void AddBool(bool V, int32_t ParamNum);
  void AddDate(double V, int32_t ParamNum);
  void AddWString(const char16_t* V, int32_t ParamNum);
  void AddAString(const char* V, int32_t ParamNum);
  // The default of a parameter (from 0): the last one registered wins; null if none.
  const TDefParamValue* Find(int32_t Num) const;

  std::vector<TDefParamValue> Values;
  TDefParamValue* TempParam = nullptr;

 private:
  V8Variant& AddParam(int32_t ParamNum);
};

struct TMethReg {
  std::u16string MethName;
  std::u16string MethNameLoc;
  bool IsFunction = false;
  int32_t ParamCount = 0;
  TDefParamList DefParams;
  TV8CallAsFunc ExecuteFunc;  // set for functions
  TV8CallAsProc ExecuteProc;  // set for procedures
};

struct TPropReg {
  std::u16string PropName;
  std::u16string PropNameLoc;
  bool IsReadable = false;
  bool IsWritable = false;
  TV8PropertyGetSet PropGetSet;
};

// The class's virtual constructor.
using TV8UserClass = std::function<std::unique_ptr<TV8UserObject>()>;

class TClassReg {
 public:
  TV8UserClass UserClass;
  std::u16string RegisterExtensionAs;
  std::u16string NatApiClassName;
  int32_t PropCount() const { return static_cast<int32_t>(PropList.size()); }
  int32_t MethCount() const { return static_cast<int32_t>(MethList.size()); }
  std::vector<std::unique_ptr<TPropReg>> PropList;
  std::vector<std::unique_ptr<TMethReg>> MethList;

  TMethReg& AddFunc(std::u16string MethName, std::u16string MethNameLoc, TV8CallAsFunc ExecuteProc, int32_t ParamCount);
  TMethReg& AddProc(std::u16string MethName, std::u16string MethNameLoc, TV8CallAsProc ExecuteProc, int32_t ParamCount);
  TPropReg& AddProp(std::u16string PropName, std::u16string PropNameLoc, bool IsReadable, bool IsWritable,
                    TV8PropertyGetSet PropGetSet);

  // Numbers from 0 in the order of adding; -1 when no name matches. The Russian name
  // is tested first; comparisons are exact and case-sensitive.
  int32_t FindMethod(std::u16string_view name) const;
  int32_t FindProp(std::u16string_view name) const;
  // Null for a number out of range.
  const TMethReg* Method(int32_t num) const;
  const TPropReg* Prop(int32_t num) const;

 private:
  TMethReg& AddMethod(std::u16string MethName, std::u16string MethNameLoc, bool IsFunction, int32_t ParamCount);
};

class TClassRegList {
 public:
  int32_t ClassCount() const { return static_cast<int32_t>(ClassList.size()); }
  TClassReg& RegisterClass(TV8UserClass UserClass, std::u16string RegisterExtensionAs, std::u16string NatApiClassName);
  // Every NatApiClassName, joined by "|".
  const std::u16string& Names() const { return FNames; }
  std::vector<std::unique_ptr<TClassReg>> ClassList;

 private:
  std::u16string FNames;
};

// The process's class registry, created on first use and freed when the library unloads.
TClassRegList& ClassRegistry();

// The base of every component object.
class TV8UserObject {
 public:
  TV8UserObject() = default;
  virtual ~TV8UserObject() = default;
  TV8UserObject(const TV8UserObject&) = delete;
  TV8UserObject& operator=(const TV8UserObject&) = delete;

  virtual bool Init() { return true; }
  virtual int32_t GetInfo() { return 2000; }
  virtual void SetLocale() {}
  virtual void Done() {}
  virtual bool SetMemManager() { return true; }

  TClassReg* ClassReg = nullptr;
  TV8MemoryManager* V8MM = nullptr;
  TV8AddInDefBase* V8 = nullptr;
  std::u16string locale;

  // Writers: each first clears the variant. Texts and blobs are copied into the
  // platform's memory; a failed allocation answers False and leaves the type code set
  // with a null buffer.
  bool V8SetEmpty(V8Variant& v);
  bool V8SetNULL(V8Variant& v);
  bool V8SetInt(V8Variant& v, int32_t value);
  bool V8SetUInt(V8Variant& v, uint32_t value);
  bool V8SetInt64(V8Variant& v, int64_t value);
  bool V8SetUInt64(V8Variant& v, uint64_t value);
  bool V8SetDouble(V8Variant& v, double value);
  bool V8SetDate(V8Variant& v, double value);
  bool V8SetBool(V8Variant& v, bool value);
  bool V8SetWString(V8Variant& v, std::u16string_view value);
  bool V8SetPWideChar(V8Variant& v, const char16_t* value);  // null: True, variant untouched
  bool V8SetString(V8Variant& v, const std::string& value);
  bool V8SetPChar(V8Variant& v, const char* value);                 // null: True, variant untouched
  bool V8SetBlob(V8Variant& v, const void* data, uint32_t length);  // null: True, untouched
  // Releases the variant's buffer or interface and zeroes all 48 bytes.
  void V8ClearVar(V8Variant& v);

  // AddError on the stored connection with code 1006, source "Внешняя компонента" and
  // E_FAIL; skipped before Init has given a connection.
  void ReportError(std::u16string_view description);
};

// ---- Readers (never raise; the type is the low 12 bits of vt) ----

bool V8GetBool(const V8Variant& v);
int32_t V8GetInt(const V8Variant& v);
double V8GetDouble(const V8Variant& v);
// Type 22 only: the text up to its terminator, bounded by its stored length; a null
// buffer reads as empty.
std::u16string V8GetWString(const V8Variant& v);
TV8Value V8ToVariant(const V8Variant& v);

// Copies a text into the platform's memory; False (and null) without a manager or when
// the allocation fails.
bool V8CopyWString(TV8MemoryManager* manager, std::u16string_view text, char16_t** copy);

// ---- Text conversions (invalid sequences become U+FFFD) ----

std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);

// The log file that GetMethodName switches on: the environment variable
// LODRIX_LOG_FILE, else "e:\lll.txt" on Windows and here lll.txt in the per-user state folder
// ($XDG_STATE_HOME, else ~/.local/state, then "Lodrix1CNative"); empty when neither is known.
std::string AddinLogFileName();

// ---- Exports ----

V8_EXPORT const char16_t* GetClassNames();
V8_EXPORT int32_t GetClassObject(const char16_t* name, void** object);
V8_EXPORT int32_t DestroyObject(void** object);
