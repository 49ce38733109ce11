// Printing onto the paper record: strings, wrapped and wide strings, feed and cut.
#include "Printing.h"

#include <algorithm>
#include <cstdio>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "CodePage.h"
#include "FontMetrics.h"
#include "Utf8.h"

namespace zentor {

// Gives "DD.MM.YYYY HH:MM"; seconds and milliseconds are dropped.
std::string dateTimeText(TDateTime dt) {
  int y, mo, d, h, mi, s, ms;
  decodeDateTime(dt, y, mo, d, h, mi, s, ms);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", d, mo, y, h, mi);
  return buf;
}

// raw / 100 truncates toward zero before the sign is taken. Raw 123456 prints "12.34", raw -150
// prints "-0.01", and raw -50 gives kopeck 0, printing "0.00" without a sign.
std::string amountText(Currency c) {
  char buf[40];
  const int64_t kop = c.raw / 100;
  const int64_t a = kop < 0 ? -kop : kop;
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld", kop < 0 ? "-" : "", static_cast<long long>(a / 100),
                static_cast<long long>(a % 100));
  return buf;
}

// Replaces each "&#N;" reference with byte N of CP866, working on the CP866 bytes, and returns the
// result as UTF-8.
std::string printedText(std::string_view utf8) {
  const std::string bytes = utf8ToCodePage(CodePage::Cp866, utf8);
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A reference is ASCII, which no CP866 byte of another character can be.
    size_t end = i + 2;
    int code = 0;
    if (bytes.compare(i, 2, "&#") == 0)
      for (; end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9'; ++end)
        code = std::min(code * 10 + (bytes[end] - '0'), 256);
    // With no digits or no closing ';', the '&' is copied as it is and scanning goes on from the
    // next byte.
    if (end == i + 2 || end >= bytes.size() || bytes[end] != ';') {
      out += bytes[i];
      continue;
    }
    // Control codes and codes past the page's last print nothing a reader could see.
    const bool printable = code >= 0x20 && code != 0x7F && code < 256;
    out += printable ? static_cast<char>(code) : '?';
    // Jumps to the ';', which the loop's increment then steps past.
    i = end;
  }
  return codePageToUtf8(CodePage::Cp866, out);
}

// Escapes '&' as "&#38;" so that printedText prints it back as '&' instead of reading a reference.
std::string literalText(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    if (ch == '&') out += "&#38;";
    else out += ch;
  }
  return out;
}

namespace {

// Wraps at the line as printed, so a reference counts as the one character it prints.
void printLine(Device& d, std::string_view text, int wrapWidth) {
  const std::string printed = printedText(text);
  std::string_view line = printed;
  // Empty text still adds one empty paper line.
  if (wrapWidth <= 0 || line.empty()) {
    d.paper.emplace_back(line);
    return;
  }
  while (!line.empty()) {
    // n is the length utf8Prefix gives for wrapWidth, the part that goes on one paper line.
    const size_t n = utf8Prefix(line, static_cast<size_t>(wrapWidth));
    d.paper.emplace_back(line.substr(0, n));
    line.remove_prefix(n);
  }
}

// The standard font's line width, at which PrintStringWithWrap wraps.
int standardWidth(Device& d) {
  // Without font 1 the width is 0, and printLine then does not wrap.
  const FontMetrics* f = d.state<PrinterFonts>().font(1);
  return f ? fontLineWidth(*f) : 0;
}

}  // namespace

// Splits on CR, LF or CRLF. A final line break adds no extra line, while empty text prints one
// empty line. "a\r\nb\n" gives "a" and "b", and "a\n\nb" gives "a", "" and "b".
void printText(Device& d, std::string_view text, int wrapWidth) {
  size_t start = 0;
  for (;;) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      if (start < text.size() || start == 0) printLine(d, text.substr(start), wrapWidth);
      return;
    }
    printLine(d, text.substr(start, end - start), wrapWidth);
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
}

void registerPrintingBehaviours(World& w) {
  w.addBehaviour("PrintString", [](CallContext& c) {
    printText(*c.device(), c.getStr("StringForPrinting"));
    return kOk;
  });
  w.addBehaviour("PrintWideString", [](CallContext& c) {
    printText(*c.device(), c.getStr("StringForPrinting"));
    return kOk;
  });
  w.addBehaviour("PrintStringWithFont", [](CallContext& c) {
    // The font must exist, but the text is printed unwrapped, the same as PrintString.
    if (!c.device()->state<PrinterFonts>().font(c.getInt("FontType"))) return static_cast<int>(kBadParam);
    printText(*c.device(), c.getStr("StringForPrinting"));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("PrintStringWithWrap", [](CallContext& c) {
    Device& d = *c.device();
    printText(d, c.getStr("StringForPrinting"), standardWidth(d));
    return kOk;
  });
  w.addBehaviour("FeedDocument", [](CallContext& c) {
    const int n = c.getInt("StringQuantity");
    // Feeds 1..255 blank paper lines.
    if (n < 1 || n > 255) return static_cast<int>(kBadParam);
    Device& d = *c.device();
    d.paper.insert(d.paper.end(), static_cast<size_t>(n), std::string());
    return static_cast<int>(kOk);
  });
  w.addBehaviour("CutCheck", [](CallContext& c) {
    // A true CutType records a partial cut, and false records a full cut.
    c.device()->paper.emplace_back(c.getBool("CutType") ? kPartialCutLine : kFullCutLine);
    return kOk;
  });
}

}  // namespace zentor
