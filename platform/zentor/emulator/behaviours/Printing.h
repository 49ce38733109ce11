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
// a line; an empty text is one empty line), each as printedText and wrapped every
// wrapWidth characters when wrapWidth is above 0.
void printText(Device& d, std::string_view text, int wrapWidth = 0);

// A text as the register prints it, in its code page CP866 and back to UTF-8: "?" for each
// character CP866 lacks (as the FN keeps a text), and a reference "&#N;" as CP866's
// character N ("?" for a code with no printable character).
std::string printedText(std::string_view utf8);
// A text to print as it stands: each "&" written as its reference, so nothing in it reads
// as one. For what the register already holds, such as the FN's texts.
std::string literalText(std::string_view text);

// An amount as printed: rubles, a point and two digits of kopecks ("-12.50").
std::string amountText(Currency c);
// A date and time as printed: "dd.mm.yyyy hh:mm".
std::string dateTimeText(TDateTime dt);

}  // namespace zentor
