/*
 * Connects the 1C Native API to C++ component classes. At load, classes and their methods go into
 * the process-wide registry. GetClassNames lists them joined by '|', and GetClassObject builds a
 * record holding the shared operation tables and a new object tied to its class entry. The
 * platform then drives the object through those tables. Every operation finds the object through
 * objectOf and runs inside guarded, so an exception becomes an AddError report and a fallback
 * answer. Texts and blobs handed back are allocated through the memory manager stored by
 * opSetMemManager, and DestroyObject frees the object and its record.
 */
#include "v8napi.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "LogFile.h"
#include "SysUtils.h"
#include "Utf8.h"

// ---- Text conversions ----

std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out;
  // One UTF-16 unit per input byte is always enough: a four-byte sequence yields two units, and
  // every shorter or broken sequence yields at most one.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    // It starts as U+FFFD with length 1, so a stray continuation byte, or a lead byte from 0xF8 up
    // that sets no need, becomes a single replacement character.
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else {
      size_t need = 0;
      char32_t min = 0;
      if ((c & 0xE0) == 0xC0) {
        need = 1;
        cp = c & 0x1F;
        min = 0x80;
      } else if ((c & 0xF0) == 0xE0) {
        need = 2;
        cp = c & 0x0F;
        min = 0x800;
      } else if ((c & 0xF8) == 0xF0) {
        need = 3;
        cp = c & 0x07;
        min = 0x10000;
      }
      size_t k = 0;
      // Takes at most need continuation bytes and stops early at the end of the input or at a byte
      // outside 10xxxxxx; k counts the bytes taken.
      while (need && k < need && i + 1 + k < n && (s[i + 1 + k] & 0xC0) == 0x80) {
        cp = (cp << 6) | (s[i + 1 + k] & 0x3F);
        ++k;
      }
      // Only a complete sequence in its shortest form, within Unicode and outside the surrogate
      // range, is accepted; for example C0 80 decodes to 0, which is below min 0x80, and is
      // refused.
      if (need && k == need && cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
        len = 1 + need;
      } else {
        // For E2 82 followed by 'A', k is 1, so two bytes become one U+FFFD and 'A' is decoded on
        // the next pass.
        cp = 0xFFFD;
        len = 1 + k;  // skip the broken sequence as one character
      }
    }
    // Code points above the BMP become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which
    // gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string WideToUtf8(std::u16string_view text) { return utf16ToUtf8(text); }

std::string AddinLogFileName() {
  // A non-empty LODRIX_LOG_FILE always wins over the built-in location.
  if (const char* e = std::getenv("LODRIX_LOG_FILE"); e && *e) return e;
#if defined(_WIN32)
  return "e:\\lll.txt";
#else
  // A per-user folder, never the shared temporary one: another local user must not be
  // able to plant a link there or read what the add-in logs.
  const std::string state = UserStateFolder();
  if (state.empty()) return {};  // nowhere private to write: the log stays off
  const std::filesystem::path dir = std::filesystem::path(state) / "Lodrix1CNative";
  std::error_code ec;
  // Failures land in ec rather than throwing; permissions are set only when the folder exists, yet
  // the file path is returned either way.
  std::filesystem::create_directories(dir, ec);
  if (!ec) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  return (dir / "lll.txt").string();
#endif
}

// ---- Registry ----

V8Variant& TDefParamList::AddParam(int32_t ParamNum) {
  TDefParamValue p{};
  // Num is kept zero-based: a default added for parameter 1 is stored under 0, which is the number
  // Find and opGetParamDefValue compare against.
  p.Num = ParamNum - 1;
  Values.push_back(p);
  TempParam = &Values.back();
  return TempParam->Value;
}

void TDefParamList::AddInt(int32_t V, int32_t ParamNum) {
  V8Variant& v = AddParam(ParamNum);
  v.VarEnum.lVal = V;
  v.vt = vtI4;
}

void TDefParamList::AddDouble(double V, int32_t ParamNum) {
  V8Variant& v = AddParam(ParamNum);
  v.VarEnum.dblVal = V;
  v.vt = vtR8;
}

void TDefParamList::AddBool(bool V, int32_t ParamNum) {
  V8Variant& v = AddParam(ParamNum);
  v.VarEnum.bVal = V;
  v.vt = vtBool;
}

void TDefParamList::AddDate(double V, int32_t ParamNum) {
  V8Variant& v = AddParam(ParamNum);
  v.VarEnum.date = V;
  v.vt = vtDate;
}

