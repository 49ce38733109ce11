#pragma once
// Byte helpers: hex text of bytes, little-endian integers in byte strings, bits.
// A "byte string" is a std::string holding raw bytes, one char a byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every byte as two upper-case hex digits, one blank between bytes: "0A FF 01".
std::string StrToHex(std::string_view data);
// Hex text to bytes. Tokens of two digits (or one digit ended by a blank, TAB or line end) become one byte
// each; the first token that is not hex ends the conversion with the bytes read so far.
std::string HexToStr(std::string_view text);

std::string BytesToString(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> StringToBytes(std::string_view data);
std::string BytesToHex(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> HexToBytes(std::string_view text);

// Little-endian unsigned integer of Size bytes from the 1-based position Pos; 0 when the
// position is not inside the data or fewer than Size bytes follow it. At most 8 bytes count.
uint64_t BinToInt(std::string_view data, int pos, int size);
// The Size low-order bytes of Value, least significant first; empty unless Size is 1..8.
std::string IntToBin(int64_t value, int size);

std::string Int64ToStr(int64_t value);
inline int Min(int a, int b) { return a < b ? a : b; }

// Bit numbers outside the type's width leave the value alone / answer false.
void SetBit(uint8_t& value, int bit);
bool TestBit(uint64_t value, int bit);
