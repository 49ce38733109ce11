#pragma once
// Value types of the driver's properties.

#include <cstdint>
#include <string>
#include <variant>

namespace zentor {

// Declared type of a property. Bytes is a text property that carries raw bytes
// (one character a byte), kept apart from text so no code page touches it.
enum class PropType { Int, Int64, Str, Bool, Currency, DateTime, Double, Variant, Bytes };

const char* propTypeName(PropType t);

// Fixed point with four decimals, as the driver's currency properties carry amounts.
struct Currency {
  int64_t raw = 0;  // value * 10000

  static Currency fromRaw(int64_t r) { return Currency{r}; }
  static Currency fromDouble(double v);
  static Currency fromUnits(int64_t units) { return Currency{units * 10000}; }
  double toDouble() const { return static_cast<double>(raw) / 10000.0; }
  friend bool operator==(Currency a, Currency b) = default;
  friend auto operator<=>(Currency a, Currency b) = default;
};

// Days since 1899-12-30 with the time of day as the fraction, as the driver's
// date-time properties carry them.
struct TDateTime {
  double value = 0;
  friend bool operator==(TDateTime a, TDateTime b) = default;
};

TDateTime encodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0, int msec = 0);
void decodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& msec);

// The one variant property (ModelParamValue) holds one of these.
using TVariant = std::variant<std::monostate, bool, int64_t, double, std::string>;

// Text form of a variant as the driver's clients read it ("" for empty, "True"/"False").
std::string variantToText(const TVariant& v);

}  // namespace zentor