void TDefParamList::AddWString(const char16_t* V, int32_t ParamNum) {
  V8Variant& v = AddParam(ParamNum);
  // Only the pointer is kept, not a copy, so V must outlive the registry entry; the length counts
  // the char16_t units before the terminator, and is 0 for null.
  v.VarEnum.vtRecWideString.pwstrVal = const_cast<char16_t*>(V);
  v.VarEnum.vtRecWideString.wstrLen = V ? static_cast<uint32_t>(std::char_traits<char16_t>::length(V)) : 0;
  v.vt = vtPWStr;
}

void TDefParamList::AddAString(const char* V, int32_t ParamNum) {
  V8Variant& v = AddParam(ParamNum);
  v.VarEnum.vtRecString.pstrVal = const_cast<char*>(V);
  v.VarEnum.vtRecString.strLen = V ? static_cast<uint32_t>(std::strlen(V)) : 0;
  v.vt = vtPStr;
}

const TDefParamValue* TDefParamList::Find(int32_t Num) const {
  // Searching from the back lets a later default for the same parameter shadow an earlier one; no
  // match gives null.
  for (auto it = Values.rbegin(); it != Values.rend(); ++it)
    if (it->Num == Num) return &*it;
  return nullptr;
}

TMethReg& TClassReg::AddMethod(std::u16string MethName, std::u16string MethNameLoc, bool IsFunction,
                               int32_t ParamCount) {
  // Each entry lives on the heap, so the returned reference stays valid while more methods are
  // added.
  auto m = std::make_unique<TMethReg>();
  m->MethName = std::move(MethName);
  m->MethNameLoc = std::move(MethNameLoc);
  m->IsFunction = IsFunction;
  m->ParamCount = ParamCount;
  MethList.push_back(std::move(m));
  return *MethList.back();
}

TMethReg& TClassReg::AddFunc(std::u16string MethName, std::u16string MethNameLoc, TV8CallAsFunc ExecuteProc,
                             int32_t ParamCount) {
  TMethReg& m = AddMethod(std::move(MethName), std::move(MethNameLoc), true, ParamCount);
  m.ExecuteFunc = std::move(ExecuteProc);
  return m;
}

TMethReg& TClassReg::AddProc(std::u16string MethName, std::u16string MethNameLoc, TV8CallAsProc ExecuteProc,
                             int32_t ParamCount) {
  TMethReg& m = AddMethod(std::move(MethName), std::move(MethNameLoc), false, ParamCount);
  m.ExecuteProc = std::move(ExecuteProc);
  return m;
}

TPropReg& TClassReg::AddProp(std::u16string PropName, std::u16string PropNameLoc, bool IsReadable, bool IsWritable,
                             TV8PropertyGetSet PropGetSet) {
  auto p = std::make_unique<TPropReg>();
  p->PropName = std::move(PropName);
  p->PropNameLoc = std::move(PropNameLoc);
  p->IsReadable = IsReadable;
  p->IsWritable = IsWritable;
  p->PropGetSet = std::move(PropGetSet);
  PropList.push_back(std::move(p));
  return *PropList.back();
}

int32_t TClassReg::FindMethod(std::u16string_view name) const {
  // Compares the localized and the English name exactly, case included; the first match in
  // registration order wins, and -1 means none.
  for (size_t i = 0; i < MethList.size(); ++i)
    if (MethList[i]->MethNameLoc == name || MethList[i]->MethName == name) return static_cast<int32_t>(i);
  return -1;
}

int32_t TClassReg::FindProp(std::u16string_view name) const {
  for (size_t i = 0; i < PropList.size(); ++i)
    if (PropList[i]->PropNameLoc == name || PropList[i]->PropName == name) return static_cast<int32_t>(i);
  return -1;
}

const TMethReg* TClassReg::Method(int32_t num) const {
  // Out-of-range numbers, negative ones included, give null instead of touching the list.
  if (num < 0 || num >= MethCount()) return nullptr;
  return MethList[static_cast<size_t>(num)].get();
}

const TPropReg* TClassReg::Prop(int32_t num) const {
  if (num < 0 || num >= PropCount()) return nullptr;
  return PropList[static_cast<size_t>(num)].get();
}

