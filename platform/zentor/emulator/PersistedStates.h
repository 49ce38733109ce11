#pragma once
// The forms of what the emulated register keeps (Store.h). One list of fields serves both
// ways: a state's field list calls io(field) for each field in order; FormOut writes the
// fields, FormIn reads them back into the same places, so saving and loading cannot
// disagree. A form starts with its version byte: a field added later is read only from
// forms of its version on, and a form of a version this build does not know is refused
// whole (and then never written over).

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "Emulator.h"
#include "Store.h"
#include "ZentorTypes.h"

namespace zentor {

struct Device;

// S is T, or T const: one field list serves the writer (const) and the reader.
template <class S, class T>
concept FormOf = std::same_as<std::remove_const_t<S>, T>;

// True inside a field list that is reading.
template <class Io>
inline constexpr bool kReading = std::decay_t<Io>::reading;

// A field that is one value: io(value).
inline constexpr auto field = [](auto& io, auto& v) { io(v); };

// Days from the year 1 to 9999: what a date-time can hold.
inline bool isDateTimeValue(double days) { return std::isfinite(days) && days >= -693594.0 && days <= 2958466.0; }

class FormOut {
 public:
  static constexpr bool reading = false;
  explicit FormOut(int version) : version_(version) { w_.u8(static_cast<uint8_t>(version)); }
  int version() const { return version_; }

  void operator()(const int& v) { w_.num(v); }
  void operator()(const int64_t& v) { w_.num(v); }
  void operator()(const unsigned& v) { w_.num(v); }
  void operator()(const bool& v) { w_.num(v ? 1 : 0); }
  void operator()(const std::string& v) { w_.str(v); }
  void operator()(const Currency& v) { w_.num(v.raw); }
  void operator()(const TDateTime& v) { w_.num(std::bit_cast<int64_t>(v.value)); }
  void operator()(const double& v) { w_.num(std::bit_cast<int64_t>(v)); }
  void operator()(const TVariant& v);
  void byte(const uint8_t& v) { w_.u8(v); }
  template <class V> void ranged(const V& v, int64_t, int64_t) { w_.num(static_cast<int64_t>(v)); }
  void fail() {}

  // A count, then each element through f(io, element); a reader takes at most `most`.
  template <class C, class F> void list(const C& c, F f, size_t most = SIZE_MAX) {
    (void)most;
    w_.num(static_cast<int64_t>(c.size()));
    for (const auto& e : c) f(*this, e);
  }
  // The elements without a count: they run to the end of the form.
  template <class C, class F> void rest(const C& c, F f) {
    for (const auto& e : c) f(*this, e);
  }
  // Exactly n elements (the form gives n before them).
  template <class C, class F> void exactly(const C& c, size_t n, F f) {
    (void)n;
    for (const auto& e : c) f(*this, e);
  }
  // A count, then each key and its value through f(io, value).
  template <class M, class F> void map(const M& m, F f) {
    w_.num(static_cast<int64_t>(m.size()));
    for (const auto& [k, v] : m) {
      (*this)(k);
      f(*this, v);
    }
  }
  // Every element of a fixed array, no count.
  template <class A, class F> void each(const A& a, F f) {
    for (const auto& e : a) f(*this, e);
  }

  std::string take() { return w_.take(); }

 private:
  ByteWriter w_;
  int version_;
};

class FormIn {
 public:
  static constexpr bool reading = true;
  // newest: the version this build writes; every earlier one is read as it was written.
  FormIn(std::string_view form, int newest) : r_(form) {
    version_ = r_.u8();
    if (version_ < 1 || version_ > newest) r_.fail();
  }
  int version() const { return version_; }

  void operator()(int& v) { v = static_cast<int>(r_.num(INT_MIN, INT_MAX)); }
  void operator()(int64_t& v) { v = r_.num(); }
  void operator()(unsigned& v) { v = static_cast<unsigned>(r_.num(0, UINT_MAX)); }
  void operator()(bool& v) { v = r_.num(0, 1) != 0; }
  void operator()(std::string& v) { v = r_.str(); }
  void operator()(Currency& v) { v.raw = r_.num(); }
  void operator()(TDateTime& v) {
    v.value = std::bit_cast<double>(r_.num());
    if (!isDateTimeValue(v.value)) fail();
  }
  void operator()(double& v) {
    v = std::bit_cast<double>(r_.num());
    if (!std::isfinite(v)) fail();
  }
  void operator()(TVariant& v);
  void byte(uint8_t& v) { v = r_.u8(); }
  template <class V> void ranged(V& v, int64_t lo, int64_t hi) { v = static_cast<V>(r_.num(lo, hi)); }
  void fail() { r_.fail(); }

  // Every element takes a byte at least, so no count exceeds the bytes left.
  template <class C, class F> void list(C& c, F f, size_t most = SIZE_MAX) {
    const int64_t n = r_.num(0, static_cast<int64_t>(std::min(most, r_.remaining())));
    c.clear();
    for (int64_t i = 0; i < n && r_.ok(); ++i) {
      typename C::value_type e{};
      f(*this, e);
      c.push_back(std::move(e));
    }
  }
  template <class C, class F> void rest(C& c, F f) {
    c.clear();
    while (r_.ok() && !r_.atEnd()) {
      typename C::value_type e{};
      f(*this, e);
      c.push_back(std::move(e));
    }
  }
  template <class C, class F> void exactly(C& c, size_t n, F f) {
    c.clear();
    if (n > r_.remaining()) fail();
    for (size_t i = 0; i < n && r_.ok(); ++i) {
      typename C::value_type e{};
      f(*this, e);
      c.push_back(std::move(e));
    }
  }
  template <class M, class F> void map(M& m, F f) {
    const int64_t n = r_.num(0, static_cast<int64_t>(r_.remaining()));
    m.clear();
    for (int64_t i = 0; i < n && r_.ok(); ++i) {
      typename M::key_type k{};
      (*this)(k);
      typename M::mapped_type v{};
      f(*this, v);
      if (!m.emplace(std::move(k), std::move(v)).second) fail();  // a key twice: not a form we wrote
    }
  }
  template <class A, class F> void each(A& a, F f) {
    for (auto& e : a) f(*this, e);
  }

  bool ok() const { return r_.ok(); }
  // Read to its last byte and no further: the form was whole.
  bool whole() const { return r_.atEnd(); }

 private:
  ByteReader r_;
  int version_ = 0;
};

// Why a kept form is refused when no more is known: a form this build does not read
// (damaged, or a newer program's).
inline constexpr const char* kFormNotRead = "запись в форме, которую эта программа не читает";

struct FnDocumentInfo;

// An FN document's record form, and one read back (false when it is not one).
std::string fnDocumentForm(const FnDocumentInfo& doc);
bool readFnDocument(std::string_view form, FnDocumentInfo& doc);

// The driver's saved settings (World::settingNames) as their form, and a form read back
// onto settings: only the names this driver saves, each of its declared type. False, with
// settings untouched, for a form that is not one.
std::string settingsForm(const SettingValues& settings);
// The driver's settings before anything was saved.
SettingValues defaultDriverSettings();
bool loadSettingsForm(std::string_view form, SettingValues& settings);

}  // namespace zentor
