#include "Money.h"

#include <algorithm>

namespace zentor {

namespace {

constexpr int64_t kRawPerKopeck = 100;

uint64_t magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// |a| x |b| / d (0 < d < 2^62) in 128 bits, written out so that every build has it: the
// quotient when it fits 63 bits, and the remainder.
std::optional<uint64_t> mulDiv(uint64_t a, uint64_t b, uint64_t d, uint64_t& rest) {
  // The product as two 64-bit halves, from 32-bit pieces.
  const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const uint64_t low = aLo * bLo, mid1 = aHi * bLo, mid2 = aLo * bHi;
  const uint64_t carry = ((low >> 32) + (mid1 & 0xFFFFFFFFu) + (mid2 & 0xFFFFFFFFu)) >> 32;
  const uint64_t hi = aHi * bHi + (mid1 >> 32) + (mid2 >> 32) + carry;
  const uint64_t lo = a * b;
  // Long division, a bit at a time; the remainder stays below d, so below 2^62.
  uint64_t q = 0;
  rest = 0;
  for (int bit = 127; bit >= 0; --bit) {
    rest = rest << 1 | ((bit >= 64 ? hi >> (bit - 64) : lo >> bit) & 1);
    const bool one = rest >= d;
    if (one) rest -= d;
    if (bit >= 63 && one) return std::nullopt;  // the quotient does not fit
    if (one) q |= uint64_t{1} << bit;
  }
  return q;
}

// a x b / d (d > 0), toward zero or half away from zero; nothing beyond kMaxKopecks.
std::optional<int64_t> scaled(int64_t a, int64_t b, int64_t d, bool halfAway) {
  if (d <= 0 || d >= (int64_t{1} << 62)) return std::nullopt;
  uint64_t rest = 0;
  std::optional<uint64_t> q = mulDiv(magnitude(a), magnitude(b), static_cast<uint64_t>(d), rest);
  if (!q) return std::nullopt;
  if (halfAway && rest >= static_cast<uint64_t>(d) - rest) ++*q;
  if (*q > static_cast<uint64_t>(kMaxKopecks)) return std::nullopt;
  const auto v = static_cast<int64_t>(*q);
  return (a < 0) != (b < 0) ? -v : v;
}

}  // namespace

std::optional<Currency> priceTimes(Currency price, int64_t numerator, int64_t denominator) {
  if (denominator <= 0 || denominator > (int64_t{1} << 54)) return std::nullopt;
  const std::optional<int64_t> kopecks = scaled(price.raw, numerator, denominator * kRawPerKopeck, true);
  if (!kopecks) return std::nullopt;
  return Currency::fromRaw(*kopecks * kRawPerKopeck);
}

std::optional<Currency> addSums(Currency a, Currency b) {
  const int64_t x = a.raw / kRawPerKopeck, y = b.raw / kRawPerKopeck;
  if (magnitude(x) > kMaxKopecks || magnitude(y) > kMaxKopecks) return std::nullopt;
  const int64_t sum = x + y;  // no overflow: each lies within 2^48
  if (magnitude(sum) > kMaxKopecks) return std::nullopt;
  return Currency::fromRaw(sum * kRawPerKopeck);
}

bool spreadInProportion(std::vector<Currency*>& sums, Currency delta) {
  if (sums.empty()) return delta.raw == 0;
  int64_t total = 0;
  for (const Currency* s : sums) {
    const std::optional<Currency> t = addSums(Currency::fromRaw(total * kRawPerKopeck), *s);
    if (!t) return false;
    total = t->raw / kRawPerKopeck;
  }
  const int64_t spread = delta.raw / kRawPerKopeck;
  if (magnitude(spread) > kMaxKopecks || total + spread < 0) return false;
  std::vector<int64_t> shares(sums.size(), 0);
  int64_t given = 0;
  if (total != 0) {
    for (size_t i = 0; i + 1 < sums.size(); ++i) {
      // Toward zero: what is left has the sign of the whole and goes to the last.
      shares[i] = scaled(spread, sums[i]->raw / kRawPerKopeck, total, false).value_or(0);
      given += shares[i];
    }
  }
  int64_t left = spread - given;
  for (size_t i = sums.size(); i-- > 0 && left != 0;) {
    const int64_t room = sums[i]->raw / kRawPerKopeck + shares[i];  // what a discount may still take
    const int64_t take = left > 0 ? left : std::max(left, -room);
    shares[i] += take;
    left -= take;
  }
  for (size_t i = 0; i < sums.size(); ++i) sums[i]->raw += shares[i] * kRawPerKopeck;
  return true;
}

}  // namespace zentor