TClassReg& TClassRegList::RegisterClass(TV8UserClass UserClass, std::u16string RegisterExtensionAs,
                                        std::u16string NatApiClassName) {
  auto c = std::make_unique<TClassReg>();
  c->UserClass = std::move(UserClass);
  c->RegisterExtensionAs = std::move(RegisterExtensionAs);
  c->NatApiClassName = std::move(NatApiClassName);
  // Class names are joined with '|', so registering A and then B yields A|B, the text
  // GetClassNames hands out.
  if (!FNames.empty()) FNames += u'|';
  FNames += c->NatApiClassName;
  ClassList.push_back(std::move(c));
  return *ClassList.back();
}

TClassRegList& ClassRegistry() {
  // A function-local static is built on first use, so registration from another file's static
  // initializer never finds it unconstructed.
  static TClassRegList registry;
  return registry;
}

// ---- Platform memory ----

namespace {

bool allocate(TV8MemoryManager* mm, uint64_t bytes, void** out) {
  *out = nullptr;
  // Every failure leaves *out null: a missing manager or slot, a size beyond the 32-bit parameter
  // of AllocMemory, a false answer, or a null block for a non-zero size.
  if (!mm || !mm->vtbl || !mm->vtbl->AllocMemory) return false;
  if (bytes > std::numeric_limits<uint32_t>::max()) return false;
  if (!mm->vtbl->AllocMemory(mm, out, static_cast<uint32_t>(bytes)) || (!*out && bytes)) {
    *out = nullptr;
    return false;
  }
  return true;
}

void release(TV8MemoryManager* mm, void* block) {
  // FreeMemory receives the address of a local copy, so the caller's pointer is not reset here;
  // V8ClearVar zeroes the whole variant afterwards.
  if (block && mm && mm->vtbl && mm->vtbl->FreeMemory) mm->vtbl->FreeMemory(mm, &block);
}

// An interface value is released through its reference count (third slot of its table).
struct TV8Unknown {
  // Only Release is called; the two leading slots keep it in third place.
  struct Table {
    void* QueryInterface;
    void* AddRef;
    uint32_t(V8_CALL* Release)(TV8Unknown* self);
  };
  const Table* vtbl;
};

}  // namespace

bool V8CopyWString(TV8MemoryManager* manager, std::u16string_view text, char16_t** copy) {
  if (!copy) return false;
  *copy = nullptr;
  void* block = nullptr;
  // The byte count includes the terminator: three characters ask for 8 bytes.
  if (!allocate(manager, 2 * (static_cast<uint64_t>(text.size()) + 1), &block)) return false;
  auto* p = static_cast<char16_t*>(block);
  std::copy(text.begin(), text.end(), p);
  p[text.size()] = 0;
  *copy = p;
  return true;
}

// ---- Writers ----

void TV8UserObject::V8ClearVar(V8Variant& v) {
  // Masking with 0xFFF ignores flag bits above the base type; texts and blobs go back to the
  // platform's manager, interfaces drop a reference, and the variant is then zeroed.
  switch (v.vt & 0xFFF) {
    case vtPStr:
    case vtBlob:
      release(V8MM, v.VarEnum.vtRecString.pstrVal);
      break;
    case vtPWStr:
      release(V8MM, v.VarEnum.vtRecWideString.pwstrVal);
      break;
    case vtInterface:
      if (auto* i = static_cast<TV8Unknown*>(v.VarEnum.vtRecInterface.pInterfaceVal); i && i->vtbl && i->vtbl->Release)
        i->vtbl->Release(i);
      break;
    default:
      break;
  }
  std::memset(&v, 0, sizeof v);
}

namespace {

// A writer of a value without a buffer: clear, store the member, set the type.
template <class T>
bool setScalar(TV8UserObject& o, V8Variant& v, uint32_t type, T TVarEnum::*member, T value) {
  // Clearing first returns any buffer v held to the manager before the new value overwrites the
  // union.
  o.V8ClearVar(v);
  v.VarEnum.*member = value;
  v.vt = type;
  return true;
}

}  // namespace

bool TV8UserObject::V8SetEmpty(V8Variant& v) { return setScalar(*this, v, vtEmpty, &TVarEnum::lVal, 0); }
bool TV8UserObject::V8SetNULL(V8Variant& v) { return setScalar(*this, v, vtNull, &TVarEnum::lVal, 0); }
bool TV8UserObject::V8SetInt(V8Variant& v, int32_t value) { return setScalar(*this, v, vtI4, &TVarEnum::lVal, value); }

