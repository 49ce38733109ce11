// The fake-host suite: loads one build of the add-in (QX_ADDIN_BUILD=<family>:<library>)
// and drives it as the 1C platform would, against the scripted 1C-oriented driver object
// that the library shares with this process.

#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <sstream>

#include "Emulator.h"
#include "FakeHost.h"
#include "Zentor1C.h"

using namespace fakehost;
using zentor::Answer1C;
using zentor::Call1C;
using zentor::World1C;

namespace {

// The build under test, taken from QX_ADDIN_BUILD. Family 4 selects the class name QXZentor1C4;
// every other family, including the 0 left when the variable is missing, selects QXZentor1C3.
struct Build {
  int family = 0;
  std::string library;
  std::u16string className() const { return family == 4 ? u"QXZentor1C4" : u"QXZentor1C3"; }
};

// Parsed once, on first use, by the static initializer. For "4:/tmp/lib.so" the text before the
// first colon gives family 4 and the rest gives the library path. Without a colon both fields keep
// their defaults, and SetUp then stops every test because the family is neither 3 nor 4.
const Build& build() {
  static const Build b = [] {
    Build r;
    const char* v = std::getenv("QX_ADDIN_BUILD");
    const std::string s = v ? v : "";
    const auto colon = s.find(':');
    if (colon != std::string::npos) {
      // atoi gives 0 for a prefix that is not a number, which SetUp rejects like a missing
      // variable.
      r.family = std::atoi(s.substr(0, colon).c_str());
      r.library = s.substr(colon + 1);
    }
    return r;
  }();
  return b;
}

// One Library for the whole process, opened with dlopen on first use. A failed dlopen throws from
// the Library constructor. Every component in every test comes from this one loaded image, which
// is closed only at static destruction.
Library& library() {
  static Library lib(build().library);
  return lib;
}

// Each test process logs into a folder of its own.
class LogFolder : public ::testing::Environment {
 public:
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable string. The log path
  // goes into LODRIX_LOG_FILE before any test body creates a component.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "addin-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir + "/addin.log";
    setenv("LODRIX_LOG_FILE", file.c_str(), 1);
  }
  // Deletes the folder and the log after the last test, so logText only works while tests run.
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir, file;
};
// gtest takes ownership of the environment. The pointer is kept so tests can reach the log file
// name, and it is set during static initialization, before main runs any test.
LogFolder* const gLog = static_cast<LogFolder*>(::testing::AddGlobalTestEnvironment(new LogFolder));

