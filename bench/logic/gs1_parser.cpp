/*
 * Classifies a marking code by its length and, for a DataMatrix, walks its AIs. parse_gs1 reads
 * each AI's digits and asks gs1_check_ai_size how many there are. gs1_process_ai then records in
 * the TMarkingDesc where that AI's data starts and says how far to skip. GetGTIN runs this walk
 * and cuts the GTIN out at the recorded offset.
 */
#include "gs1_parser.h"

#include <cstring>

namespace {

// Two-digit prefixes whose AIs are longer, with their digit count. -1 ends the table, and every
// other prefix means two digits: 24 gives 3, so 240 is read whole.
constexpr gs1_tag_size_desc kTagSizes[] = {
    {24, 3}, {25, 3}, {40, 3}, {41, 3}, {70, 4}, {80, 4}, {-1, 2},
};

// Rows of AI, fixed flag and length (exact for fixed fields, the maximum for open ones); -1 ends
// the table, which findTag scans in order.
constexpr gs1_tag_desc kTags[] = {
    {0, 1, 18},   {1, 1, 14},    {2, 1, 14},    {10, 0, 20},   {11, 1, 6},    {13, 1, 6},
    {15, 1, 6},   {17, 0, 6},    {21, 0, 20},   {240, 0, 30},  {250, 0, 30},  {253, 0, 30},
    {30, 0, 8},   {37, 0, 8},    {402, 1, 17},  {410, 1, 13},  {411, 1, 13},  {412, 1, 13},
    {413, 1, 13}, {414, 1, 13},  {7003, 0, 10}, {8005, 0, 6},  {91, 0, 4},    {92, 0, 88},
    {93, 0, 4},   {94, 1, 1},    {-1, 0, 0},
};

constexpr std::uint8_t kGS = 0x1D;
constexpr std::size_t kMaxOpenField = 128;

const gs1_tag_desc* findTag(std::uint32_t ai) {
  for (const gs1_tag_desc* t = kTags; t->tag != -1; ++t)
    if (std::uint32_t(t->tag) == ai) return t;
  return nullptr;
}

}  // namespace

std::uint8_t gs1_check_ai_size(std::uint16_t first_two_digits) {
  for (int i = 0; i < 7; ++i) {
    if (kTagSizes[i].first_digits == -1) break;
    if (std::uint16_t(kTagSizes[i].first_digits) == first_two_digits) return kTagSizes[i].len;
  }
  return 2;
}

void gs1_post_process_ai(std::uint32_t ai, TMarkingDesc& desc, std::uint16_t length) {
  if (ai == 21)
    desc.serial_size = length;
  else if (ai == 8005)
    desc.up_size = length;
}

std::uint16_t gs1_process_ai(std::uint32_t ai, const std::uint8_t* data, std::size_t length,
                             std::size_t pos, TMarkingDesc& desc) {
  const gs1_tag_desc* tag = findTag(ai);
  if (!tag) return GS1_AI_UNKNOWN;
  // Callers keep pos <= length <= 0xFFFF, so the offset fits its 16-bit field.
  const auto offset = std::uint16_t(pos - 2);
  // The offset is pos - 2, so for AI 01 at the start of the code (pos 2) it is 0.
  switch (ai) {
    case 0: desc.is_sscc_present = true; desc.kiz_id_offset = offset; break;
    case 1: desc.is_gtin_present = true; desc.kiz_id_offset = offset; break;
    case 17: desc.is_expdate_present = true; desc.expdate_offset = offset; break;
    case 21: desc.is_serial_present = true; desc.serial_offset = offset; break;
    case 91: desc.is_crypto_asymmetric = true; desc.kpkiz_id_offset = offset; break;
    case 8005: desc.up_offset = offset; break;
    // Returning 0 makes parse_gs1 stop with success, so nothing after AI 92 or 93 is walked.
    case 92: desc.kpkiz_sign_offset = offset; return 0;
    case 93: desc.is_crypto_symmetric = true; desc.kpkiz_id_offset = offset; return 0;
    default: break;
  }
  // A fixed field is taken at its length with no GS expected after it. AI 01 at pos 2 of a
  // 31-character code has 29 characters left and skips 14.
  if (tag->is_fixed) {
    if (length - pos < tag->len) return GS1_BAD_FIELD;  // cut short by the end of the data
    return tag->len;
  }
  for (std::size_t i = 0;; ++i) {
    if (i >= kMaxOpenField) return GS1_BAD_FIELD;
    if (pos + i >= length) {  // the data end: the field takes the rest
      if (i == 0) return GS1_BAD_FIELD;
      gs1_post_process_ai(ai, desc, std::uint16_t(i));
      return std::uint16_t(i);
    }
    // Checked before the length limit, so a GS right after a full-length field is consumed too.
    if (data[pos + i] == kGS) {
      if (i == 0) return GS1_BAD_FIELD;
      gs1_post_process_ai(ai, desc, std::uint16_t(i));
      return std::uint16_t(i + 1);
    }
    // An open field that reaches its maximum without a GS ends there, and the next character is
    // read as an AI. AI 21 (max 20) with a non-GS 21st character stops at 20.
    if (i == tag->len) {
      gs1_post_process_ai(ai, desc, std::uint16_t(i));
      return std::uint16_t(i);
    }
  }
}

