#pragma once
// The wizard's checks: INN check digits, registration numbers, versions, e-mail, and the
// texts of FFD versions and re-registration reasons. Texts are UTF-8; lengths and
// positions count characters.

#include <cstdint>
#include <string>
#include <string_view>

// Check digit for position L (10, 11 or 12) from the first L-1 characters. A character
// that is not a digit raises EConvertError; too short a text or another L
// std::invalid_argument.
int CheckDigitINN(int L, std::string_view text);
// A valid 10- or 12-digit INN; a non-digit raises EConvertError.
bool IsValidINN(std::string_view text);
// The same, false for a text that is not digits.
bool IsValidINNText(std::string_view text);
// Why the OFD's INN is refused, as the OFD page and a customer file say it: "Ошибка в ИНН
// ОФД" for a text that is not digits, "ИНН ОФД не валидный!" for a wrong one; null when valid.
const char* OFDINNError(std::string_view inn);
// -1, 0 or 1: the first of the four parts that differs decides.
int CompareVersions(std::uint32_t a1, std::uint32_t a2, std::uint32_t a3, std::uint32_t a4,
                    std::uint32_t b1, std::uint32_t b2, std::uint32_t b3, std::uint32_t b4);
bool IsValidEmail(std::string_view text);
// A text the register keeps on one line holds no control character: no C0 control (a line
// feed, a tab) and no DEL. The register's code page keeps them as they are.
bool IsOneLineText(std::string_view text);
// The text with each control character as its visible symbol ("␊" for a line feed), to quote
// it in a message.
std::string ShowControlChars(std::string_view text);
std::string FFDName(int code);
std::string ReasonCodeText(int code);
// Zeros on the left up to N characters; a longer text is never cut.
std::string PadLeftZeros(std::string_view text, int N);
// CRC over the low byte of each character.
std::uint16_t CRC16Text(std::string_view text, std::uint16_t poly, std::uint16_t init);
// The registration number; inputs longer than their fields are used whole.
std::string MakeRNM(std::string_view number, std::string_view inn, std::string_view factoryNumber);
// Callers trim the three texts first.
bool CheckRNM(std::string_view rnm, std::string_view inn, std::string_view factoryNumber);
// The registration number as the INN page takes it: digits, at most this many.
inline constexpr int kRNMMaxLength = 20;
