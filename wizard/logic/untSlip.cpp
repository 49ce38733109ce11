/*
 * Lays out fixed-width slip lines, counting UTF-8 characters rather than bytes, and centres, cuts
 * or pads each text before adding it to FLines.
 */
#include "untSlip.h"

#include "Utf8.h"

namespace {

std::string blanks(long long count) { return count > 0 ? std::string(std::size_t(count), ' ') : std::string(); }

long long charCount(std::string_view s) { return static_cast<long long>(utf8Length(s)); }

}  // namespace

void TSlip::AddStr(std::string_view text, bool centred) {
  if (centred) {
    // Width 32 and a 10-character text give 11 blanks; a text wider than the slip gives a negative
    // count, and blanks turns that into no indent.
    FLines.push_back(blanks((FWidth - charCount(text)) / 2) + std::string(text));
    return;
  }
  if (FWidth <= 0) {  // nothing to wrap at: cutting into empty pieces would never end
    if (!text.empty()) FLines.emplace_back(text);
    return;
  }
  while (!text.empty()) {
    const std::string_view piece = utf8Left(text, std::size_t(FWidth));
    FLines.emplace_back(piece);
    text.remove_prefix(piece.size());
  }
}

void TSlip::AddPair(std::string_view label, std::string_view value) {
  if (!FRightAligned) {
    AddPair2(label, value);
    return;
  }
  // Width 32, an 8-character label and a 5-character value give 19 blanks. At least one blank
  // always stays, and a line that is too long is then wrapped by AddStr.
  long long n = FWidth - charCount(label) - charCount(value);
  if (n < 1) n = 1;
  AddStr(std::string(label) + blanks(n) + std::string(value), false);
}

void TSlip::AddPair2(std::string_view label, std::string_view value) {
  FLines.push_back(std::string(label) + blanks(FWidth2 - charCount(label)) + ": " + std::string(value));
}