int parse_gs1(const std::uint8_t* data, std::uint16_t length, TMarkingDesc& desc) {
  std::memset(&desc, 0, sizeof desc);
  // The length alone picks the kind: any 13-character text is EAN-13 and any 29-character one a
  // tobacco DataMatrix, with no look at its characters.
  switch (length) {
    case 8: desc.data_type = GS1_TYPE_EAN8; return 0;
    case 13: desc.data_type = GS1_TYPE_EAN13; return 0;
    case 14: desc.data_type = GS1_TYPE_ITF14; return 0;
    case 29:
      desc.is_crypto_tobacco = true;
      desc.data_type = GS1_TYPE_DATAMATRIX;
      return 0;
    case 20:
      if (data[2] != '-' || data[9] != '-') return 5;
      desc.data_type = GS1_TYPE_FUR;
      return 0;
    default: break;
  }
  desc.data_type = GS1_TYPE_DATAMATRIX;
  std::size_t pos = 0;
  while (pos < length) {
    std::uint32_t ai = 0;
    unsigned digits = 0;
    unsigned size = 0;
    // Digits are read until gs1_check_ai_size's count is met. "240" gives 24 after two digits and
    // size 3, so it ends at 240; "01" ends at 1 after two digits.
    do {
      if (pos >= length) return 1;  // the data end inside the AI
      const std::uint8_t c = data[pos];
      if (c < '0' || c > '9') return 1;
      ai = ai * 10 + (c - '0');
      ++pos;
      if (++digits == 2) size = gs1_check_ai_size(std::uint16_t(ai));
    } while (digits < 2 || digits != size);
    const std::uint16_t skip = gs1_process_ai(ai, data, length, pos, desc);
    if (skip == GS1_AI_UNKNOWN) return 1;
    if (skip == GS1_BAD_FIELD) return 3;
    if (skip == 0) return 0;
    pos += skip;
  }
  return 0;
}

std::string GetGTIN(std::string_view text) {
  if (text.size() <= 7 || text.size() > 0xFFFF) return {};
  TMarkingDesc desc;
  if (parse_gs1(reinterpret_cast<const std::uint8_t*>(text.data()), std::uint16_t(text.size()),
                desc) != 0 ||
      desc.data_type != GS1_TYPE_DATAMATRIX)
    return {};
  if (text.size() == 29) return std::string(text.substr(0, 14));
  // Adding 2 undoes the stored minus 2, giving the index where the AI 01 (or 00) data start.
  const std::size_t start = std::size_t(desc.kiz_id_offset) + 2;
  // The GTIN is 14 characters or nothing: a code cut short never yields a partial one.
  if (start >= text.size() || text.size() - start < 14) return {};
  return std::string(text.substr(start, 14));
}
