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
#include "BinUtils.h"
#include "CodePage.h"
#include "FiscalStorage.h"
#include "TagCodec.h"

namespace zentor {

namespace {

// TagValueInt carries an unsigned 32-bit value, as the driver's integer property does.
uint64_t intValue(CallContext& c) { return static_cast<uint32_t>(c.getInt("TagValueInt")); }

// The byte length the client asked for: 0 for the fewest bytes.
int askedLength(CallContext& c) { return c.getInt("TagValueLength"); }

}  // namespace

bool tagValue(CallContext& c, int number, int type, std::string& bytes) {
  const int length = askedLength(c);
  switch (type) {
    case kTagByte:
    case kTagUInt16:
    case kTagUInt32:
      return encodeFixed(type, intValue(c), bytes);
    case kTagVLN: {
      if (c.writtenAfter("TagValueBin", "TagValueVLN")) {
        bytes = c.get<PropType::Bytes>("TagValueBin");
        return !bytes.empty() && bytes.size() <= 8 && (length == 0 || static_cast<int>(bytes.size()) == length);
      }
      uint64_t v = 0;
      return vlnText(c.getStr("TagValueVLN"), v) && encodeVariable(v, length, bytes);
    }
    case kTagBitField:
      if (c.writtenAfter("TagValueBin", "TagValueInt")) {
        bytes = c.get<PropType::Bytes>("TagValueBin");
        return !bytes.empty() && bytes.size() <= 8 && (length == 0 || static_cast<int>(bytes.size()) == length);
      }
      return encodeVariable(intValue(c), length, bytes);
    case kTagUnixTime:
      return encodeUnixTime(c.get<PropType::DateTime>("TagValueDateTime"), bytes);
    case kTagString:
      return encodeCp866(c.getStr("TagValueStr"), fnTextLimit(number), bytes);
    case kTagSTLV:
      bytes.clear();
      return true;
    case kTagByteArray:
      bytes = c.get<PropType::Bytes>("TagValueBin");
      return bytes.size() <= 0xFFFF;
    case kTagFVLN:
      return encodeFvln(c.get<PropType::Double>("TagValueFVLND"), length, bytes);
    default:
      return false;
  }
}

std::string tagText(const TagRecord& t) {
  const std::string_view bytes = t.bytes;
  auto number = [](std::string_view b) { return BinToInt(b, 1, static_cast<int>(b.size())); };
  switch (t.type) {
    case kTagByte:
    case kTagUInt16:
    case kTagUInt32:
    case kTagBitField:
      return std::to_string(number(bytes));
    case kTagVLN: {
      const uint64_t kopecks = number(bytes);
      return std::to_string(kopecks / 100) + (kopecks % 100 < 10 ? ".0" : ".") + std::to_string(kopecks % 100);
    }
    case kTagUnixTime:
      return valueText(PropType::DateTime, decodeUnixTime(bytes));
    case kTagString:
      return codePageToUtf8(CodePage::Cp866, bytes);
    case kTagSTLV:
      return {};
    case kTagFVLN: {
      // The number of decimals, then the digits.
      if (bytes.empty()) return {};
      const size_t point = static_cast<uint8_t>(bytes[0]);
      std::string digits = std::to_string(number(bytes.substr(1)));
      if (point == 0) return digits;
      if (digits.size() <= point) digits.insert(0, point + 1 - digits.size(), '0');
      return digits.insert(digits.size() - point, ".");
    }
    default:
      if (t.number == 1077 && bytes.size() == 6) return std::to_string(number(bytes.substr(2)));
      return hexText(bytes);
  }
}

bool tagValueAccepted(const TagRecord& t) {
  auto digits = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  };
  switch (t.number) {
    // INNs: 10 digits (an organisation) or 12 (a person); the FN keeps a short one padded with blanks.
    case 1016: case 1018: case 1203: case 1226: case 1228: {
      std::string inn = tagText(t);
      while (!inn.empty() && inn.back() == ' ') inn.pop_back();
      return (inn.size() == 10 || inn.size() == 12) && digits(inn);
    }
    // The agent's and the supplier's texts say something or are not sent.
    case 1005: case 1026: case 1044: case 1073: case 1074: case 1075: case 1171: case 1225:
      return !t.bytes.empty();
    // Agent signs: a mask of the seven kinds of agent, at least one.
    case 1057: case 1222:
      return t.type != kTagByte || (!t.bytes.empty() && static_cast<uint8_t>(t.bytes[0]) >= 1 &&
                                     static_cast<uint8_t>(t.bytes[0]) <= 0x7F);
    default:
      return true;
  }
}

namespace {

bool validNumber(int tag) { return tag >= 1 && tag <= 0xFFFF; }

// A structured tag with one more item still fits a TLV.
bool framesWith(const TagRecord& structured, const TagRecord& item) {
  std::string whole, one;
  return encodeTagTlv(structured, whole) && encodeTagTlv(item, one) && whole.size() - 4 + one.size() <= 0xFFFF;
}

int makeTag(CallContext& c, TagRecord& t) {
  t.number = c.getInt("TagNumber");
  t.type = c.getInt("TagType");
  if (!validNumber(t.number) || !tagValue(c, t.number, t.type, t.bytes)) return kInvalidValue;
  // The FN checks what it keeps.
  if (!tagValueAccepted(t)) return kBadParam;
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
  if (ft.open.size() > 1 && !framesWith(ft.open[ft.open.size() - 2], innermost)) return kInvalidValue;
  TagRecord t = std::move(ft.open.back());
  ft.open.pop_back();
  if (!ft.open.empty()) ft.open.back().items.push_back(std::move(t));
  else (operation ? ft.operation : ft.document).push_back(std::move(t));
  return kOk;
}

}  // namespace

void registerTagBehaviours(World& w) {
  w.addBehaviour("FNSendTag", [](CallContext& c) { return sendTag(c, false); });
  w.addBehaviour("FNSendTagOperation", [](CallContext& c) { return sendTag(c, true); });
  w.addBehaviour("FNBeginSTLVTag", [](CallContext& c) {
    const int tag = c.getInt("TagNumber");
    if (!validNumber(tag)) return static_cast<int>(kInvalidValue);
    c.device()->state<FiscalTags>().open.push_back({tag, kTagSTLV, {}, {}});
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNAddTag", [](CallContext& c) {
    FiscalTags& ft = c.device()->state<FiscalTags>();
    if (ft.open.empty()) return static_cast<int>(kInvalidValue);
    TagRecord t;
    if (int rc = makeTag(c, t)) return rc;
    if (!framesWith(ft.open.back(), t)) return static_cast<int>(kInvalidValue);
    ft.open.back().items.push_back(std::move(t));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNSendSTLVTag", [](CallContext& c) { return sendStlv(c, false); });
  w.addBehaviour("FNSendSTLVTagOperation", [](CallContext& c) { return sendStlv(c, true); });
}

}  // namespace zentor
