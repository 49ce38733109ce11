// parse_gs1 and GetGTIN on any bytes: only the documented result codes, offsets inside the
// data, and a GTIN that is empty or at most 14 characters taken from the code.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gs1_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFF) return 0;
  TMarkingDesc d;
  const int r = parse_gs1(data, std::uint16_t(size), d);
  if (r != 0 && r != 1 && r != 3 && r != 5) std::abort();
  auto inside = [&](bool present, std::uint16_t offset) {
    if (present && std::size_t(offset) + 2 > size) std::abort();
  };
  inside(d.is_gtin_present || d.is_sscc_present, d.kiz_id_offset);
  inside(d.is_serial_present, d.serial_offset);
  inside(d.is_expdate_present, d.expdate_offset);
  inside(d.is_crypto_asymmetric || d.is_crypto_symmetric, d.kpkiz_id_offset);
  // A failed walk may leave the size of an earlier AI 21 beside the offset of a later one.
  if (r == 0 && d.is_serial_present && std::size_t(d.serial_offset) + 2 + d.serial_size > size)
    std::abort();

  const std::string code(reinterpret_cast<const char*>(data), size);
  const std::string gtin = GetGTIN(code);
  if (gtin.size() > 14) std::abort();
  if (!gtin.empty() && code.find(gtin) == std::string::npos) std::abort();
  if (!gtin.empty() && (r != 0 || d.data_type != GS1_TYPE_DATAMATRIX)) std::abort();
  return 0;
}
