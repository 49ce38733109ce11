// The bridge in-process: value readers and writers, the registry's defaults and
// procedures, and the text conversions.

#include <filesystem>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "FakeHost.h"
#include "v8napi.h"

namespace {

// Builds a wide-text variant that points at the caller's buffer and takes its length as given.
// This lets tests pass a length shorter than the buffer, an embedded null, or a null pointer with
// a nonzero length.
V8Variant wide(const char16_t* s, uint32_t len) {
  V8Variant v{};
  v.vt = vtPWStr;
  v.VarEnum.vtRecWideString.pwstrVal = const_cast<char16_t*>(s);
  v.VarEnum.vtRecWideString.wstrLen = len;
  return v;
}
// The length is counted up to the first null, so u"" gives a variant of length 0.
V8Variant wide(const char16_t* s) { return wide(s, static_cast<uint32_t>(std::char_traits<char16_t>::length(s))); }

template <class T>
V8Variant value(uint32_t type, T x) {
  V8Variant v{};
  // Copies the raw bytes of x into the start of the union. Because v{} zeroed it first, the bytes
  // past sizeof x stay zero; for example, a uint8_t 2 stored under vtBool has nothing else set.
  std::memcpy(&v.VarEnum, &x, sizeof x);
  v.vt = type;
  return v;
}

struct Owner : TV8UserObject {
  fakehost::HostMemory mem;
  // Points the object's memory manager at the fake host memory, so the writers' allocations and
  // releases can be counted through mem.
  Owner() { V8MM = reinterpret_cast<TV8MemoryManager*>(&mem); }
};

TEST(V8Readers, Integers) {
  struct Case {
    V8Variant v;
    int32_t want;
  } cases[] = {
      {value(vtI4, int32_t{-7}), -7},
      {value(vtI2, int16_t{-300}), -300},
      {value(vtI1, int8_t{-5}), -5},
      {value(vtUI1, uint8_t{200}), 200},
      {value(vtUI2, uint16_t{60000}), 60000},
      {value(vtUI4, uint32_t{0xFFFFFFFF}), -1},
      {value(vtError, int32_t{42}), 42},
      {value(vtR8, 3.9), 3},
      {value(vtR8, -3.9), -3},
      {value(vtR4, 2.5f), 2},
      {value(vtDate, 45000.75), 45000},
      {value(vtR8, 1e20), std::numeric_limits<int32_t>::max()},
      {value(vtR8, std::nan("")), 0},
      {wide(u"12"), 12},
      {wide(u"-12"), -12},
      {wide(u"12a"), 0},
      {wide(u""), 0},
      {wide(u"99999999999"), 0},
      {value(vtBool, true), 0},
      {value(vtI4 | 0x2000u, int32_t{9}), 9},  // only the low 12 bits are the type
  };
  // Worked cases: doubles truncate toward zero (3.9 gives 3, -3.9 gives -3), 1e20 saturates to
  // INT32_MAX, and NaN gives 0. Texts must parse completely and fit in int32, so "12a" and
  // "99999999999" give 0. vtUI4 0xFFFFFFFF reads back as -1, and vtBool reads as 0.
  for (const Case& c : cases) EXPECT_EQ(V8GetInt(c.v), c.want) << "type " << c.v.vt;
}

TEST(V8Readers, BooleansDoublesTextsAndVariants) {
  EXPECT_FALSE(V8GetBool(value(vtI4, int32_t{0})));
  EXPECT_TRUE(V8GetBool(value(vtI4, int32_t{5})));
  // Any nonzero byte under vtBool counts as true, not just 1.
  EXPECT_TRUE(V8GetBool(value(vtBool, uint8_t{2})));
  EXPECT_FALSE(V8GetBool(value(vtBool, uint8_t{0})));

  EXPECT_EQ(V8GetDouble(wide(u"2.5")), 2.5);
  EXPECT_EQ(V8GetDouble(wide(u"x")), 0.0);
  // Text that parses as infinity is rejected and gives 0.0. Unlike the integer reader, the double
  // reader returns 0.0 for vtUI4.
  EXPECT_EQ(V8GetDouble(wide(u"inf")), 0.0);
  EXPECT_EQ(V8GetDouble(value(vtI4, int32_t{3})), 3.0);
  EXPECT_EQ(V8GetDouble(value(vtUI4, uint32_t{3})), 0.0);

  EXPECT_EQ(V8GetWString(wide(u"abcdef", 3)), u"abc");
  EXPECT_EQ(V8GetWString(wide(u"ab\0cd", 5)), u"ab");
  // Text stops at the stated length or the first null, whichever comes first. A null pointer gives
  // empty text whatever length is stated.
  EXPECT_EQ(V8GetWString(wide(nullptr, 9)), u"");
  V8Variant narrow{};
  narrow.vt = vtPStr;
  narrow.VarEnum.vtRecString.pstrVal = const_cast<char*>("abc");
  narrow.VarEnum.vtRecString.strLen = 3;
  // Narrow vtPStr text is not converted by the wide reader.
  EXPECT_EQ(V8GetWString(narrow), u"");

  EXPECT_EQ(V8ToVariant(value(vtI4, int32_t{4})), TV8Value(int32_t{4}));
  EXPECT_EQ(V8ToVariant(value(vtR8, 0.5)), TV8Value(0.5));
  EXPECT_EQ(V8ToVariant(value(vtBool, true)), TV8Value(true));
  EXPECT_EQ(V8ToVariant(wide(u"t")), TV8Value(std::u16string(u"t")));
  EXPECT_EQ(V8ToVariant(narrow), TV8Value(std::u16string()));
  // Only integer, double, boolean and wide-text variants keep their value; vtPStr and vtUI4 both
  // become an empty u16string.
  EXPECT_EQ(V8ToVariant(value(vtUI4, uint32_t{1})), TV8Value(std::u16string()));
}

TEST(V8Writers, UIntSwitchesToDoubleAboveTheSignedRange) {
  Owner o;
  V8Variant v{};
  o.V8SetUInt(v, 2147483647u);
  EXPECT_EQ(v.vt, vtUI4);
  EXPECT_EQ(v.VarEnum.ulVal, 2147483647u);
  // 2147483648 no longer fits int32, so it is stored as a vtR8 double instead of vtUI4.
  o.V8SetUInt(v, 2147483648u);
  EXPECT_EQ(v.vt, vtR8);
  EXPECT_EQ(v.VarEnum.dblVal, 2147483648.0);
  o.V8SetUInt64(v, 18446744073709551615ull);
  EXPECT_EQ(v.vt, vtR8);
  EXPECT_EQ(v.VarEnum.dblVal, 18446744073709551615.0);
}

TEST(V8Writers, TextsGoIntoPlatformMemoryAndAreReleasedOnOverwrite) {
  Owner o;
  V8Variant v{};
  ASSERT_TRUE(o.V8SetWString(v, u"Касса"));
  EXPECT_EQ(v.vt, vtPWStr);
  EXPECT_EQ(v.VarEnum.vtRecWideString.wstrLen, 5u);
  // Five characters are allocated with a sixth null terminator after them.
  EXPECT_EQ(v.VarEnum.vtRecWideString.pwstrVal[5], 0);
  ASSERT_TRUE(o.V8SetPChar(v, "abc"));  // releases the wide text
  // The overwrite released the wide block, so exactly one block, the narrow text, is live.
  EXPECT_EQ(o.mem.live(), 1u);
  EXPECT_EQ(v.vt, vtPStr);
  EXPECT_STREQ(v.VarEnum.vtRecString.pstrVal, "abc");
  const uint8_t blob[] = {0, 1, 2};
  ASSERT_TRUE(o.V8SetBlob(v, blob, 3));
  EXPECT_EQ(v.vt, vtBlob);
  EXPECT_EQ(v.VarEnum.vtRecString.strLen, 3u);
  ASSERT_TRUE(o.V8SetWString(v, u""));  // an empty text is a 2-byte block
  // An empty wide text still allocates its terminator: one char16_t, 2 bytes.
  EXPECT_EQ(o.mem.blocks.begin()->second, 2u);

  // Null arguments leave the variant as it is.
  EXPECT_TRUE(o.V8SetPWideChar(v, nullptr));
  EXPECT_TRUE(o.V8SetPChar(v, nullptr));
  EXPECT_TRUE(o.V8SetBlob(v, nullptr, 4));
  // Each null argument returns true and leaves the variant's type as set by the empty text.
  EXPECT_EQ(v.vt, vtPWStr);

  o.mem.refuse = true;
  EXPECT_FALSE(o.V8SetWString(v, u"x"));
  EXPECT_EQ(v.vt, vtPWStr);
  // When allocation is refused, the setter returns false. The old text is already released, so the
  // variant keeps its type with a null pointer, and nothing is live or faulted.
  EXPECT_EQ(v.VarEnum.vtRecWideString.pwstrVal, nullptr);
  EXPECT_EQ(o.mem.live(), 0u);
  EXPECT_TRUE(o.mem.faults.empty());
}

// A class of its own: a procedure, a function with defaults.
struct Probe : TV8UserObject {
  // Static, so the capture-less procedure lambda can count its own runs.
  static inline int procCalls = 0;
};

TEST(V8Registry, DefaultsProceduresAndTheRecord) {
  TClassReg& cls = ClassRegistry().RegisterClass([] { return std::make_unique<Probe>(); }, u"Probe", u"ProbeClass");
  cls.AddProc(
      u"Ping", u"Пинг",
      [](TV8UserObject&, PV8ParamArray, int32_t, TV8AddInDefBase*) {
        ++Probe::procCalls;
        return true;
      },
      0);
  TMethReg& f = cls.AddFunc(
      u"Echo", u"Эхо", [](TV8UserObject&, PV8Variant, PV8ParamArray, int32_t, TV8AddInDefBase*) { return true; }, 3);
  f.DefParams.AddInt(1, 1);
  // Default indices here are 1-based: both ints target index 1, and the host later reads the
  // second one, 2, as parameter 0.
  f.DefParams.AddInt(2, 1);  // the last one registered wins
  f.DefParams.AddWString(u"по умолчанию", 2);
  // TempParam points at the most recently added default.
  EXPECT_EQ(f.DefParams.TempParam, &f.DefParams.Values.back());
  // The advertised names end with the third registration argument, whose length is 10.
  EXPECT_EQ(ClassRegistry().Names().substr(ClassRegistry().Names().size() - 10), u"ProbeClass");

  fakehost::HostMemory mem;
  fakehost::Library self(&GetClassNames, &GetClassObject, &DestroyObject);
  void* record = nullptr;
  ASSERT_EQ(GetClassObject(u"ProbeClass", &record), 1);
  fakehost::Component c(self, u"ProbeClass");
  ASSERT_TRUE(c.setMemManager(mem));
  EXPECT_FALSE(c.HasRetVal(0));
  // Ping is method 0 and has no return value. Calling it as a function still runs it, so after
  // both calls the count is 2.
  EXPECT_TRUE(c.CallAsFunc(0, nullptr, nullptr, 0));  // a procedure called as a function
  EXPECT_TRUE(c.CallAsProc(0, nullptr, 0));
  EXPECT_EQ(Probe::procCalls, 2);

  fakehost::Variant v;
  ASSERT_TRUE(c.GetParamDefValue(1, 0, &v));
  EXPECT_EQ(v.type(), 3u);
  EXPECT_EQ(v.i4(), 2);
  ASSERT_TRUE(c.GetParamDefValue(1, 1, &v));
  EXPECT_EQ(v.type(), 22u);
  EXPECT_TRUE(v.text() == u"по умолчанию");
  // The host receives the text default as a new block in mem, which must be released before the
  // next query.
  EXPECT_EQ(mem.live(), 1u) << "a text default is handed over as a copy in platform memory";
  fakehost::releaseValue(mem, v);
  // Parameter 2 has no registered default, so the query fails.
  EXPECT_FALSE(c.GetParamDefValue(1, 2, &v));
  EXPECT_EQ(DestroyObject(&record), 0);
  EXPECT_TRUE(mem.faults.empty());
}

TEST(TextConversions, RoundTripAndReplacement) {
  const std::string utf8 = "Касса \xF0\x9F\x98\x80 \xF0\x9D\x94\x98";
  EXPECT_EQ(Utf8ToWide(utf8), u"Касса \U0001F600 \U0001D518");
  EXPECT_EQ(WideToUtf8(Utf8ToWide(utf8)), utf8);
  // The invalid byte 0xFF becomes one U+FFFD while its neighbours survive.
  EXPECT_EQ(Utf8ToWide("a\xFF"
                       "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToWide("\xE2\x82"), u"\uFFFD");
  // A truncated or overlong sequence becomes one replacement character, not one per byte.
  EXPECT_EQ(Utf8ToWide("\xC0\xAF"), u"\uFFFD");  // overlong
  // A lone high surrogate is written as the UTF-8 bytes of U+FFFD, followed by the next character.
  EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(AddinLog, FileNameIsASetting) {
  setenv("LODRIX_LOG_FILE", "/somewhere/addin.log", 1);
  EXPECT_EQ(AddinLogFileName(), "/somewhere/addin.log");
  unsetenv("LODRIX_LOG_FILE");
  // Saves the caller's XDG_STATE_HOME so it can be restored at the end.
  const std::string state = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  const std::string tmp = (std::filesystem::temp_directory_path() / "qxtest-addin-state").string();
  setenv("XDG_STATE_HOME", tmp.c_str(), 1);
  // With no explicit file setting, the log file goes in a folder under the state directory, and
  // that folder is created.
  EXPECT_EQ(AddinLogFileName(), tmp + "/Lodrix1CNative/lll.txt");
  // The folder is the user's own.
  const auto perms = std::filesystem::status(tmp + "/Lodrix1CNative").permissions();
  // Masked to the permission bits, the folder is 0700: owner only.
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  setenv("XDG_STATE_HOME", "relative/path", 1);  // not absolute: ignored, as the base directory rules say
  const std::string home = AddinLogFileName();
  // rfind at position 0 checks for a prefix, so the fallback must start under HOME/.local/state.
  EXPECT_EQ(home.rfind(std::string(std::getenv("HOME")) + "/.local/state/Lodrix1CNative/lll.txt", 0), 0u) << home;
  std::filesystem::remove_all(tmp);
  // Restores the variable, or removes it if it was unset before.
  if (state.empty())
    unsetenv("XDG_STATE_HOME");
  else
    setenv("XDG_STATE_HOME", state.c_str(), 1);
}

}  // namespace
