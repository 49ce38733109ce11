// Fiscal data tags: single tags for the document or the operation, and structured
// tags begun, filled and sent (nested when one is begun inside another).
#include "Tags.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

namespace {

std::string unsignedText(int v) { return std::to_string(static_cast<uint32_t>(v)); }

// The byte length the client asked for (1..8), else the fewest bytes that hold v.
int lengthFor(CallContext& c, uint64_t v) {
  const int asked = c.getInt("TagValueLength");
  if (asked >= 1 && asked <= 8) return asked;
  int n = 1;
  while (n < 8 && (v >> (8 * n)) != 0) ++n;
  return n;
}

// A VLN typed as text: whole kopecks, or an amount with decimals turned into kopecks.
bool vlnFromText(const std::string& text, uint64_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  if (text.find_first_of(".,") == std::string::npos) {
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (*end != 0 || errno != 0 || text[0] == '-') return false;
    out = v;
    return true;
  }
  std::string t = text;
  for (char& ch : t)
    if (ch == ',') ch = '.';
  const double v = std::strtod(t.c_str(), &end);
  if (*end != 0 || !(v >= 0) || v > 1e17) return false;
  out = static_cast<uint64_t>(std::llround(v * 100));
  return true;
}

bool fvln(CallContext& c, double v, std::string& out) {
  const int asked = c.getInt("TagValueLength");
  return fvlnBytes(v, asked >= 2 && asked <= 8 ? asked : 0, out);
}

// The tag's value from the property its type uses, as text and as the bytes the FN
// keeps; where two can carry it (VLN, bit field) the one the client wrote last. False
// for an unknown type or a value the type cannot hold.
bool tagValue(CallContext& c, int type, std::string& out, std::string& bytes) {
  const uint32_t number = static_cast<uint32_t>(c.getInt("TagValueInt"));
  switch (type) {
    case 0:
    case 1:
    case 2:
      out = unsignedText(c.getInt("TagValueInt"));
      bytes = littleEndianBytes(number, type == 0 ? 1 : type == 1 ? 2 : 4);
      return true;
    case 3: {
      if (c.writtenAfter("TagValueBin", "TagValueVLN")) {
        bytes = c.get<PropType::Bytes>("TagValueBin");
        out = hexText(bytes);
        return true;
      }
      out = c.getStr("TagValueVLN");
      uint64_t v = 0;
      if (!vlnFromText(out, v)) return false;
      bytes = littleEndianBytes(v, lengthFor(c, v));
      return true;
    }
    case 5:
      if (c.writtenAfter("TagValueBin", "TagValueInt")) {
        bytes = c.get<PropType::Bytes>("TagValueBin");
        out = hexText(bytes);
      } else {
        out = unsignedText(c.getInt("TagValueInt"));
        bytes = littleEndianBytes(number, lengthFor(c, number));
      }
      return true;
    case 6: {
      const TDateTime dt = c.get<PropType::DateTime>("TagValueDateTime");
      out = valueText(PropType::DateTime, dt);
      const double seconds = std::round((dt.value - 25569.0) * 86400.0);
      if (!(seconds >= 0 && seconds <= 4294967295.0)) return false;
      bytes = littleEndianBytes(static_cast<uint64_t>(seconds), 4);
      return true;
    }
    case 7:
      out = c.getStr("TagValueStr");
      bytes = out;
      return true;
    case 8:
      out.clear();
      bytes.clear();
      return true;
    case 9:
      bytes = c.get<PropType::Bytes>("TagValueBin");
      out = hexText(bytes);
      return true;
    case 11: {
      char buf[64];
      const double v = c.get<PropType::Double>("TagValueFVLND");
      std::snprintf(buf, sizeof buf, "%.15g", v);
      out = buf;
      return fvln(c, v, bytes);
    }
    default:
      return false;
  }
}

bool validNumber(int tag) { return tag >= 1 && tag <= 0xFFFF; }

int makeTag(CallContext& c, TagRecord& t) {
  t.number = c.getInt("TagNumber");
  t.type = c.getInt("TagType");
  if (!validNumber(t.number) || !tagValue(c, t.type, t.value, t.bytes)) return kInvalidValue;
  return kOk;
}

int sendTag(CallContext& c, bool operation) {
  TagRecord t;
  if (int rc = makeTag(c, t)) return rc;
  FiscalTags& ft = c.device()->state<FiscalTags>();
  (operation ? ft.operation : ft.document).push_back(std::move(t));
  return kOk;
}

// Closes the innermost structured tag into the one around it, or to the document or the
// operation. TagNumber names it, or still names the last tag added to it (clients send
// right after their last FNAddTag without setting it again).
int sendStlv(CallContext& c, bool operation) {
  FiscalTags& ft = c.device()->state<FiscalTags>();
  if (ft.open.empty()) return kInvalidValue;
  const TagRecord& innermost = ft.open.back();
  const int named = c.getInt("TagNumber");
  if (innermost.number != named && (innermost.items.empty() || innermost.items.back().number != named))
    return kInvalidValue;
  TagRecord t = std::move(ft.open.back());
  ft.open.pop_back();
  if (!ft.open.empty()) ft.open.back().items.push_back(std::move(t));
  else (operation ? ft.operation : ft.document).push_back(std::move(t));
  return kOk;
}

}  // namespace

bool fvlnBytes(double v, int length, std::string& out) {
  if (!(v >= 0) || v > 1e18) return false;
  int point = 0;
  double scaled = v;
  while (point < 8 && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
    scaled *= 10;
    ++point;
  }
  const uint64_t digits = static_cast<uint64_t>(std::llround(scaled));
  int n = length - 1;
  if (length == 0) {
    n = 1;
    while (n < 7 && (digits >> (8 * n)) != 0) ++n;
  }
  out = static_cast<char>(point) + littleEndianBytes(digits, n);
  return true;
}

std::string littleEndianBytes(uint64_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

std::string tagTlv(const TagRecord& t) {
  std::string value;
  if (t.type == 8)
    for (const TagRecord& item : t.items) value += tagTlv(item);
  else
    value = t.bytes;
  return littleEndianBytes(static_cast<uint64_t>(t.number), 2) + littleEndianBytes(value.size(), 2) + value;
}

void registerTagBehaviours(World& w) {
  w.addBehaviour("FNSendTag", [](CallContext& c) { return sendTag(c, false); });
  w.addBehaviour("FNSendTagOperation", [](CallContext& c) { return sendTag(c, true); });
  w.addBehaviour("FNBeginSTLVTag", [](CallContext& c) {
    const int tag = c.getInt("TagNumber");
    if (!validNumber(tag)) return static_cast<int>(kInvalidValue);
    c.device()->state<FiscalTags>().open.push_back({tag, 8, {}, {}, {}});
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNAddTag", [](CallContext& c) {
    FiscalTags& ft = c.device()->state<FiscalTags>();
    if (ft.open.empty()) return static_cast<int>(kInvalidValue);
    TagRecord t;
    if (int rc = makeTag(c, t)) return rc;
    ft.open.back().items.push_back(std::move(t));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNSendSTLVTag", [](CallContext& c) { return sendStlv(c, false); });
  w.addBehaviour("FNSendSTLVTagOperation", [](CallContext& c) { return sendStlv(c, true); });
}

}  // namespace zentor