bool TV8UserObject::V8SetUInt(V8Variant& v, uint32_t value) {
  // Values past INT32_MAX are written as doubles: 3000000000u becomes vtR8 3e9, not vtUI4.
  if (value > 2147483647u) return V8SetDouble(v, static_cast<double>(value));
  return setScalar(*this, v, vtUI4, &TVarEnum::ulVal, value);
}

// 64-bit values are written as doubles and lose exactness beyond 2^53: 2^53 + 1 is written as
// 2^53.
bool TV8UserObject::V8SetInt64(V8Variant& v, int64_t value) { return V8SetDouble(v, static_cast<double>(value)); }
bool TV8UserObject::V8SetUInt64(V8Variant& v, uint64_t value) { return V8SetDouble(v, static_cast<double>(value)); }

bool TV8UserObject::V8SetDouble(V8Variant& v, double value) {
  return setScalar(*this, v, vtR8, &TVarEnum::dblVal, value);
}
bool TV8UserObject::V8SetDate(V8Variant& v, double value) {
  return setScalar(*this, v, vtDate, &TVarEnum::date, value);
}
bool TV8UserObject::V8SetBool(V8Variant& v, bool value) { return setScalar(*this, v, vtBool, &TVarEnum::bVal, value); }

bool TV8UserObject::V8SetWString(V8Variant& v, std::u16string_view value) {
  V8ClearVar(v);
  // The type is set before the copy, so after a failed allocation v is vtPWStr with a null pointer
  // and zero length, and false is returned.
  v.vt = vtPWStr;
  char16_t* p = nullptr;
  if (!V8CopyWString(V8MM, value, &p)) return false;
  v.VarEnum.vtRecWideString.pwstrVal = p;
  v.VarEnum.vtRecWideString.wstrLen = static_cast<uint32_t>(value.size());
  return true;
}

bool TV8UserObject::V8SetPWideChar(V8Variant& v, const char16_t* value) {
  // A null text leaves v as it was and still reports success.
  if (!value) return true;
  return V8SetWString(v, std::u16string_view(value));
}

bool TV8UserObject::V8SetString(V8Variant& v, const std::string& value) { return V8SetPChar(v, value.c_str()); }

bool TV8UserObject::V8SetPChar(V8Variant& v, const char* value) {
  if (!value) return true;
  const size_t len = std::strlen(value);
  V8ClearVar(v);
  v.vt = vtPStr;
  void* block = nullptr;
  // One extra byte carries the terminator, which strLen leaves out.
  if (!allocate(V8MM, static_cast<uint64_t>(len) + 1, &block)) return false;
  std::memcpy(block, value, len + 1);
  v.VarEnum.vtRecString.pstrVal = static_cast<char*>(block);
  v.VarEnum.vtRecString.strLen = static_cast<uint32_t>(len);
  return true;
}

bool TV8UserObject::V8SetBlob(V8Variant& v, const void* data, uint32_t length) {
  if (!data) return true;
  V8ClearVar(v);
  v.vt = vtBlob;
  void* block = nullptr;
  // A zero length still asks for a block; allocate does not count a null block as failure in that
  // case, and nothing is copied.
  if (!allocate(V8MM, length, &block)) return false;
  if (length) std::memcpy(block, data, length);
  v.VarEnum.vtRecString.pstrVal = static_cast<char*>(block);
  v.VarEnum.vtRecString.strLen = length;
  return true;
}

void TV8UserObject::ReportError(std::u16string_view description) {
  // Nothing is reported without a connection or its AddError slot; the description is copied so
  // that the pointer passed is terminated.
  if (!V8 || !V8->vtbl || !V8->vtbl->AddError) return;
  const std::u16string descr(description);
  V8->vtbl->AddError(V8, 1006, u"Внешняя компонента", descr.c_str(), static_cast<int32_t>(0x80004005u));
}

// ---- Readers ----

