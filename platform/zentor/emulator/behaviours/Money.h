#pragma once
// Money on the register: sums are whole kopecks, reckoned from exact integers (prices in the
// driver's ten-thousandths, quantities in millionths or as a fraction) and rounded once,
// half away from zero. A sum the FN could not keep is refused, never wrapped.

#include <cstdint>
#include <optional>
#include <vector>

#include "ZentorTypes.h"

namespace zentor {

// The largest sum the FN keeps in a six-byte amount, in kopecks.
inline constexpr int64_t kMaxKopecks = (int64_t{1} << 48) - 1;

// price x numerator / denominator (denominator > 0) in whole kopecks, rounded half away from
// zero; nothing when the sum lies beyond kMaxKopecks either way.
std::optional<Currency> priceTimes(Currency price, int64_t numerator, int64_t denominator);

// The sum rounded to whole kopecks, half away from zero; nothing beyond kMaxKopecks.
inline std::optional<Currency> wholeKopecks(Currency sum) { return priceTimes(sum, 1, 1); }

// a + b, or nothing when the sum lies beyond kMaxKopecks either way.
std::optional<Currency> addSums(Currency a, Currency b);

// Spreads `delta` (whole kopecks, either sign) over the sums in proportion to each, the
// kopecks left on the last one; a discount takes no sum below zero, what the last cannot
// take goes to the ones before it. All of it goes to the last when the sums are nothing.
// False, sums untouched, when there is nothing to spread it over or it exceeds them.
bool spreadInProportion(std::vector<Currency*>& sums, Currency delta);

}  // namespace zentor
