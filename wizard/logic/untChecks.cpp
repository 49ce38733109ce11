/*
 * Pure checks and formatting for registration data: INN check digits, version order, e-mail shape,
 * one-line text, FFD and reason names. It also covers the registration number, CRC and padding,
 * which go through the qx helpers with one shared text setting. Text is UTF-8 throughout, so
 * positions count characters, not bytes.
 */
#include "untChecks.h"

#include <algorithm>
#include <stdexcept>

#include "Crc16.h"
#include "SysUtils.h"
#include "Utf8.h"
#include "ZentorFacts.h"

namespace {

// The registration number's inputs are UTF-8 characters, each taking part by its code
// point's low byte; a longer input is never cut.
constexpr qx::RnmInput kRnmText{qx::RnmInput::Utf8, false};

// The character at index converted as an integer: a non-digit raises EConvertError.
int digitAt(std::string_view text, std::size_t index) {
  // utf8Left's byte size skips the first index characters, then exactly one whole character is
  // passed to StrToInt.
  const std::string_view rest = text.substr(utf8Left(text, index).size());
  return StrToInt(rest.substr(0, rest.empty() ? 0 : utf8CharSize(rest, 0)));
}

}  // namespace

int CheckDigitINN(int L, std::string_view text) {
  static constexpr int kWeights[] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
  // L − 1 digits are weighted. The table is read from index 12 − L, so a 10-digit INN uses the
  // last nine weights, an 11-digit one ten and a 12-digit one all eleven.
  if (L < 10 || L > 12) throw std::invalid_argument("Invalid INN length " + std::to_string(L));
  if (utf8Length(text) < std::size_t(L - 1))
    throw std::invalid_argument("'" + std::string(text) + "' is too short for an INN");
  int sum = 0;
  for (int i = 1; i <= L - 1; ++i) sum += digitAt(text, std::size_t(i - 1)) * kWeights[i + 12 - L - 1];
  // The remainder 10 becomes check digit 0.
  return sum % 11 % 10;
}

bool IsValidINN(std::string_view text) {
  const std::size_t len = utf8Length(text);
  // Every character is converted before any digit is compared, so a letter always fails as a
  // conversion error, wherever the first wrong digit stands.
  if (len == 10 || len == 12)
    for (std::size_t i = 0; i < len; ++i) digitAt(text, i);
  if (len == 10) return digitAt(text, 9) == CheckDigitINN(10, text);
  // The eleventh digit is checked against the first ten, and the twelfth against the first eleven.
  if (len == 12) return digitAt(text, 10) == CheckDigitINN(11, text) && digitAt(text, 11) == CheckDigitINN(12, text);
  return false;
}

bool IsValidINNText(std::string_view text) {
  try {
    // A letter or other non-digit gives false instead of raising.
    return IsValidINN(text);
  } catch (const EConvertError&) {
    return false;
  }
}

const char* OFDINNError(std::string_view inn) {
  try {
    // nullptr means the INN is valid. A non-digit gets its own text, apart from a wrong check
    // digit.
    return IsValidINN(inn) ? nullptr : "ИНН ОФД не валидный!";
  } catch (const EConvertError&) {
    return "Ошибка в ИНН ОФД";
  }
}

int CompareVersions(std::uint32_t a1, std::uint32_t a2, std::uint32_t a3, std::uint32_t a4,
                    std::uint32_t b1, std::uint32_t b2, std::uint32_t b3, std::uint32_t b4) {
  const std::uint32_t a[] = {a1, a2, a3, a4};
  const std::uint32_t b[] = {b1, b2, b3, b4};
  for (int i = 0; i < 4; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

bool IsValidEmail(std::string_view text) {
  const std::size_t at = text.find('@');
  // Only the first '@' counts. It may not stand first or last, so "a@b@" passes and an empty text
  // fails.
  return at != std::string_view::npos && at != 0 && at != text.size() - 1;
}

namespace {

// Bytes of UTF-8 below 0x80 are characters of their own.
bool IsControlChar(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

bool IsOneLineText(std::string_view text) { return std::none_of(text.begin(), text.end(), IsControlChar); }

std::string ShowControlChars(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (!IsControlChar(c)) out += c;
    else utf8Append(out, c == 0x7F ? U'\u2421' : U'\u2400' + static_cast<char32_t>(c));
  }
  return out;
}

std::string FFDName(int code) {
  switch (code) {
    case 0: return "ФФД 1.0 beta";
    case 1: return "ФФД 1.0 new";
    case 2: return "ФФД 1.05";
    case 3: return "ФФД 1.1";
    case 4: return "ФФД 1.2";
    default: return {};
  }
}

std::string ReasonCodeText(int code) {
  switch (code) {
    case 1: return "Замена ФН";
    case 2: return "Замена ОФД";
    case 3: return "Изменение реквизитов";
    case 4: return "Изменение настроек ККТ";
    default: return {};
  }
}

std::string PadLeftZeros(std::string_view text, int N) { return qx::rnmField(text, N, kRnmText); }

std::uint16_t CRC16Text(std::string_view text, std::uint16_t poly, std::uint16_t init) {
  return CRCCITT16(qx::rnmCheckBytes(text, kRnmText), poly, init);
}

std::string MakeRNM(std::string_view number, std::string_view inn, std::string_view factoryNumber) {
  return qx::registrationNumber(number, inn, factoryNumber, kRnmText);
}

bool CheckRNM(std::string_view rnm, std::string_view inn, std::string_view factoryNumber) {
  // The first ten characters are taken as the number. The number rebuilt from them must equal the
  // whole given text.
  return MakeRNM(utf8Left(rnm, 10), inn, factoryNumber) == rnm;
}