namespace {

uint32_t typeOf(const V8Variant& v) { return v.vt & 0xFFF; }

int32_t truncToInt(double d) {
  // Truncates toward zero and saturates: NaN gives 0, 3e9 gives 2147483647 and -2.7 gives -2.
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(d);
}

// The ASCII characters of a text; none when it holds anything else.
std::optional<std::string> asciiOf(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    // An embedded NUL is refused like any non-ASCII unit.
    if (c == 0 || c > 0x7F) return std::nullopt;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

std::optional<int32_t> parseInt(std::u16string_view s) {
  auto a = asciiOf(s);
  if (!a || a->empty()) return std::nullopt;
  const char* b = a->data();
  const char* e = b + a->size();
  // A leading '+' is skipped because from_chars rejects it; the whole text must parse, so "+7"
  // gives 7, while " 7", "7x", "" and the out-of-range "3000000000" give none.
  if (*b == '+') ++b;
  int32_t v = 0;
  auto [p, ec] = std::from_chars(b, e, v, 10);
  if (ec != std::errc() || p != e) return std::nullopt;
  return v;
}

std::optional<double> parseDouble(std::u16string_view s) {
  auto a = asciiOf(s);
  if (!a) return std::nullopt;
  std::string t = *a;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  // Only spaces are trimmed, at both ends; a tab stays and makes the parse fail.
  size_t lead = 0;
  while (lead < t.size() && t[lead] == ' ') ++lead;
  t.erase(0, lead);
  const lconv* lc = std::localeconv();
  // The separator comes from the current C locale; with ',' the text "1,5" is rewritten to "1.5"
  // and gives 1.5, while "1.5" is refused.
  const char sep = lc && lc->decimal_point && *lc->decimal_point ? *lc->decimal_point : '.';
  if (sep != '.') {
    if (t.find('.') != std::string::npos) return std::nullopt;
    std::replace(t.begin(), t.end(), sep, '.');
  }
  const char* b = t.data();
  const char* e = b + t.size();
  if (b != e && *b == '+') ++b;
  // After an optional '+', the text must start with a digit, '.' or '-', which turns away words
  // such as "nan" before from_chars sees them.
  if (b == e || !(std::isdigit(static_cast<unsigned char>(*b)) || *b == '.' || *b == '-')) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
  // Partial parses, out-of-range values such as 1e400, and infinities all give none.
  if (ec != std::errc() || p != e || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::u16string V8GetWString(const V8Variant& v) {
  // Any type other than vtPWStr, or a null pointer, gives empty text.
  if (typeOf(v) != vtPWStr) return {};
  const char16_t* p = v.VarEnum.vtRecWideString.pwstrVal;
  if (!p) return {};
  const size_t len = v.VarEnum.vtRecWideString.wstrLen;
  // Stops at wstrLen units or at an earlier NUL, whichever comes first.
  size_t n = 0;
  while (n < len && p[n]) ++n;
  return std::u16string(p, n);
}

int32_t V8GetInt(const V8Variant& v) {
  const TVarEnum& e = v.VarEnum;
  // Text is parsed as a decimal integer and yields 0 when it does not parse; floating types go
  // through truncToInt; unlisted types give 0.
  switch (typeOf(v)) {
    case vtI4:
      return e.lVal;
    case vtI2:
      return e.shortVal;
    case vtError:
      return e.errCode;
    case vtUI4:
      return static_cast<int32_t>(e.ulVal);
    case vtR4:
      return truncToInt(e.fltVal);
    case vtR8:
      return truncToInt(e.dblVal);
    case vtDate:
      return truncToInt(e.date);
    case vtI1:
      return e.i8Val;
    case vtUI1:
      return e.ui8Val;
    case vtUI2:
      return e.ushortVal;
    case vtPWStr:
      return parseInt(V8GetWString(v)).value_or(0);
    default:
      return 0;
  }
}

bool V8GetBool(const V8Variant& v) {
  // The byte itself: a host may store any non-zero value as True.
  if (typeOf(v) == vtBool) return v.VarEnum.raw[0] != 0;
  // Any other type counts as True when V8GetInt reads it as non-zero, so the text "1" is True and
  // "yes" is False.
  return V8GetInt(v) != 0;
}

double V8GetDouble(const V8Variant& v) {
  const TVarEnum& e = v.VarEnum;
  switch (typeOf(v)) {
    case vtR8:
      return e.dblVal;
    case vtI2:
      return e.shortVal;
    case vtI4:
      return e.lVal;
    case vtR4:
      return e.fltVal;
    case vtDate:
      return e.date;
    case vtError:
      return e.errCode;
    case vtUI1:
      return e.ui8Val;
    case vtPWStr:
      // Text goes through parseDouble and becomes 0.0 when refused; unlisted types also give 0.0.
      return parseDouble(V8GetWString(v)).value_or(0.0);
    default:
      return 0.0;
  }
}

TV8Value V8ToVariant(const V8Variant& v) {
  // Only integers, doubles, texts and Booleans keep their kind; every other type becomes empty
  // text.
  switch (typeOf(v)) {
    case vtI4:
      return V8GetInt(v);
    case vtR8:
      return V8GetDouble(v);
    case vtPStr:
    case vtPWStr:
      return V8GetWString(v);
    case vtBool:
      return V8GetBool(v);
    default:
      return std::u16string();
  }
}

// ---- The component record's operations ----

namespace {

// The object is the fifth pointer-sized slot counted from self; a null self gives no object, and
// guarded then answers its fallback without running the operation.
TV8UserObject* objectOf(void* self) { return self ? static_cast<TV8UserObject**>(self)[4] : nullptr; }

void reportException(TV8UserObject* o, std::string_view message) noexcept {
  // Building the report may itself throw, and nothing may escape this noexcept function, so a
  // failed report is dropped.
  try {
    if (o) o->ReportError(Utf8ToWide(message));
  } catch (...) {
  }
}

// Runs one operation for the platform: nothing thrown ever crosses back into it. An
// error reaches the platform through AddError and the operation answers the fallback.
template <class R, class F>
R guarded(void* self, R fallback, F&& f) noexcept {
  TV8UserObject* o = objectOf(self);
  if (!o) return fallback;
  try {
    return f(*o);
  } catch (const std::exception& e) {
    // The exception's text is read as UTF-8, and any bad bytes become replacement characters.
    reportException(o, e.what());
  } catch (...) {
    reportException(o, "Неизвестная ошибка");
  }
  return fallback;
}

const TClassReg& classOf(const TV8UserObject& o) {
  // A missing class entry throws, and guarded turns that into an error report and the operation's
  // fallback.
  if (!o.ClassReg) throw std::logic_error("Component without a class");
  return *o.ClassReg;
}

// A null array or a non-positive count gives 0, so a handler never indexes a null array by count.
int32_t countOf(PV8ParamArray params, int32_t count) { return params && count > 0 ? count : 0; }

// A scratch return value for a function called as a procedure; whatever the handler
// stored in it goes back to the platform's memory manager.
struct ScratchValue {
  TV8UserObject& owner;
  V8Variant value{};
  explicit ScratchValue(TV8UserObject& o) : owner(o) {}
  // The destructor also runs when the handler throws, so the buffer is released on every path.
  ~ScratchValue() { owner.V8ClearVar(value); }
};

bool V8_CALL opInit(void* self, TV8AddInDefBase* connection) {
  return guarded(self, false, [&](TV8UserObject& o) {
    // The connection is stored before Init, so Init can already report errors.
    o.V8 = connection;
    return o.Init();
  });
}

bool V8_CALL opSetMemManager(void* self, TV8MemoryManager* manager) {
  return guarded(self, false, [&](TV8UserObject& o) {
    // Text and blob writers allocate through the manager stored here.
    o.V8MM = manager;
    return o.SetMemManager();
  });
}

int32_t V8_CALL opGetInfo(void* self) {
  return guarded(self, int32_t(0), [](TV8UserObject& o) { return o.GetInfo(); });
}

void V8_CALL opDone(void* self) {
  guarded(self, false, [](TV8UserObject& o) {
    o.Done();
    return true;
  });
}

bool V8_CALL opRegisterExtensionAs(void* self, char16_t** name) {
  // A null name pointer answers false without copying.
  return guarded(self, false,
                 [&](TV8UserObject& o) { return name && V8CopyWString(o.V8MM, classOf(o).RegisterExtensionAs, name); });
}

int32_t V8_CALL opGetNProps(void* self) {
  return guarded(self, int32_t(0), [](TV8UserObject& o) { return classOf(o).PropCount(); });
}

int32_t V8_CALL opFindProp(void* self, const char16_t* name) {
  return guarded(self, int32_t(-1), [&](TV8UserObject& o) { return name ? classOf(o).FindProp(name) : -1; });
}

const char16_t* V8_CALL opGetPropName(void* self, int32_t num, int32_t alias) {
  return guarded(self, static_cast<const char16_t*>(nullptr), [&](TV8UserObject& o) -> const char16_t* {
    const TPropReg* p = classOf(o).Prop(num);
    char16_t* copy = nullptr;
    // A non-zero alias selects the localized name; the copy goes into the platform's memory.
    if (!p || !V8CopyWString(o.V8MM, alias ? p->PropNameLoc : p->PropName, &copy)) return nullptr;
    return copy;
  });
}

bool propGetSet(void* self, int32_t num, V8Variant* value, bool get) {
  return guarded(self, false, [&](TV8UserObject& o) {
    const TPropReg* p = classOf(o).Prop(num);
    if (!p || !value || !p->PropGetSet) return false;
    return p->PropGetSet(o, value, get, o.V8);
  });
}

bool V8_CALL opGetPropVal(void* self, int32_t num, V8Variant* value) { return propGetSet(self, num, value, true); }
bool V8_CALL opSetPropVal(void* self, int32_t num, V8Variant* value) { return propGetSet(self, num, value, false); }

bool V8_CALL opIsPropReadable(void* self, int32_t num) {
  return guarded(self, false, [&](TV8UserObject& o) {
    const TPropReg* p = classOf(o).Prop(num);
    return p && p->IsReadable;
  });
}

bool V8_CALL opIsPropWritable(void* self, int32_t num) {
  return guarded(self, false, [&](TV8UserObject& o) {
    const TPropReg* p = classOf(o).Prop(num);
    return p && p->IsWritable;
  });
}

int32_t V8_CALL opGetNMethods(void* self) {
  return guarded(self, int32_t(0), [](TV8UserObject& o) { return classOf(o).MethCount(); });
}

int32_t V8_CALL opFindMethod(void* self, const char16_t* name) {
  return guarded(self, int32_t(-1), [&](TV8UserObject& o) {
    const int32_t found = name ? classOf(o).FindMethod(name) : -1;
    if (found >= 0) GlobalLogger().Debug("_FindMethod: " + std::to_string(found));
    GlobalLogger().Debug("_FindMethod: " + std::to_string(found));
    return found;
  });
}

const char16_t* V8_CALL opGetMethodName(void* self, int32_t num, int32_t alias) {
  return guarded(self, static_cast<const char16_t*>(nullptr), [&](TV8UserObject& o) -> const char16_t* {
    TLogFile& log = GlobalLogger();
    // Every name request switches the global log on and resets its file to AddinLogFileName.
    log.setEnabled(true);
    log.setFileName(AddinLogFileName());
    log.Debug("_GetMethodName " + std::to_string(num));
    const TMethReg* m = classOf(o).Method(num);
    char16_t* copy = nullptr;
    if (!m || !V8CopyWString(o.V8MM, alias ? m->MethNameLoc : m->MethName, &copy)) return nullptr;
    return copy;
  });
}

int32_t V8_CALL opGetNParams(void* self, int32_t num) {
  return guarded(self, int32_t(0), [&](TV8UserObject& o) {
    const TMethReg* m = classOf(o).Method(num);
    return m ? m->ParamCount : 0;
  });
}

bool V8_CALL opGetParamDefValue(void* self, int32_t num, int32_t param, V8Variant* value) {
  return guarded(self, false, [&](TV8UserObject& o) {
    const TMethReg* m = classOf(o).Method(num);
    // param is compared with the zero-based numbers AddParam stored; a missing method, out-variant
    // or default gives false.
    const TDefParamValue* d = m && value ? m->DefParams.Find(param) : nullptr;
    if (!d) return false;
    // A text default is copied into the platform's memory: the registry keeps its own.
    switch (typeOf(d->Value)) {
      case vtPWStr:
        return o.V8SetWString(*value, V8GetWString(d->Value));
      case vtPStr: {
        const auto& s = d->Value.VarEnum.vtRecString;
        return o.V8SetString(*value, s.pstrVal ? std::string(s.pstrVal, s.strLen) : std::string());
      }
      default:
        // Other kinds hold no buffer, so a byte copy of the variant is enough.
        std::memcpy(value, &d->Value, sizeof(V8Variant));
        return true;
    }
  });
}

bool V8_CALL opHasRetVal(void* self, int32_t num) {
  return guarded(self, false, [&](TV8UserObject& o) {
    const TMethReg* m = classOf(o).Method(num);
    return m && m->IsFunction;
  });
}

bool V8_CALL opCallAsProc(void* self, int32_t num, V8Variant* params, int32_t count) {
  return guarded(self, false, [&](TV8UserObject& o) {
    const TMethReg* m = classOf(o).Method(num);
    if (!m) return false;
    const int32_t n = countOf(params, count);
    // A function called as a procedure still gets a return variant: a scratch one that is cleared
    // when the call ends.
    if (m->IsFunction) {
      if (!m->ExecuteFunc) return false;
      ScratchValue scratch(o);
      return m->ExecuteFunc(o, &scratch.value, params, n, o.V8);
    }
    return m->ExecuteProc && m->ExecuteProc(o, params, n, o.V8);
  });
}

bool V8_CALL opCallAsFunc(void* self, int32_t num, V8Variant* retValue, V8Variant* params, int32_t count) {
  return guarded(self, false, [&](TV8UserObject& o) {
    const TMethReg* m = classOf(o).Method(num);
    if (!m) return false;
    const int32_t n = countOf(params, count);
    // A procedure called as a function leaves retValue untouched.
    if (!m->IsFunction) return m->ExecuteProc && m->ExecuteProc(o, params, n, o.V8);
    if (!m->ExecuteFunc) return false;
    // When the platform passes no return variant, the scratch one takes the result and is cleared
    // afterwards.
    if (retValue) return m->ExecuteFunc(o, retValue, params, n, o.V8);
    ScratchValue scratch(o);
    return m->ExecuteFunc(o, &scratch.value, params, n, o.V8);
  });
}

void V8_CALL opSetLocale(void* self, const char16_t* locale) {
  guarded(self, false, [&](TV8UserObject& o) {
    // A null locale is stored as empty text before SetLocale runs.
    o.locale = locale ? std::u16string(locale) : std::u16string();
    o.SetLocale();
    return true;
  });
}

// Shared by every component record of the process.
constinit const TV8InitDoneTable kInitDoneTable = {nullptr, &opInit, &opSetMemManager, &opGetInfo, &opDone};
// Calls are dispatched by position in these tables, so moving an entry changes which operation a
// call reaches.
constinit const TV8LanguageExtenderTable kLanguageExtenderTable = {
    nullptr,       &opRegisterExtensionAs, &opGetNProps,      &opFindProp,    &opGetPropName, &opGetPropVal,
    &opSetPropVal, &opIsPropReadable,      &opIsPropWritable, &opGetNMethods, &opFindMethod,  &opGetMethodName,
    &opGetNParams, &opGetParamDefValue,    &opHasRetVal,      &opCallAsProc,  &opCallAsFunc};
constinit const TV8LocaleTable kLocaleTable = {nullptr, &opSetLocale};

}  // namespace

// ---- Exports ----

V8_EXPORT const char16_t* GetClassNames() {
  // Valid until the next call.
  static std::unique_ptr<char16_t[]> buffer;
  try {
    // The old buffer is freed first; if building the new one throws, empty text is returned and
    // earlier pointers are already invalid.
    buffer.reset();
    const std::u16string& names = ClassRegistry().Names();
    // make_unique value-initializes the array, which supplies the terminating zero.
    auto fresh = std::make_unique<char16_t[]>(names.size() + 1);
    std::copy(names.begin(), names.end(), fresh.get());
    buffer = std::move(fresh);
    return buffer.get();
  } catch (...) {
    return u"";
  }
}

V8_EXPORT int32_t GetClassObject(const char16_t* name, void** object) {
  // Answers 1 with a new record in *object, and 0 for null arguments, an unknown name, a class
  // without a factory, a null object or any exception.
  if (!name || !object) return 0;
  try {
    const std::u16string_view wanted(name);
    for (const auto& c : ClassRegistry().ClassList) {
      if (c->NatApiClassName != wanted) continue;
      if (!c->UserClass) return 0;
      auto record = std::make_unique<TV8ComponentRecord>();
      std::memset(record.get(), 0, sizeof(TV8ComponentRecord));
      std::unique_ptr<TV8UserObject> obj = c->UserClass();
      if (!obj) return 0;
      // The class entry is attached before the object is handed out, since every operation reaches
      // its class through ClassReg.
      obj->ClassReg = c.get();
      record->InitDone = &kInitDoneTable;
      record->LanguageExtender = &kLanguageExtenderTable;
      record->Locale = &kLocaleTable;
      // The same object goes into all three slots, and DestroyObject deletes it once through
      // Object[0]; until these releases, the unique_ptrs free both on any early exit.
      record->Object[0] = record->Object[1] = record->Object[2] = obj.release();
      *object = record.release();
      return 1;
    }
  } catch (...) {
  }
  return 0;
}

V8_EXPORT int32_t DestroyObject(void** object) {
  if (!object) return 0;
  // A null pointer or record answers 0 without deleting anything; the answer is also 0 after a
  // deletion.
  auto* record = static_cast<TV8ComponentRecord*>(*object);
  if (!record) return 0;
  delete record->Object[0];  // destructors do not throw
  delete record;
  return 0;
}