// Reads the whole log as it stands. The file is never emptied between tests, so a find can also
// match a line an earlier test in the same process wrote.
std::string logText() {
  std::ifstream in(gLog->file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Method names and traces: ASCII as it is, anything else as '?'.
std::string ascii(const std::u16string& s) {
  // Also turns method names into the keys World1C is scripted and journalled under. u"Open" gives
  // "Open"; a Cyrillic name gives a run of '?'.
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The 37 methods in registry order.
struct MethodRow {
  // The name registered under alias 0.
  const char16_t* en;
  // The name registered under alias 1.
  const char16_t* ru;
  // The parameter count GetNParams must report and the minimum a call must pass.
  int count;
};
// The index of each row must equal the add-in's method number: FindMethod under either name must
// return it. Rows 10 and 11 are the two localization methods, which the count test skips.
const MethodRow kMethods[] = {
    {u"GetInterfaceRevision", u"ПолучитьРевизиюИнтерфейса", 0},
    {u"GetDescription", u"ПолучитьОписание", 1},
    {u"GetLastError", u"ПолучитьОшибку", 1},
    {u"GetParameters", u"ПолучитьПараметры", 1},
    {u"SetParameter", u"УстановитьПараметр", 2},
    {u"Open", u"Подключить", 1},
    {u"Close", u"Отключить", 1},
    {u"DeviceTest", u"ТестУстройства", 2},
    {u"GetAdditionalActions", u"ПолучитьДополнительныеДействия", 1},
    {u"DoAdditionalAction", u"ВыполнитьДополнительноеДействие", 1},
    {u"GetLocalizationPattern", u"ПолучитьШаблонЛокализации", 1},
    {u"SetLocalization", u"УстановитьЛокализацию", 1},
    {u"EquipmentParameters", u"ПараметрыОборудования", 2},
    {u"ConnectEquipment", u"ПодключитьОборудование", 3},
    {u"DisconnectEquipment", u"ОтключитьОборудование", 1},
    {u"EquipmentTest", u"ТестированиеОборудования", 4},
    {u"EquipmentAutoSetup", u"АвтонастройкаОборудования", 5},
    {u"SetApplicationInformation", u"УстановитьИнформациюПриложения", 1},
    {u"GetDataKKT", u"ПолучитьПараметрыККТ", 2},
    {u"OperationFN", u"ОперацияФН", 3},
    {u"OpenShift", u"ОткрытьСмену", 3},
    {u"CloseShift", u"ЗакрытьСмену", 3},
    {u"ProcessCheck", u"СформироватьЧек", 4},
    {u"ProcessCorrectionCheck", u"СформироватьЧекКоррекции", 4},
    {u"PrintTextDocument", u"НапечататьТекстовыйДокумент", 2},
    {u"CashInOutcome", u"НапечататьЧекВнесенияВыемки", 3},
    {u"PrintXReport", u"НапечататьОтчетБезГашения", 2},
    {u"PrintCheckCopy", u"НапечататьКопиюЧека", 2},
    {u"GetCurrentStatus", u"ПолучитьТекущееСостояние", 3},
    {u"ReportCurrentStatusOfSettlements", u"ОтчетОТекущемСостоянииРасчетов", 3},
    {u"OpenCashDrawer", u"ОткрытьДенежныйЯщик", 1},
    {u"GetLineLength", u"ПолучитьШиринуСтроки", 2},
    {u"OpenSessionRegistrationKM", u"ОткрытьСессиюРегистрацииКМ", 1},
    {u"CloseSessionRegistrationKM", u"ЗакрытьСессиюРегистрацииКМ", 1},
    {u"RequestKM", u"ЗапросКМ", 3},
    {u"GetProcessingKMResult", u"ПолучитьРезультатыЗапросаКМ", 3},
    {u"ConfirmKM", u"ПодтвердитьКМ", 3},
};
// 37. It is also the first method number that must be out of range.
constexpr int kMethodCount = sizeof(kMethods) / sizeof(kMethods[0]);

// Cyrillic letters plus a numero sign and guillemets: non-ASCII text inside the Basic Multilingual
// Plane.
const std::u16string kCyr = u"Касса №1 «Экспресс»";
// Two characters outside the Basic Multilingual Plane. Each takes a surrogate pair in UTF-16, so
// the length in char16_t units exceeds the character count.
const std::u16string kNonBmp = u"чек \U0001F600 \U0001D518";
// 70000 units, above 65535, so a length kept in 16 bits would be cut.
const std::u16string kLong(70000, u'Ж');  // past any 16-bit length

class AddinHost : public ::testing::Test {
 protected:
  // One recorded call. Calls live in a std::deque, whose push_back keeps earlier elements in
  // place, so a reference call() returned earlier stays valid while later calls are added.
  struct Call {
    bool ok = false;
    Variant ret;
    std::vector<Variant> params;
  };

  // Both driver worlds are reset before the component is created, so no script, journal or
  // installed flag carries over from the previous test. Init gets the recording connection and
  // setMemManager the counting memory.
  void SetUp() override {
    ASSERT_TRUE(build().family == 4 || build().family == 3) << "QX_ADDIN_BUILD=<family>:<library> is not set";
    World1C::instance().reset();
    zentor::World::instance().reset();
    comp = std::make_unique<Component>(library(), build().className());
    ASSERT_TRUE(comp->Init(conn));
    ASSERT_TRUE(comp->setMemManager(mem));
    // The name comes back in platform memory, and takeText frees it. Otherwise TearDown would
    // count it as a live block.
    takeText(mem, comp->GetMethodName(0, 0));  // switches the log on
  }

  // Order matters. Blocks held by the recorded parameters and return values are freed first, then
  // the component is destroyed, and only then are live blocks counted. A block still live, a bad
  // free or an overrun recorded in mem.faults, or a driver object the component did not release
  // fails the test.
  void TearDown() override {
    for (auto& c : calls) {
      releaseValue(mem, c.ret);
      for (auto& p : c.params) releaseValue(mem, p);
    }
    comp.reset();
    EXPECT_EQ(mem.live(), 0u) << "blocks left in the platform's memory";
    for (const auto& f : mem.faults) ADD_FAILURE() << f;
    EXPECT_EQ(World1C::instance().liveObjects(), 0);
  }

  // A platform text the add-in has no reason to change. Tests check it afterwards to show a
  // parameter was left untouched.
  Variant old() { return Variant::wide(mem, u"old"); }

  // An unknown name only fails the expectation; the call still goes ahead with -1, which
  // CallAsFunc must reject. The parameters are stored in the record before the call, so out-values
  // the add-in writes land there and TearDown frees them. A non-negative count overrides the
  // vector size, for example count 0 with an empty vector.
  Call& call(const std::u16string& name, std::vector<Variant> params, int count = -1) {
    const int32_t n = comp->FindMethod(name.c_str());
    EXPECT_GE(n, 0) << ascii(name);
    calls.push_back({false, Variant{}, std::move(params)});
    Call& c = calls.back();
    c.ok = comp->CallAsFunc(n, &c.ret, c.params.empty() ? nullptr : c.params.data(),
                            count < 0 ? static_cast<int32_t>(c.params.size()) : count);
    return c;
  }

  // The parameters of a method: empty ones, the out-parameters holding an old text.
  std::vector<Variant> params(int count) {
    // Every parameter, input or out, starts as its own "old" block. Callers replacing an input
    // must release it first.
    std::vector<Variant> p;
    for (int i = 0; i < count; ++i) p.push_back(old());
    return p;
  }

  // The newest journal entry of kind Call, skipping Write entries, or a default Call1C when there
  // is none.
  static Call1C lastCall() {
    const auto j = World1C::instance().journal();
    for (auto it = j.rbegin(); it != j.rend(); ++it)
      if (it->kind == Call1C::Call) return *it;
    return {};
  }
  // The first argument of each write to vn_FormatVersion, in journal order.
  static std::vector<std::u16string> formatWrites() {
    std::vector<std::u16string> w;
    for (const auto& c : World1C::instance().journal())
      if (c.kind == Call1C::Write && c.method == "vn_FormatVersion") w.push_back(c.args.at(0));
    return w;
  }

  // Members are destroyed in reverse order, so the component, in TearDown and again at
  // destruction, goes before the memory and connection it was given.
  HostMemory mem;
  HostConnection conn;
  std::unique_ptr<Component> comp;
  std::deque<Call> calls;
};

// ---- Exports, class names and the component record ----

TEST_F(AddinHost, OnlyTheThreeExportsAreVisible) {
  // Parses the library file's own ELF section headers, not the loaded image. It collects every
  // defined symbol with global or weak binding from each SHT_DYNSYM table, reading names from the
  // string table its sh_link points at.
  std::ifstream in(build().library, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(image.size(), sizeof(ElfW(Ehdr)));
  ElfW(Ehdr) eh;
  std::memcpy(&eh, image.data(), sizeof eh);
  // The ElfW structures match this process's word size, so the file must be of the same class or
  // the offsets read below are wrong.
  ASSERT_EQ(eh.e_ident[EI_CLASS], sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32);
  std::vector<std::string> exported;
  for (int i = 0; i < eh.e_shnum; ++i) {
    ElfW(Shdr) sh;
    std::memcpy(&sh, image.data() + eh.e_shoff + i * eh.e_shentsize, sizeof sh);
    if (sh.sh_type != SHT_DYNSYM) continue;
    ElfW(Shdr) strtab;
    std::memcpy(&strtab, image.data() + eh.e_shoff + sh.sh_link * eh.e_shentsize, sizeof strtab);
    for (size_t k = 0; k < sh.sh_size / sizeof(ElfW(Sym)); ++k) {
      ElfW(Sym) sym;
      std::memcpy(&sym, image.data() + sh.sh_offset + k * sizeof sym, sizeof sym);
      const int bind = ELF64_ST_BIND(sym.st_info);
      // Imports are undefined symbols and local symbols are not exported; neither counts.
      if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
      exported.push_back(image.data() + strtab.sh_offset + sym.st_name);
    }
  }
  // Sorted, so the comparison does not depend on symbol table order.
  std::sort(exported.begin(), exported.end());
  EXPECT_EQ(exported, (std::vector<std::string>{"DestroyObject", "GetClassNames", "GetClassObject"}));
  // The logger function, looked up under its mangled name, must not be reachable from outside the
  // library.
  EXPECT_EQ(dlsym(library().handle(), "_Z12GlobalLoggerv"), nullptr);
}

// The class list is the one family class name, and a second call gives the same text. It is not
// freed here, so it cannot come from platform memory, or TearDown would find a live block.
TEST_F(AddinHost, ClassNamesNameTheFamilysClass) {
  const std::u16string first = library().GetClassNames();
  EXPECT_EQ(first, build().className());
  EXPECT_EQ(std::u16string(library().GetClassNames()), first);
}

// Matching is exact and case-sensitive: a lowercase first letter, the common prefix alone and a
// null name each give 0. A refused request leaves the out-pointer as it was, here 0x1234. A null
// out-pointer and destroying a null record, or a record through a null pointer, also give 0.
TEST_F(AddinHost, ClassObjectOnlyForTheExactName) {
  void* untouched = reinterpret_cast<void*>(0x1234);
  std::u16string lower = build().className();
  lower[0] = u'q';
  EXPECT_EQ(library().GetClassObject(lower.c_str(), &untouched), 0);
  EXPECT_EQ(library().GetClassObject(u"QXZentor1C", &untouched), 0);
  EXPECT_EQ(library().GetClassObject(nullptr, &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(library().GetClassObject(build().className().c_str(), nullptr), 0);
  void* none = nullptr;
  EXPECT_EQ(library().DestroyObject(&none), 0);
  EXPECT_EQ(library().DestroyObject(nullptr), 0);
}

// The record layout the host relies on: three table pointers, a null entry, then the same object
// pointer three times. Slot 0 of each table is empty. A second component shares the three tables
// but gets its own object pointer.
TEST_F(AddinHost, RecordHoldsThreeSharedTablesAndTheObjectThrice) {
  void** r = comp->record();
  EXPECT_NE(r[0], nullptr);
  EXPECT_NE(r[1], nullptr);
  EXPECT_NE(r[2], nullptr);
  EXPECT_EQ(r[3], nullptr);
  EXPECT_NE(r[4], nullptr);
  EXPECT_EQ(r[4], r[5]);
  EXPECT_EQ(r[4], r[6]);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(comp->slot(static_cast<Table>(t), 0), nullptr) << "destructor slot";
  Component other(library(), build().className());
  for (int t = 0; t < 3; ++t) EXPECT_EQ(other.record()[t], r[t]);
  EXPECT_NE(other.record()[4], r[4]);
}

// GetInfo answers 2000, SetLocale accepts a null locale, and Done does not stop
// RegisterExtensionAs from working. The registered name is a platform block, freed by takeText.
TEST_F(AddinHost, InitDoneAndLocaleOperations) {
  EXPECT_EQ(comp->GetInfo(), 2000);
  comp->SetLocale(u"ru_RU");
  comp->SetLocale(nullptr);
  comp->Done();
  char16_t* name = nullptr;
  ASSERT_TRUE(comp->RegisterExtensionAs(&name));
  EXPECT_EQ(takeText(mem, name), build().className());
}

// Numbers -1, 37 and 1 << 30 must all be rejected without touching v. Its type staying 0 proves no
// call wrote into it, and none of the rejections may reach AddError.
TEST_F(AddinHost, NoPropertiesAndOutOfRangeNumbers) {
  EXPECT_EQ(comp->GetNProps(), 0);
  EXPECT_EQ(comp->FindProp(u"Open"), -1);
  EXPECT_EQ(comp->GetPropName(0, 0), nullptr);
  Variant v;
  EXPECT_FALSE(comp->GetPropVal(0, &v));
  EXPECT_FALSE(comp->SetPropVal(0, &v));
  EXPECT_FALSE(comp->IsPropReadable(0));
  EXPECT_FALSE(comp->IsPropWritable(0));
  for (int32_t n : {-1, kMethodCount, 1 << 30}) {
    EXPECT_EQ(comp->GetMethodName(n, 0), nullptr);
    EXPECT_EQ(comp->GetNParams(n), 0);
    EXPECT_FALSE(comp->HasRetVal(n));
    EXPECT_FALSE(comp->GetParamDefValue(n, 0, &v));
    EXPECT_FALSE(comp->CallAsFunc(n, &v, nullptr, 0));
    EXPECT_FALSE(comp->CallAsProc(n, nullptr, 0));
  }
  EXPECT_EQ(comp->FindMethod(nullptr), -1);
  EXPECT_EQ(v.type(), 0u);
  EXPECT_TRUE(conn.errors.empty());
}

// ---- The method table ----

TEST_F(AddinHost, EveryMethodIsRegisteredUnderBothNames) {
  // For each method: its number under both names, both names back as platform blocks (freed by
  // takeText), its parameter count, a return value, and no default values.
  ASSERT_EQ(comp->GetNMethods(), kMethodCount);
  for (int i = 0; i < kMethodCount; ++i) {
    const MethodRow& m = kMethods[i];
    SCOPED_TRACE(ascii(m.en));
    EXPECT_EQ(comp->FindMethod(m.en), i);
    EXPECT_EQ(comp->FindMethod(m.ru), i);
    EXPECT_EQ(takeText(mem, comp->GetMethodName(i, 0)), m.en);
    EXPECT_EQ(takeText(mem, comp->GetMethodName(i, 1)), m.ru);
    EXPECT_EQ(comp->GetNParams(i), m.count);
    EXPECT_TRUE(comp->HasRetVal(i));
    Variant v;
    EXPECT_FALSE(comp->GetParamDefValue(i, 0, &v));
  }
  // Lookup is case-sensitive and matches whole names only, so "Ope" does not find Open.
  EXPECT_EQ(comp->FindMethod(u"open"), -1);
  EXPECT_EQ(comp->FindMethod(u"OPEN"), -1);
  EXPECT_EQ(comp->FindMethod(u"Ope"), -1);
}

// Open is method 5. A hit logs its number twice and a miss logs -1. The _GetMethodName 0 line
// comes from SetUp's call. Log lines end in CRLF.
TEST_F(AddinHost, LookupsAreLoggedOnceTheLogIsOn) {
  comp->FindMethod(u"Open");
  comp->FindMethod(u"open");
  const std::string log = logText();
  EXPECT_NE(log.find("[DEBUG] _GetMethodName 0\r\n"), std::string::npos);
  const auto hit = log.find("[DEBUG] _FindMethod: 5\r\n");
  ASSERT_NE(hit, std::string::npos);
  EXPECT_NE(log.find("[DEBUG] _FindMethod: 5\r\n", hit + 1), std::string::npos) << "a hit logs twice";
  EXPECT_NE(log.find("[DEBUG] _FindMethod: -1\r\n"), std::string::npos);
}

// ---- Every forwarding method against the scripted driver ----

struct In {
  // The parameter position the value goes to.
  int index;
  // Which Variant builder the test loop uses for this input.
  enum Kind { Text, Int, Bool, Real } kind;
  std::u16string text;
  // Holds the int, bool (1 or 0) and real inputs alike; the loop casts it back.
  double number = 0;
};
// Text input, for example T(0, u"1") puts "1" into parameter 0.
In T(int i, std::u16string s) { return {i, In::Text, std::move(s)}; }
// Integer input, stored as a double and turned back into an int32 variant.
In I(int i, int v) { return {i, In::Int, {}, static_cast<double>(v)}; }
// Boolean input, stored as 1.0 or 0.0.
In B(int i, bool v) { return {i, In::Bool, {}, v ? 1.0 : 0.0}; }
// Real input, passed on as a type 5 variant.
In D(int i, double v) { return {i, In::Real, {}, v}; }

// An expected out-value: a type 22 text, or with isInt a type 3 integer.
struct Out {
  int index;
  std::u16string text;
  bool isInt = false;
  int number = 0;
};
Out OT(int i, std::u16string s) { return {i, std::move(s)}; }
Out OI(int i, int v) { return {i, {}, true, v}; }

// One forwarding method. The inputs fill some parameters, the answer is scripted for the driver,
// driverArgs are the texts the driver must receive in order, and outs are the values that must
// come back.
struct Forward {
  const char16_t* en;
  const char16_t* ru;
  std::vector<In> inputs;
  Answer1C answer;
  std::vector<std::u16string> driverArgs;
  std::vector<Out> outs;
  // True when the method returns the driver's integer result instead of a boolean True.
  bool intResult = false;
};

// The transparent std::less<> lets the maps be looked up without building a std::string key. By
// default the driver answers kWordTrue.
Answer1C A(std::map<std::string, std::u16string, std::less<>> texts, std::map<std::string, int, std::less<>> ints = {},
           int result = zentor::kWordTrue) {
  Answer1C a;
  a.texts = std::move(texts);
  a.ints = std::move(ints);
  a.result = result;
  return a;
}

const std::vector<Forward>& forwards() {
  // One row per forwarding method: all of kMethods but GetDescription and the two localization
  // methods, 34 in all. Out parameters reach the driver as "". A boolean True arrives as "-1" and
  // False as "0", int 30 as "30", real 1234.5 as "1234.5", and GetLineLength's integer
  // out-parameter as "0".
  static const std::vector<Forward> f = {
      {u"GetInterfaceRevision", u"ПолучитьРевизиюИнтерфейса", {}, A({}, {}, 3002), {}, {}, true},
      {u"GetLastError", u"ПолучитьОшибку", {}, A({{"ErrorDescription", kCyr}}, {}, 17), {u""}, {OT(0, kCyr)}, true},
      {u"GetParameters", u"ПолучитьПараметры", {}, A({{"TableParameters", kLong}}), {u""}, {OT(0, kLong)}},
      {u"SetParameter", u"УстановитьПараметр", {T(0, u"Порт"), T(1, kNonBmp)}, A({}), {u"Порт", kNonBmp}, {}},
      {u"Open", u"Подключить", {}, A({{"DeviceID", kCyr}}), {u""}, {OT(0, kCyr)}},
      {u"Close", u"Отключить", {T(0, kCyr)}, A({}), {kCyr}, {}},
      {u"DeviceTest",
       u"ТестУстройства",
       {},
       A({{"Description", kNonBmp}, {"DemoModeIsActivated", u"true"}}),
       {u"", u""},
       {OT(0, kNonBmp), OT(1, u"true")}},
      {u"GetAdditionalActions",
       u"ПолучитьДополнительныеДействия",
       {},
       A({{"TableActions", u"<Actions/>"}}),
       {u""},
       {OT(0, u"<Actions/>")}},
      {u"DoAdditionalAction", u"ВыполнитьДополнительноеДействие", {T(0, u"Диагностика")}, A({}), {u"Диагностика"}, {}},
      {u"EquipmentParameters",
       u"ПараметрыОборудования",
       {T(0, u"ККТ")},
       A({{"TableParameters", kCyr}}),
       {u"ККТ", u""},
       {OT(1, kCyr)}},
      {u"ConnectEquipment",
       u"ПодключитьОборудование",
       {T(1, u"ККТ"), T(2, u"<Params/>")},
       A({{"DeviceID", u""}}),
       {u"", u"ККТ", u"<Params/>"},
       {OT(0, u"")}},
      {u"DisconnectEquipment", u"ОтключитьОборудование", {T(0, u"7")}, A({}), {u"7"}, {}},
      {u"EquipmentTest",
       u"ТестированиеОборудования",
       {T(0, u"ККТ"), T(1, u"<p/>")},
       A({{"Description", kCyr}, {"DemoModeIsActivated", u"false"}}),
       {u"ККТ", u"<p/>", u"", u""},
       {OT(2, kCyr), OT(3, u"false")}},
      {u"EquipmentAutoSetup",
       u"АвтонастройкаОборудования",
       {T(1, u"first"), B(3, true), I(4, 30)},
       A({{"EquipmentType", u"ККТ"}, {"ConnectionParams2", kNonBmp}}),
       {u"", u"first", u"", u"-1", u"30"},
       {OT(0, u"ККТ"), OT(2, kNonBmp)}},
      {u"SetApplicationInformation", u"УстановитьИнформациюПриложения", {T(0, kLong)}, A({}), {kLong}, {}},
      {u"GetDataKKT",
       u"ПолучитьПараметрыККТ",
       {T(0, u"1")},
       A({{"TableParametersKKT", kCyr}}),
       {u"1", u""},
       {OT(1, kCyr)}},
      {u"OperationFN", u"ОперацияФН", {T(0, u"1"), I(1, 2), T(2, u"<Fiscal/>")}, A({}), {u"1", u"2", u"<Fiscal/>"}, {}},
      {u"OpenShift",
       u"ОткрытьСмену",
       {T(0, u"1"), T(1, u"<In/>")},
       A({{"OutputParameters", kCyr}}),
       {u"1", u"<In/>", u""},
       {OT(2, kCyr)}},
      {u"CloseShift",
       u"ЗакрытьСмену",
       {T(0, u"1"), T(1, u"<In/>")},
       A({{"OutputParameters", kNonBmp}}),
       {u"1", u"<In/>", u""},
       {OT(2, kNonBmp)}},
      {u"ProcessCheck",
       u"СформироватьЧек",
       {T(0, u"1"), B(1, true), T(2, kLong)},
       A({{"DocumentOutputParameters", kCyr}}),
       {u"1", u"-1", kLong, u""},
       {OT(3, kCyr)}},
      {u"ProcessCorrectionCheck",
       u"СформироватьЧекКоррекции",
       {T(0, u"1"), B(1, false), T(2, u"<Check/>")},
       A({{"DocumentOutputParameters", kNonBmp}}),
       {u"1", u"0", u"<Check/>", u""},
       {OT(3, kNonBmp)}},
      {u"PrintTextDocument", u"НапечататьТекстовыйДокумент", {T(0, u"1"), T(1, kCyr)}, A({}), {u"1", kCyr}, {}},
      {u"CashInOutcome",
       u"НапечататьЧекВнесенияВыемки",
       {T(0, u"1"), T(1, u"<In/>"), D(2, 1234.5)},
       A({}),
       {u"1", u"<In/>", u"1234.5"},
       {}},
      {u"PrintXReport", u"НапечататьОтчетБезГашения", {T(0, u"1"), T(1, u"<In/>")}, A({}), {u"1", u"<In/>"}, {}},
      {u"PrintCheckCopy", u"НапечататьКопиюЧека", {T(0, u"1"), T(1, u"42")}, A({}), {u"1", u"42"}, {}},
      {u"GetCurrentStatus",
       u"ПолучитьТекущееСостояние",
       {T(0, u"1"), T(1, u"<In/>")},
       A({{"OutputParameters", kLong}}),
       {u"1", u"<In/>", u""},
       {OT(2, kLong)}},
      {u"ReportCurrentStatusOfSettlements",
       u"ОтчетОТекущемСостоянииРасчетов",
       {T(0, u"1"), T(1, u"<In/>")},
       A({{"OutputParameters", kCyr}}),
       {u"1", u"<In/>", u""},
       {OT(2, kCyr)}},
      {u"OpenCashDrawer", u"ОткрытьДенежныйЯщик", {T(0, u"1")}, A({}), {u"1"}, {}},
      {u"GetLineLength", u"ПолучитьШиринуСтроки", {T(0, u"1")}, A({}, {{"LineLength", 42}}), {u"1", u"0"}, {OI(1, 42)}},
      {u"OpenSessionRegistrationKM", u"ОткрытьСессиюРегистрацииКМ", {T(0, u"1")}, A({}), {u"1"}, {}},
      {u"CloseSessionRegistrationKM", u"ЗакрытьСессиюРегистрацииКМ", {T(0, u"1")}, A({}), {u"1"}, {}},
      {u"RequestKM",
       u"ЗапросКМ",
       {T(0, u"1"), T(1, u"<RequestKM/>")},
       A({{"RequestKMResult", kNonBmp}}),
       {u"1", u"<RequestKM/>", u""},
       {OT(2, kNonBmp)}},
      {u"GetProcessingKMResult",
       u"ПолучитьРезультатыЗапросаКМ",
       {T(0, u"1")},
       A({{"ProcessingKMResult", kCyr}}, {{"RequestStatus", 2}}),
       {u"1", u"", u"0"},
       {OT(1, kCyr), OI(2, 2)}},
      {u"ConfirmKM", u"ПодтвердитьКМ", {T(0, u"1"), T(1, u"guid-1"), I(2, 1)}, A({}), {u"1", u"guid-1", u"1"}, {}},
  };
  return f;
}

// Each row is run under the English and then the Russian name. Each run clears the journal,
// scripts the answer, builds the parameters and checks the return type and value. It also checks
// that exactly one driver call of that name was made with the expected texts, and that each
// out-value holds the right type and text.
TEST_F(AddinHost, EveryForwardingMethodByBothNames) {
  for (bool russian : {false, true}) {
    for (const Forward& f : forwards()) {
      SCOPED_TRACE(ascii(f.en) + (russian ? " (Russian name)" : ""));
      World1C::instance().clearJournal();
      World1C::instance().script(ascii(f.en), f.answer);
      // The parameter count comes from the kMethods row at the method's number, so the two tables
      // must agree.
      const int count = kMethods[comp->FindMethod(f.en)].count;
      std::vector<Variant> p = params(count);
      for (const In& in : f.inputs) {
        // The "old" block is freed before being overwritten; otherwise it would stay live and fail
        // TearDown.
        releaseValue(mem, p[in.index]);
        switch (in.kind) {
          case In::Text:
            p[in.index] = Variant::wide(mem, in.text);
            break;
          case In::Int:
            p[in.index] = Variant::int32(static_cast<int32_t>(in.number));
            break;
          case In::Bool:
            p[in.index] = Variant::boolean(in.number != 0);
            break;
          case In::Real:
            p[in.index] = Variant::real(in.number);
            break;
        }
      }
      // The parameters move into the call record, so TearDown frees the texts the add-in wrote
      // back.
      Call& c = call(russian ? f.ru : f.en, std::move(p));
      ASSERT_TRUE(c.ok);
      if (f.intResult) {
        EXPECT_EQ(c.ret.type(), 3u);
        EXPECT_EQ(c.ret.i4(), f.answer.result);
      } else {
        EXPECT_EQ(c.ret.type(), 11u);
        EXPECT_TRUE(c.ret.boolean());
      }
      // Only the forwarded call may reach the driver; the Write entries that calls() leaves out do
      // not count.
      EXPECT_EQ(World1C::instance().calls(), std::vector<std::string>{ascii(f.en)});
      EXPECT_TRUE(lastCall().args == f.driverArgs) << "driver arguments";
      for (const Out& o : f.outs) {
        const Variant& v = c.params[o.index];
        if (o.isInt) {
          EXPECT_EQ(v.type(), 3u) << "P" << o.index;
          EXPECT_EQ(v.i4(), o.number) << "P" << o.index;
        } else {
          EXPECT_EQ(v.type(), 22u) << "P" << o.index;
          EXPECT_TRUE(v.text() == o.text) << "P" << o.index;
          // The out-text must be zero-terminated at its stated length, not only sized right.
          EXPECT_EQ(v.wideBuffer()[v.length()], 0) << "terminated";
        }
      }
    }
  }
  // No forwarded call may report an error to the platform.
  EXPECT_TRUE(conn.errors.empty());
}

// A driver answer of 0 still makes the call succeed, with a False return value. GetLastError then
// returns the driver's code 5 and its description, and the description parameter is sent to the
// driver as "".
TEST_F(AddinHost, DriverFalseIsPassedOnAndExplainedByGetLastError) {
  Answer1C no = A({}, {}, 0);
  no.errorCode = 5;
  no.errorDescription = kCyr;
  World1C::instance().script("Close", no);
  Call& closed = call(u"Close", {Variant::wide(mem, u"1")});
  EXPECT_TRUE(closed.ok);
  EXPECT_EQ(closed.ret.type(), 11u);
  EXPECT_FALSE(closed.ret.boolean());

  Call& error = call(u"ПолучитьОшибку", params(1));
  ASSERT_TRUE(error.ok);
  EXPECT_EQ(error.ret.i4(), 5);
  EXPECT_TRUE(error.params[0].text() == kCyr);
  EXPECT_TRUE(lastCall().args == std::vector<std::u16string>{u""}) << "description cleared before the call";

  // Any non-zero driver answer becomes True, not just kWordTrue.
  World1C::instance().script("Close", A({}, {}, 7));  // any non-zero answer is True
  EXPECT_TRUE(call(u"Close", {Variant::wide(mem, u"1")}).ret.boolean());
}

// For each method taking parameters, passing one too few makes the call fail before the driver is
// called. The return variant stays empty, the parameters keep "old", and the log names both
// counts.
TEST_F(AddinHost, TooFewParametersAnswerFalseAndCallNothing) {
  for (int i = 0; i < kMethodCount; ++i) {
    const MethodRow& m = kMethods[i];
    // Methods 10 and 11 are GetLocalizationPattern and SetLocalization.
    if (m.count == 0 || i == 10 || i == 11) continue;  // the localization methods check nothing
    SCOPED_TRACE(ascii(m.en));
    World1C::instance().clearJournal();
    Call& c = call(m.en, params(m.count - 1));
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.ret.type(), 0u);
    EXPECT_TRUE(World1C::instance().calls().empty());
    for (const Variant& p : c.params) EXPECT_TRUE(p.text() == u"old") << "parameters untouched";
    // For ConfirmKM, count 3, the expected text is "Incorrect Params count: 2; Must be: 3".
    EXPECT_NE(logText().find("Incorrect Params count: " + std::to_string(m.count - 1) +
                             "; Must be: " + std::to_string(m.count)),
              std::string::npos);
  }
  // An explicit count of 0 with no parameters is refused like any short call, and only logged.
  EXPECT_FALSE(call(u"Open", {}, 0).ok);
  EXPECT_NE(logText().find("[ERROR] TExtention30 Incorrect Params count: 0; Must be: 1\r\n"), std::string::npos);
  EXPECT_TRUE(conn.errors.empty());

  // The default driver answer gives DeviceID "1". The extra parameter is left as it was.
  Call& more = call(u"Open", params(2));  // more than needed is accepted
  EXPECT_TRUE(more.ok);
  EXPECT_TRUE(more.params[0].text() == u"1");
  EXPECT_TRUE(more.params[1].text() == u"old");
}

// The exact log lines the handlers write: parameter counts, the driver's method names and chosen
// arguments. PrintTextDocument logs its device and document on separate lines.
TEST_F(AddinHost, HandlerLogLines) {
  call(u"Open", params(1));
  call(u"Close", {Variant::wide(mem, u"dev-7")});
  call(u"ProcessCorrectionCheck", params(4));
  call(u"CashInOutcome", params(3));
  call(u"PrintCheckCopy", {Variant::wide(mem, u"1"), Variant::wide(mem, u"42")});
  call(u"PrintTextDocument", {Variant::wide(mem, u"1"), Variant::wide(mem, u"<Document/>")});
  const std::string log = logText();
  for (const char* line :
       {"[DEBUG] TExtention30 Open ParamCount = 1\r\n", "[DEBUG] TDriver30 Open\r\n",
        "[DEBUG] TDriver30 Close: dev-7\r\n", "[DEBUG] TExtention30 ProcessCorrectionCheck v4.4.ParamCount = 4\r\n",
        "[DEBUG] TExtention30 CashInOutcome ParamCount = 3\r\n", "[DEBUG] TDriver30 PrintCheckCopy 1, 42\r\n",
        "[DEBUG] DeviceID 1\r\n", "[DEBUG] DocumentPackage <Document/>\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

// GetInterfaceRevision first writes the family's format, "41" for family 4 or "30" for family 3,
// then calls the driver, and makes no other journal entry.
TEST_F(AddinHost, FormatVersionWrites) {
  const std::u16string revision = build().family == 4 ? u"41" : u"30";
  ASSERT_TRUE(call(u"GetInterfaceRevision", {}).ok);
  const auto j = World1C::instance().journal();
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0].kind, Call1C::Write);
  EXPECT_TRUE(j[0].args == std::vector<std::u16string>{revision});
  EXPECT_EQ(j[1].method, "GetInterfaceRevision");

  // ProcessCheck writes 30 ahead of its count check; its correction sibling writes none.
  World1C::instance().clearJournal();
  // Three of four parameters: the call fails, yet the "30" write has already been made.
  EXPECT_FALSE(call(u"ProcessCheck", params(3)).ok);
  EXPECT_TRUE(formatWrites() == std::vector<std::u16string>{u"30"});
  World1C::instance().clearJournal();
  EXPECT_TRUE(call(u"ProcessCorrectionCheck", params(4)).ok);
  EXPECT_TRUE(formatWrites().empty());
}

// A missing driver object is reported to the platform by GetInterfaceRevision with code 1006, this
// source and description, and scode 0x80004005. Open only logs it and fails. Once the driver is
// installed, the next call creates the object and later calls reuse it, so one creation is
// counted.
TEST_F(AddinHost, DriverNotInstalled) {
  World1C::instance().setInstalled(false);
  // Unguarded: the platform receives the error.
  Call& revision = call(u"GetInterfaceRevision", {});
  EXPECT_FALSE(revision.ok);
  ASSERT_EQ(conn.errors.size(), 1u);
  EXPECT_EQ(conn.errors[0].code, 1006);
  EXPECT_TRUE(conn.errors[0].source == u"Внешняя компонента");
  EXPECT_TRUE(conn.errors[0].description == u"Объект драйвера не установлен");
  EXPECT_EQ(static_cast<uint32_t>(conn.errors[0].scode), 0x80004005u);

  // Guarded: logged and answered False.
  EXPECT_FALSE(call(u"Open", params(1)).ok);
  EXPECT_EQ(conn.errors.size(), 1u);
  EXPECT_NE(logText().find("[ERROR] TExtention30 Объект драйвера не установлен\r\n"), std::string::npos);

  // The next call tries again, and the object is then kept.
  World1C::instance().setInstalled(true);
  EXPECT_TRUE(call(u"PrintCheckCopy", {Variant::wide(mem, u"1"), Variant::wide(mem, u"2")}).ok);
  EXPECT_TRUE(call(u"Open", params(1)).ok);
  EXPECT_EQ(World1C::instance().creations(), 1);
}

// Driver faults never surface as exceptions. A dispatch fault under Open is only logged. A foreign
// fault is reported through AddError. GetInterfaceRevision answers 4004 whatever fault it meets. A
// foreign fault while the driver object is created is reported as well, bringing the count to two.
TEST_F(AddinHost, NoExceptionCrossesIntoThePlatform) {
  Answer1C dispatch;
  dispatch.fault = zentor::Fault::Dispatch;
  dispatch.faultMessage = "Сбой вызова драйвера";
  World1C::instance().script("Open", dispatch);
  EXPECT_FALSE(call(u"Open", params(1)).ok);
  EXPECT_TRUE(conn.errors.empty()) << "a program error inside the guarded part is only logged";
  EXPECT_NE(logText().find("[ERROR] TExtention30 Сбой вызова драйвера\r\n"), std::string::npos);

  Answer1C foreign;
  foreign.fault = zentor::Fault::Foreign;
  World1C::instance().script("Open", foreign);
  EXPECT_FALSE(call(u"Open", params(1)).ok);
  ASSERT_EQ(conn.errors.size(), 1u);
  EXPECT_EQ(conn.errors[0].code, 1006);
  EXPECT_TRUE(conn.errors[0].source == u"Внешняя компонента");

  // The revision answers 4004 whatever the driver raises.
  World1C::instance().script("GetInterfaceRevision", foreign);
  Call& revision = call(u"GetInterfaceRevision", {});
  EXPECT_TRUE(revision.ok);
  EXPECT_EQ(revision.ret.i4(), 4004);

  // A foreign fault while creating the driver object passes through to the bridge.
  Component fresh(library(), build().className());
  ASSERT_TRUE(fresh.Init(conn));
  World1C::instance().setCreationFault(zentor::Fault::Foreign);
  std::vector<Variant> p = params(1);
  Variant ret;
  EXPECT_FALSE(fresh.CallAsFunc(fresh.FindMethod(u"Open"), &ret, p.data(), 1));
  EXPECT_EQ(conn.errors.size(), 2u);
  // These parameters are not in calls, so TearDown would not free their "old" blocks.
  for (auto& v : p) releaseValue(mem, v);
}

// Without Init the component has no connection, so a foreign fault cannot reach the platform and
// conn stays empty.
TEST_F(AddinHost, ErrorBeforeInitIsNotReported) {
  Component bare(library(), build().className());
  Answer1C foreign;
  foreign.fault = zentor::Fault::Foreign;
  World1C::instance().script("Close", foreign);
  std::vector<Variant> p = {Variant::wide(mem, u"1")};
  Variant ret;
  EXPECT_FALSE(bare.CallAsFunc(bare.FindMethod(u"Close"), &ret, p.data(), 1));
  EXPECT_TRUE(conn.errors.empty());
  releaseValue(mem, p[0]);
}

// CallAsProc runs a function with a return value the host never sees, and out-values are still
// written: Open's parameter gets "1". CallAsFunc also accepts a null return pointer.
TEST_F(AddinHost, ProcedureCallOfAFunctionGetsAScratchReturnValue) {
  std::vector<Variant> p = params(1);
  ASSERT_TRUE(comp->CallAsProc(comp->FindMethod(u"Open"), p.data(), 1));
  EXPECT_TRUE(p[0].text() == u"1");
  std::vector<Variant> q = params(1);
  ASSERT_TRUE(comp->CallAsProc(comp->FindMethod(u"GetLastError"), q.data(), 1));
  ASSERT_TRUE(comp->CallAsFunc(comp->FindMethod(u"Open"), nullptr, p.data(), 1));
  for (auto& v : p) releaseValue(mem, v);
  for (auto& v : q) releaseValue(mem, v);
}

TEST_F(AddinHost, SetParameterHandsTheDriverText) {
  struct Case {
    Variant value;
    std::u16string text;
  };
  // Variants are plain bytes, so the wide case and its copy in the call share one block. Only the
  // copy in calls is released, so the block is freed once.
  std::vector<Case> cases = {
      {Variant::boolean(true), u"True"}, {Variant::boolean(false), u"False"},    {Variant::int32(115200), u"115200"},
      {Variant::real(2.5), u"2.5"},      {Variant::wide(mem, kNonBmp), kNonBmp}, {Variant::empty(), u""},
      {Variant::uint32(7), u""}};
  // Every value reaches the driver as text: booleans as True or False, numbers in decimal, texts
  // unchanged. An empty variant and a type 16 unsigned integer both give "".
  for (Case& c : cases) {
    Call& set = call(u"SetParameter", {Variant::wide(mem, u"Port"), c.value});
    EXPECT_TRUE(set.ok);
    EXPECT_TRUE(lastCall().args == (std::vector<std::u16string>{u"Port", c.text})) << ascii(c.text);
    EXPECT_EQ(lastCall().valueKind, "text");
  }
  // The log must name the parameter but never contain its value.
  call(u"SetParameter", {Variant::wide(mem, u"Password"), Variant::wide(mem, u"s3cr3t-Пароль")});
  const std::string log = logText();
  EXPECT_NE(log.find("[DEBUG] TDriver30 SetParameter: Password\r\n"), std::string::npos);
  EXPECT_NE(log.find("[DEBUG] Password\r\n"), std::string::npos);
  EXPECT_EQ(log.find("s3cr3t"), std::string::npos);
}

// The table holds 27 characters (10 + 6 + 11), and only that count may reach the log, not the
// text.
TEST_F(AddinHost, GetParametersLogsOnlyTheLength) {
  World1C::instance().script("GetParameters", A({{"TableParameters", u"<Password>s3cr3t</Password>"}}));
  EXPECT_TRUE(call(u"GetParameters", params(1)).ok);
  const std::string log = logText();
  EXPECT_NE(log.find("GetParameters = (27 characters)"), std::string::npos);
  EXPECT_EQ(log.find("s3cr3t"), std::string::npos);
}

// Both localization methods succeed without a return value, without touching their parameter and
// without any driver journal entry.
TEST_F(AddinHost, LocalizationMethodsDoNothing) {
  for (const char16_t* name : {u"GetLocalizationPattern", u"УстановитьЛокализацию"}) {
    Call& c = call(name, params(1));
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.ret.type(), 0u);
    EXPECT_TRUE(c.params[0].text() == u"old");
  }
  EXPECT_TRUE(World1C::instance().journal().empty());
}

// A platform text is read up to its length field, not its terminator: "12345" with length 3
// arrives as "123". A type 22 with a null pointer and a type 8 narrow text both arrive as "", and
// releaseValue skips their null pointers.
TEST_F(AddinHost, HostTextsAreReadWithinTheirLength) {
  Variant bounded = Variant::wide(mem, u"12345");
  bounded.put(kLengthOffset, uint32_t{3});
  call(u"Close", {bounded});
  EXPECT_TRUE(lastCall().args == std::vector<std::u16string>{u"123"});

  Variant null;
  null.setType(22);
  call(u"Close", {null});
  EXPECT_TRUE(lastCall().args == std::vector<std::u16string>{u""});

  Variant narrowText;  // a narrow text reads as empty
  narrowText.setType(8);
  call(u"Close", {narrowText});
  EXPECT_TRUE(lastCall().args == std::vector<std::u16string>{u""});
}

// When the platform refuses memory, the registered name comes back null and GetMethodName answers
// null. Open fails, leaving its parameter a type 22 text with no buffer. refuse is cleared so the
// component's teardown can allocate again.
TEST_F(AddinHost, RefusedPlatformMemory) {
  mem.refuse = true;
  char16_t* name = reinterpret_cast<char16_t*>(1);
  EXPECT_FALSE(comp->RegisterExtensionAs(&name));
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(comp->GetMethodName(0, 0), nullptr);
  // An out-value that cannot be handed over is a failure, not an empty success.
  Call& open = call(u"Open", params(1));
  EXPECT_FALSE(open.ok);
  EXPECT_EQ(open.params[0].type(), 22u);
  EXPECT_EQ(open.params[0].wideBuffer(), nullptr);
  mem.refuse = false;
}

// ---- The driver description ----

struct Description {
  // The parsed document and the DriverDescription attributes in document order, so tests can check
  // order as well as values.
  pugi::xml_document doc;
  std::vector<std::pair<std::string, std::string>> attributes;
};

// The description is parsed as UTF-16 little-endian, using byte length size * 2. parse_declaration
// keeps the XML declaration as a node.
std::unique_ptr<Description> parseDescription(const std::u16string& text) {
  auto d = std::make_unique<Description>();
  EXPECT_TRUE(d->doc.load_buffer(text.data(), text.size() * 2, pugi::parse_default | pugi::parse_declaration,
                                 pugi::encoding_utf16_le));
  for (auto a : d->doc.child("DriverDescription").attributes()) d->attributes.emplace_back(a.name(), a.value());
  return d;
}

// Attribute names in document order.
std::vector<std::string> names(const Description& d) {
  std::vector<std::string> n;
  for (auto& [k, v] : d.attributes) n.push_back(k);
  return n;
}

// "<missing>" makes an absent attribute fail any comparison with a real value.
std::string attr(const Description& d, const std::string& name) {
  for (auto& [k, v] : d.attributes)
    if (k == name) return v;
  return "<missing>";
}

// The exact attributes and their order a description must have.
const std::vector<std::string> kDescriptionAttributes = {"Name",
                                                         "Description",
                                                         "EquipmentType",
                                                         "IntegrationComponent",
                                                         "MainDriverInstalled",
                                                         "DriverVersion",
                                                         "IntegrationComponentVersion",
                                                         "DownloadURL",
                                                         "LogPath",
                                                         "LogIsEnabled"};

// The expected Name and Description, which differ only in the family's number.
std::string familyName() {
  return build().family == 4 ? "Quorim с передачей данных в ОФД (4.2)" : "Quorim с передачей данных в ОФД (3.2)";
}

// Scripted reads supply the driver's version, log file and log switch. The version holds <, & and
// quotes, so it only matches if the add-in escapes it and the parser restores it. The format
// writes are "40" then "34" for family 4 and "30" then "32" for family 3.
TEST_F(AddinHost, DescriptionWithTheDriverInstalled) {
  auto& w = zentor::World::instance();
  w.addReader("DriverVersion", [](zentor::CallContext& c) { c.setStr("DriverVersion", "4.15 <beta> & \"rc\""); });
  w.addReader("ComLogFile", [](zentor::CallContext& c) { c.setStr("ComLogFile", "/var/log/зентор.log"); });
  w.addReader("LogOn", [](zentor::CallContext& c) { c.setBool("LogOn", true); });

  Call& c = call(u"ПолучитьОписание", params(1));
  ASSERT_TRUE(c.ok);
  EXPECT_TRUE(c.ret.boolean());
  const std::u16string text = c.params[0].text();
  EXPECT_EQ(text.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  auto d = parseDescription(text);
  EXPECT_EQ(names(*d), kDescriptionAttributes);
  EXPECT_EQ(attr(*d, "Name"), familyName());
  EXPECT_EQ(attr(*d, "Description"), familyName());
  EXPECT_EQ(attr(*d, "EquipmentType"), "KKT");
  EXPECT_EQ(attr(*d, "IntegrationComponent"), "true");
  EXPECT_EQ(attr(*d, "MainDriverInstalled"), "true");
  EXPECT_EQ(attr(*d, "DriverVersion"), "4.15 <beta> & \"rc\"");
  // Four numbers joined by dots: each run of digits reads as one "9".
  std::string version;
  bool inNumber = false;
  for (char ch : attr(*d, "IntegrationComponentVersion")) {
    const bool digit = std::isdigit(static_cast<unsigned char>(ch)) != 0;
    if (!digit || !inNumber) version += digit ? '9' : ch;
    inNumber = digit;
  }
  EXPECT_EQ(version, "9.9.9.9") << attr(*d, "IntegrationComponentVersion");
  EXPECT_FALSE(attr(*d, "DownloadURL").empty());
  EXPECT_EQ(attr(*d, "LogPath"), "/var/log/зентор.log");
  EXPECT_EQ(attr(*d, "LogIsEnabled"), "true");

  const auto writes = formatWrites();
  EXPECT_TRUE(writes == (build().family == 4 ? std::vector<std::u16string>{u"40", u"34"}
                                             : std::vector<std::u16string>{u"30", u"32"}));
  // Two temporary driver objects: the version from one, the log settings from another.
  int versionObject = 0, logObject = 0;
  // The last read of each property gives the object it was read from; the two objects must be real
  // and different.
  for (const auto& e : w.journal().entries()) {
    if (e.kind != zentor::JournalEntry::Read) continue;
    if (e.name == "DriverVersion") versionObject = e.object;
    if (e.name == "ComLogFile") logObject = e.object;
  }
  EXPECT_NE(versionObject, 0);
  EXPECT_NE(logObject, 0);
  EXPECT_NE(versionObject, logObject);
  EXPECT_NE(logText().find("[DEBUG] TExtention30 GetDescription <?xml"), std::string::npos);
}

// Without the driver the description still succeeds, without reporting an error. It says the
// driver is not installed, gives version "1.0" and writes no format.
TEST_F(AddinHost, DescriptionWithoutTheDriverSaysSo) {
  World1C::instance().setInstalled(false);
  Call& c = call(u"GetDescription", params(1));
  ASSERT_TRUE(c.ok);
  EXPECT_TRUE(c.ret.boolean());
  EXPECT_TRUE(conn.errors.empty());
  auto d = parseDescription(c.params[0].text());
  EXPECT_EQ(names(*d), kDescriptionAttributes);
  EXPECT_EQ(attr(*d, "MainDriverInstalled"), "false");
  EXPECT_EQ(attr(*d, "DriverVersion"), "1.0");
  EXPECT_TRUE(formatWrites().empty());
}

// When the driver object cannot be created, GetDescription fails. It leaves its parameter as it
// was and only logs the creation message.
TEST_F(AddinHost, DescriptionFailsWhenTheFullDriverCannotBeCreated) {
  zentor::World::instance().failCreation = "Класс не зарегистрирован";
  Call& c = call(u"GetDescription", params(1));
  EXPECT_FALSE(c.ok);
  EXPECT_TRUE(c.params[0].text() == u"old");
  EXPECT_TRUE(conn.errors.empty());
  EXPECT_NE(logText().find("[ERROR] TExtention30 Класс не зарегистрирован\r\n"), std::string::npos);
}

}  // namespace
