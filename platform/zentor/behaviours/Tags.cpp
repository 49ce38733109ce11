// Fiscal data tags: single tags for the document or the operation, and structured
// tags begun, filled and sent (nested when one is begun inside another).
#include "Tags.h"

#include <cstdio>

#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

namespace {

std::string unsignedText(int v) { return std::to_string(static_cast<uint32_t>(v)); }

// The tag's value from the property its type uses; where two can carry it (VLN,
// bit field) the one the client wrote last. False for an unknown type.
bool tagValue(CallContext& c, int type, std::string& out) {
  switch (type) {
    case 0:
    case 1:
    case 2:
      out = unsignedText(c.getInt("TagValueInt"));
      return true;
    case 3:
      out = c.writtenAfter("TagValueBin", "TagValueVLN") ? hexText(c.get<PropType::Bytes>("TagValueBin"))
                                                         : c.getStr("TagValueVLN");
      return true;
    case 5:
      out = c.writtenAfter("TagValueBin", "TagValueInt") ? hexText(c.get<PropType::Bytes>("TagValueBin"))
                                                         : unsignedText(c.getInt("TagValueInt"));
      return true;
    case 6:
      out = valueText(PropType::DateTime, c.get<PropType::DateTime>("TagValueDateTime"));
      return true;
    case 7:
      out = c.getStr("TagValueStr");
      return true;
    case 8:
      out.clear();
      return true;
    case 9:
      out = hexText(c.get<PropType::Bytes>("TagValueBin"));
      return true;
    case 11: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.15g", c.get<PropType::Double>("TagValueFVLND"));
      out = buf;
      return true;
    }
    default:
      return false;
  }
}

bool validNumber(int tag) { return tag >= 1 && tag <= 0xFFFF; }

int makeTag(CallContext& c, TagRecord& t) {
  t.number = c.getInt("TagNumber");
  t.type = c.getInt("TagType");
  if (!validNumber(t.number) || !tagValue(c, t.type, t.value)) return kInvalidValue;
  return kOk;
}

int sendTag(CallContext& c, bool operation) {
  TagRecord t;
  if (int rc = makeTag(c, t)) return rc;
  FiscalTags& ft = c.device()->state<FiscalTags>();
  (operation ? ft.operation : ft.document).push_back(std::move(t));
  return kOk;
}

// Closes the innermost structured tag, which TagNumber must name: into the one
// around it, or to the document or the operation.
int sendStlv(CallContext& c, bool operation) {
  FiscalTags& ft = c.device()->state<FiscalTags>();
  if (ft.open.empty() || ft.open.back().number != c.getInt("TagNumber")) return kInvalidValue;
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
    c.device()->state<FiscalTags>().open.push_back({tag, 8, {}, {}});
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
