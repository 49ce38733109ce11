#pragma once
// Marking codes: the kind of code by its length, and for a GS1 DataMatrix code a walk over
// its application identifiers into a fixed descriptor.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#pragma pack(push, 1)
struct TMarkingDesc {
  bool is_gtin_present;
  bool is_sscc_present;
  bool is_serial_present;
  bool is_crypto_symmetric;
  bool is_crypto_asymmetric;
  bool is_crypto_asymmetric_short;
  bool is_crypto_tobacco;
  bool is_expdate_present;
  bool is_crypto_asymmetric_short_legacy;
  // Offsets are the index of the AI's first data character minus 2.
  std::uint16_t kpkiz_id_offset;
  std::uint16_t kpkiz_sign_offset;
  std::uint16_t kiz_id_offset;
  std::uint16_t expdate_offset;
  std::uint16_t serial_offset;
  std::uint16_t serial_size;
  std::uint16_t up_offset;
  std::uint16_t up_size;
  std::uint16_t data_type;
};
#pragma pack(pop)
static_assert(sizeof(TMarkingDesc) == 27);

struct gs1_tag_size_desc {
  std::int16_t first_digits;
  std::uint8_t len;
};

struct gs1_tag_desc {
  std::int16_t tag;
  std::uint8_t is_fixed;
  std::uint8_t len;
};

// data_type values: 256 times a letter plus a length or a second letter.
constexpr std::uint16_t GS1_TYPE_EAN8 = 17672;       // 'E', 8
constexpr std::uint16_t GS1_TYPE_EAN13 = 17677;      // 'E', 13
constexpr std::uint16_t GS1_TYPE_ITF14 = 18702;      // 'I', 14
constexpr std::uint16_t GS1_TYPE_FUR = 21062;        // 'R', 'F'
constexpr std::uint16_t GS1_TYPE_DATAMATRIX = 17485; // 'D', 'M'

constexpr std::uint16_t GS1_AI_UNKNOWN = 0xFFFE;
constexpr std::uint16_t GS1_BAD_FIELD = 0xFFFF;

// Digits (2, 3 or 4) of an AI that begins with these two digits.
std::uint8_t gs1_check_ai_size(std::uint16_t first_two_digits);

// Characters to skip after the AI whose data start at pos: 0 ends the walk, GS1_AI_UNKNOWN
// for an AI without a description, GS1_BAD_FIELD for an empty, unterminated or cut field.
std::uint16_t gs1_process_ai(std::uint32_t ai, const std::uint8_t* data, std::size_t length,
                             std::size_t pos, TMarkingDesc& desc);

void gs1_post_process_ai(std::uint32_t ai, TMarkingDesc& desc, std::uint16_t length);

// 0 parsed, 1 a bad or unknown AI (also data that end inside one), 3 a bad field,
// 5 a 20-character code without its two dashes.
int parse_gs1(const std::uint8_t* data, std::uint16_t length, TMarkingDesc& desc);

// The 14-character GTIN of a DataMatrix marking code, or an empty text.
std::string GetGTIN(std::string_view text);
