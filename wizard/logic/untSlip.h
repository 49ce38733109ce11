#pragma once
// Fixed-width text layout of the registration report. Widths count characters of UTF-8 text.

#include <string>
#include <string_view>
#include <vector>

class TSlip {
 public:
  explicit TSlip(int AWidth) : FWidth(AWidth) {}

  void Clear() { FLines.clear(); }
  // Centred: one line, however long. Otherwise cut into lines of the width (a width of 0 or
  // less leaves the text whole); an empty text adds nothing.
  void AddStr(std::string_view text, bool centred);
  // Right-aligned: label and value at the two ends of the width, wrapping when too long.
  // Otherwise AddPair2.
  void AddPair(std::string_view label, std::string_view value);
  // Label, blanks up to Width2, ": " and the value, as one line.
  void AddPair2(std::string_view label, std::string_view value);

  int Width() const { return FWidth; }
  int Width2() const { return FWidth2; }
  void SetWidth2(int value) { FWidth2 = value; }
  bool RightAligned() const { return FRightAligned; }
  void SetRightAligned(bool value) { FRightAligned = value; }

  std::vector<std::string> FLines;

 private:
  int FWidth;
  int FWidth2 = 0;
  bool FRightAligned = false;
};
