#pragma once
// What the register prints goes to Device::paper, one line each.

#include <string>
#include <string_view>

#include "ZentorTypes.h"

namespace zentor {

struct Device;

// Lines printed for a cut of the paper (CutType False: full, True: partial).
inline constexpr std::string_view kFullCutLine = "-------- полная отрезка --------";
inline constexpr std::string_view kPartialCutLine = "------- неполная отрезка -------";

// Prints text onto the paper: one line per line of the text (CR, LF or CR LF end
// a line; an empty text is one empty line), each wrapped every wrapWidth
// characters when wrapWidth is above 0.
void printText(Device& d, std::string_view text, int wrapWidth = 0);

// An amount as printed: rubles, a point and two digits of kopecks ("-12.50").
std::string amountText(Currency c);
// A date and time as printed: "dd.mm.yyyy hh:mm".
std::string dateTimeText(TDateTime dt);

}  // namespace zentor
