#pragma once
// A stand-in for the 1C platform. It loads an add-in library with dlopen, gives a memory
// manager that counts and checks every block and a connection that records AddError,
// and calls the component through the numbered slots of its tables. Variants are built
// and read by their byte offsets, independently of the add-in's own declarations, so a
// layout fault on either side shows up.

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fakehost {

constexpr size_t kVariantSize = 48;
constexpr size_t kTypeOffset = 44;
constexpr size_t kLengthOffset = sizeof(void*);  // after the text pointer
constexpr size_t kCanary = 8;
constexpr uint8_t kCanaryByte = 0xA5;

using Slot = void (*)();

// The platform's memory manager: every block is tracked, guarded by canary bytes, and
// must be freed exactly once.
struct HostMemory {
  const Slot* vtbl;  // first: the add-in reads its table here
  std::map<void*, size_t> blocks;
  size_t allocations = 0;
  std::vector<std::string> faults;
  bool refuse = false;  // AllocMemory answers False

  HostMemory() : vtbl(table()) {}
  ~HostMemory() {
    for (auto& [p, n] : blocks) std::free(p);
  }
  HostMemory(const HostMemory&) = delete;

  void* alloc(size_t n) {
    auto* p = static_cast<uint8_t*>(std::malloc(n + kCanary));
    std::memset(p, 0xCD, n);
    std::memset(p + n, kCanaryByte, kCanary);
    blocks[p] = n;
    ++allocations;
    return p;
  }
  void release(void* p) {
    auto it = blocks.find(p);
    if (it == blocks.end()) {
      faults.push_back("free of an unknown block");
      return;
    }
    const auto* b = static_cast<uint8_t*>(p);
    for (size_t i = 0; i < kCanary; ++i)
      if (b[it->second + i] != kCanaryByte) {
        faults.push_back("write past the end of a block of " + std::to_string(it->second));
        break;
      }
    std::free(p);
    blocks.erase(it);
  }
  size_t live() const { return blocks.size(); }

 private:
  static void Destroy1(HostMemory*) {}
  static bool AllocMemory(HostMemory* self, void** p, uint32_t n) {
    if (self->refuse) return false;
    *p = self->alloc(n);
    return true;
  }
  static void FreeMemory(HostMemory* self, void** p) {
    if (!p || !*p) {
      self->faults.push_back("free of a null block");
      return;
    }
    self->release(*p);
    *p = nullptr;
  }
  static const Slot* table() {
    static const Slot t[3] = {reinterpret_cast<Slot>(&Destroy1), reinterpret_cast<Slot>(&AllocMemory),
                              reinterpret_cast<Slot>(&FreeMemory)};
    return t;
  }
};

struct HostError {
  uint16_t code;
  std::u16string source;
  std::u16string description;
  int32_t scode;
};

// The platform's connection: records AddError; its other operations must never be called
// (null slots).
struct HostConnection {
  const Slot* vtbl;
  std::vector<HostError> errors;

  HostConnection() : vtbl(table()) {}

 private:
  static bool AddError(HostConnection* self, uint16_t code, const char16_t* source, const char16_t* descr,
                       int32_t scode) {
    self->errors.push_back({code, source ? source : u"", descr ? descr : u"", scode});
    return true;
  }
  static const Slot* table() {
    static const Slot t[13] = {nullptr, reinterpret_cast<Slot>(&AddError)};
    return t;
  }
};

// A variant as the platform lays it out.
struct Variant {
  alignas(8) uint8_t bytes[kVariantSize] = {};

  uint32_t type() const {
    uint32_t t;
    std::memcpy(&t, bytes + kTypeOffset, 4);
    return t;
  }
  void setType(uint32_t t) { std::memcpy(bytes + kTypeOffset, &t, 4); }
  template <class T>
  T at(size_t offset) const {
    T v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
  }
  template <class T>
  void put(size_t offset, T v) {
    std::memcpy(bytes + offset, &v, sizeof v);
  }

  int32_t i4() const { return at<int32_t>(0); }
  double r8() const { return at<double>(0); }
  bool boolean() const { return bytes[0] != 0; }
  const char16_t* wideBuffer() const { return at<char16_t*>(0); }
  uint32_t length() const { return at<uint32_t>(kLengthOffset); }
  std::u16string text() const {
    const char16_t* p = wideBuffer();
    return p ? std::u16string(p, length()) : std::u16string();
  }

  static Variant empty() { return {}; }
  static Variant int32(int32_t v) {
    Variant r;
    r.put(0, v);
    r.setType(3);
    return r;
  }
  static Variant uint32(uint32_t v) {
    Variant r;
    r.put(0, v);
    r.setType(16);
    return r;
  }
  static Variant real(double v) {
    Variant r;
    r.put(0, v);
    r.setType(5);
    return r;
  }
  static Variant boolean(bool v) {
    Variant r;
    r.bytes[0] = v ? 1 : 0;
    r.setType(11);
    return r;
  }
  // A text in the platform's memory, as the platform passes one.
  static Variant wide(HostMemory& m, const std::u16string& s) {
    auto* p = static_cast<char16_t*>(m.alloc(2 * (s.size() + 1)));
    std::memcpy(p, s.data(), 2 * s.size());
    p[s.size()] = 0;
    Variant r;
    r.put(0, p);
    r.put(kLengthOffset, static_cast<uint32_t>(s.size()));
    r.setType(22);
    return r;
  }
};

// Frees what a variant holds, as the platform does once it has read a value.
inline void releaseValue(HostMemory& m, Variant& v) {
  const uint32_t t = v.type() & 0xFFF;
  if ((t == 8 || t == 22 || t == 23) && v.at<void*>(0)) m.release(v.at<void*>(0));
  v = Variant{};
}

// The text behind a pointer the add-in allocated; the block is then freed.
inline std::u16string takeText(HostMemory& m, const char16_t* p) {
  if (!p) return {};
  std::u16string s(p);
  m.release(const_cast<char16_t*>(p));
  return s;
}

class Library {
 public:
  explicit Library(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(std::string("dlopen: ") + dlerror());
    GetClassNames = reinterpret_cast<const char16_t* (*)()>(dlsym(handle_, "GetClassNames"));
    GetClassObject = reinterpret_cast<int32_t (*)(const char16_t*, void**)>(dlsym(handle_, "GetClassObject"));
    DestroyObject = reinterpret_cast<int32_t (*)(void**)>(dlsym(handle_, "DestroyObject"));
  }
  // The exports of code linked into this very program.
  Library(const char16_t* (*names)(), int32_t (*create)(const char16_t*, void**), int32_t (*destroy)(void**))
      : GetClassNames(names), GetClassObject(create), DestroyObject(destroy) {}
  ~Library() {
    if (handle_) dlclose(handle_);
  }
  Library(const Library&) = delete;
  void* handle() const { return handle_; }

  const char16_t* (*GetClassNames)() = nullptr;
  int32_t (*GetClassObject)(const char16_t*, void**) = nullptr;
  int32_t (*DestroyObject)(void**) = nullptr;

 private:
  void* handle_ = nullptr;
};

// Table numbers of the component record and slot numbers of their operations.
enum Table { InitDone = 0, LanguageExtender = 1, Locale = 2 };

// A component the platform created, called through its record's slots.
class Component {
 public:
  Component(Library& lib, const std::u16string& name) : lib_(lib) {
    if (lib.GetClassObject(name.c_str(), &record_) != 1 || !record_) throw std::runtime_error("GetClassObject failed");
  }
  ~Component() { lib_.DestroyObject(&record_); }
  Component(const Component&) = delete;

  void** record() const { return static_cast<void**>(record_); }
  Slot slot(Table table, int n) const { return static_cast<Slot const*>(record()[table])[n]; }

  template <class R, class... A>
  R call(Table table, int n, A... args) {
    auto f = reinterpret_cast<R (*)(void*, A...)>(slot(table, n));
    return f(&record()[table], args...);
  }

  // Init-done table.
  bool Init(HostConnection& c) { return call<bool>(InitDone, 1, static_cast<void*>(&c)); }
  bool setMemManager(HostMemory& m) { return call<bool>(InitDone, 2, static_cast<void*>(&m)); }
  int32_t GetInfo() { return call<int32_t>(InitDone, 3); }
  void Done() { call<void>(InitDone, 4); }
  // Language-extender table.
  bool RegisterExtensionAs(char16_t** name) { return call<bool>(LanguageExtender, 1, name); }
  int32_t GetNProps() { return call<int32_t>(LanguageExtender, 2); }
  int32_t FindProp(const char16_t* name) { return call<int32_t>(LanguageExtender, 3, name); }
  const char16_t* GetPropName(int32_t n, int32_t alias) { return call<const char16_t*>(LanguageExtender, 4, n, alias); }
  bool GetPropVal(int32_t n, Variant* v) { return call<bool>(LanguageExtender, 5, n, static_cast<void*>(v)); }
  bool SetPropVal(int32_t n, Variant* v) { return call<bool>(LanguageExtender, 6, n, static_cast<void*>(v)); }
  bool IsPropReadable(int32_t n) { return call<bool>(LanguageExtender, 7, n); }
  bool IsPropWritable(int32_t n) { return call<bool>(LanguageExtender, 8, n); }
  int32_t GetNMethods() { return call<int32_t>(LanguageExtender, 9); }
  int32_t FindMethod(const char16_t* name) { return call<int32_t>(LanguageExtender, 10, name); }
  const char16_t* GetMethodName(int32_t n, int32_t alias) {
    return call<const char16_t*>(LanguageExtender, 11, n, alias);
  }
  int32_t GetNParams(int32_t n) { return call<int32_t>(LanguageExtender, 12, n); }
  bool GetParamDefValue(int32_t n, int32_t p, Variant* v) {
    return call<bool>(LanguageExtender, 13, n, p, static_cast<void*>(v));
  }
  bool HasRetVal(int32_t n) { return call<bool>(LanguageExtender, 14, n); }
  bool CallAsProc(int32_t n, Variant* params, int32_t count) {
    return call<bool>(LanguageExtender, 15, n, static_cast<void*>(params), count);
  }
  bool CallAsFunc(int32_t n, Variant* ret, Variant* params, int32_t count) {
    return call<bool>(LanguageExtender, 16, n, static_cast<void*>(ret), static_cast<void*>(params), count);
  }
  // Locale table.
  void SetLocale(const char16_t* locale) { call<void>(Locale, 1, locale); }

 private:
  Library& lib_;
  void* record_ = nullptr;
};

}  // namespace fakehost
