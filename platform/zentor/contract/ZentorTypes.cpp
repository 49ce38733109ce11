/*
 * Converts the driver's property values between forms: type names for messages, currency amounts
 * with four decimals, and dates as TDateTime day counts. encodeDateTime and decodeDateTime work
 * through the civil-date helpers, counting days against the 1899-12-30 epoch. variantToText turns
 * the one variant property into the text clients read.
 */
#include "ZentorTypes.h"

#include <cmath>
#include <cstdio>

namespace zentor {

// Gives "?" for a value outside the enum's nine members.
const char* propTypeName(PropType t) {
  switch (t) {
    case PropType::Int: return "Int";
    case PropType::Int64: return "Int64";
    case PropType::Str: return "Str";
    case PropType::Bool: return "Bool";
    case PropType::Currency: return "Currency";
    case PropType::DateTime: return "DateTime";
    case PropType::Double: return "Double";
    case PropType::Variant: return "Variant";
    case PropType::Bytes: return "Bytes";
  }
  return "?";
}

// Rounds half away from zero to the nearest ten-thousandth, e.g. 1.23456 gives 12345.6 and so raw
// 12346.
Currency Currency::fromDouble(double v) { return Currency{static_cast<int64_t>(std::llround(v * 10000.0))}; }

namespace {
// Days from 0001-01-01 (proleptic Gregorian) to the given date; 1899-12-30 is day zero of TDateTime.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts January and February with the year before, so each year runs March to February and the
  // leap day falls at its end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of that March-based year, e.g. 1 March gives 0 and 1 January gives 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;  // days since 1970-01-01
}
void civilFromDays(int64_t z, int& y, int& m, int& d) {
  // Turns the day count into one taken from 0000-03-01, matching the base used by daysFromCivil.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
// Worked out once, at static initialisation, as a count of days since 1970-01-01.
const int64_t kDelphiEpoch = daysFromCivil(1899, 12, 30);
}  // namespace

TDateTime encodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  const double days = static_cast<double>(daysFromCivil(year, month, day) - kDelphiEpoch);
  // For example, 1899-12-31 12:00 gives 1 + 0.5 = 1.5, and 1899-12-29 12:00 gives -1 - 0.5 = -1.5.
  const double frac = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
  // Delphi keeps the time fraction positive in magnitude for dates before the epoch.
  return TDateTime{days >= 0 ? days + frac : days - frac};
}

void decodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec) {
  const double whole = std::trunc(dt.value);
  // The time is taken from the fraction's magnitude, so negative values decode the same way
  // encodeDateTime built them.
  int64_t ms = std::llround(std::fabs(dt.value - whole) * 86400000.0);
  int64_t days = static_cast<int64_t>(whole);
  // Rounding can reach a whole day, e.g. a fraction of 0.9999999999 rounds to 86400000 ms; that
  // moves on to 00:00 of the next day, or of the day before for negative values.
  if (ms >= 86400000) {
    ms -= 86400000;
    days += dt.value >= 0 ? 1 : -1;
  }
  civilFromDays(days + kDelphiEpoch, year, month, day);
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

std::string variantToText(const TVariant& v) {
  struct V {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[64];
      // Fifteen significant digits, so a value such as 0.1 prints as "0.1" and not with its binary
      // tail.
      std::snprintf(buf, sizeof buf, "%.15g", d);
      return buf;
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(V{}, v);
}

}  // namespace zentor
