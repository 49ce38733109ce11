/*
 * Implements the baud-code lookups, the busy retry, the logical-table lookup, the FVLN split and
 * the registration number declared beside it. The registration-number helpers feed each other:
 * registrationNumber fits each input with rnmField, turns the joined fields into check bytes with
 * rnmCheckBytes, then fits the CRC's decimal text to six characters.
 */
#include "ZentorFacts.h"

#include <algorithm>
#include <cmath>

#include "Clock.h"
#include "Crc16.h"
#include "StringUtils.h"
#include "Utf8.h"

namespace qx {

int baudRateOfCode(int code, int unknownRate) {
  // A code is an index into kBaudRates: code 6 gives 115200, while -1 or 10 gives the caller's
  // unknownRate.
  return code >= 0 && code < static_cast<int>(kBaudRates.size()) ? kBaudRates[code] : unknownRate;
}

int baudCodeOfRate(int rate, int unknownCode) {
  const auto it = std::find(kBaudRates.begin(), kBaudRates.end(), rate);
  // The code is the rate's position: 115200 gives 6, and a rate not in the table, such as 14400,
  // gives unknownCode.
  return it == kBaudRates.end() ? unknownCode : static_cast<int>(it - kBaudRates.begin());
}

int repeatWhileBusy(std::span<const int> busyCodes, BusyRetry retry, const std::function<int()>& call,
                    const std::function<void()>& beforeRetry) {
  const auto busy = [&](int code) { return std::find(busyCodes.begin(), busyCodes.end(), code) != busyCodes.end(); };
  int code = call();
  // attempt counts the calls made so far, so attempts 3 means at most three calls and two pauses;
  // attempts 0 or 1 still makes the first call.
  for (int attempt = 1; busy(code) && attempt < retry.attempts; ++attempt) {
    if (beforeRetry) beforeRetry();
    sleepMs(retry.pauseMs);
    code = call();
  }
  return code;
}

int logicalTableParam(int table, std::span<const int> mapped) {
  if (std::find(mapped.begin(), mapped.end(), table) == mapped.end()) return 0;
  for (const auto& t : kLogicalTables)
    if (t.table == table) return t.modelParam;
  return 0;
}

FvlnDigits fvlnDigits(double value) {
  int point = 0;
  long double scaled = value;
  // Multiplies by ten until the value is whole within a relative tolerance: 1.25 becomes 125 with
  // point 2. After eight decimals whatever is left is rounded.
  while (point < 8 && std::fabs(scaled - std::round(scaled)) > 1e-9L * std::max(1.0L, scaled)) {
    scaled *= 10;
    ++point;
  }
  return {point, std::round(scaled)};
}

std::string rnmField(std::string_view text, int width, RnmInput input) {
  const bool bytes = input.characters == RnmInput::Bytes;
  if (bytes && input.cut) return AddLeadingZeros(text, width);
  const std::size_t length = bytes ? text.size() : utf8Length(text);
  if (width <= 0) return input.cut ? std::string() : std::string(text);
  const auto n = static_cast<std::size_t>(width);
  // The cut counts characters; for UTF-8 the byte length of n characters comes from utf8Prefix.
  if (length >= n) return std::string(input.cut ? text.substr(0, bytes ? n : utf8Prefix(text, n)) : text);
  // Width 6 and the CRC text "4660" give "004660".
  return std::string(n - length, '0') + std::string(text);
}

std::string rnmCheckBytes(std::string_view text, RnmInput input) {
  if (input.characters == RnmInput::Bytes) return std::string(text);
  std::string bytes;
  // Only each code point's low byte takes part, so U+0410 contributes 0x10.
  for (char32_t c : utf8CodePoints(text)) bytes += static_cast<char>(c & 0xFF);
  return bytes;
}

std::string registrationNumber(std::string_view number, std::string_view inn, std::string_view serial, RnmInput input) {
  const std::string n = rnmField(number, 10, input);
  const std::string fields = n + rnmField(inn, 12, input) + rnmField(serial, 20, input);
  // CRC-16 with polynomial 0x1021 and initial value 0xFFFF over the joined number, INN and serial
  // fields.
  const std::uint16_t crc = CRCCITT16(rnmCheckBytes(fields, input), 0x1021, 0xFFFF);
  return n + rnmField(std::to_string(crc), 6, input);
}

}  // namespace qx
