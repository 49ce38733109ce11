#include "untQ7Files.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "SysUtils.h"
#include "Translation.h"
#include "Utf8.h"

const char* const kTaxServiceURL = "www.nalog.gov.ru";
const char* const kQ7SenderEmail = "noreply@q7-retail.ru";

namespace {

// Converts with iconv; input it cannot convert is skipped (Step bytes, or with Step 0 one
// UTF-8 character) and stands as Replacement in the output, so any bytes give some text and
// nothing is read past the end.
std::string Convert(std::string_view in, const char* to, const char* from, std::size_t step,
                    std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv: ") + from + " -> " + to);
  std::string out;
  char buf[4096];
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (rc != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (a sequence cut at the end): skip it.
    const std::size_t pos = static_cast<std::size_t>(src - in.data());
    const std::size_t skip = std::min(step ? step : utf8CharSize(in, pos), left);
    src += skip;
    left -= skip;
    out += replacement;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

// UTF-8 as it stands where well-formed (no overlong forms, surrogates or code points above
// U+10FFFF); each byte that starts no such character becomes U+FFFD.
std::string SanitizeUtf8(std::string_view in) {
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c < 0x80) n = 1;
    else if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    bool ok = n > 0 && i + n <= in.size();
    for (std::size_t k = 1; ok && k < n; ++k) {
      const unsigned char t = b(i + k);
      ok = k == 1 ? (t >= lo && t <= hi) : (t >= 0x80 && t <= 0xBF);
    }
    if (ok) {
      out.append(in.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

char32_t LowerCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

// Line begins with Prefix, letter case ignored.
bool StartsWithText(std::string_view line, std::string_view prefix) {
  const std::u32string l = utf8CodePoints(line);
  const std::u32string p = utf8CodePoints(prefix);
  if (l.size() < p.size()) return false;
  for (std::size_t i = 0; i < p.size(); ++i)
    if (LowerCase(l[i]) != LowerCase(p[i])) return false;
  return true;
}

std::string Flag(bool value) { return value ? "1" : "0"; }
std::string Bit(unsigned value, int bit) { return Flag((value >> bit) & 1); }

std::string ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error(Translate("Не удалось открыть файл: ") + path);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) throw std::runtime_error(Translate("Не удалось прочитать файл: ") + path);
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (f) f.close();
  if (!f) throw std::runtime_error(Translate("Не удалось записать файл: ") + path);
}

// A text as part of a file name: no path separators, no characters a name cannot hold.
std::string FileNamePart(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) continue;
    out += c;
  }
  return out;
}

}  // namespace

TFileLines DecodeCustomerText(std::string_view bytes) {
  std::string text;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
    text = SanitizeUtf8(bytes.substr(3));
  else if (bytes.substr(0, 2) == "\xFF\xFE")
    text = Convert(bytes.substr(2), "UTF-8", "UTF-16LE", 2, "\xEF\xBF\xBD");
  else if (bytes.substr(0, 2) == "\xFE\xFF")
    text = Convert(bytes.substr(2), "UTF-8", "UTF-16BE", 2, "\xEF\xBF\xBD");
  else
    text = Convert(bytes, "UTF-8", "WINDOWS-1251", 1, "\xEF\xBF\xBD");
  TFileLines lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string EncodeCustomerText(const TFileLines& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  // A character the code page lacks becomes one "?".
  return Convert(text, "WINDOWS-1251", "UTF-8", 0, "?");
}

std::string GetFileValue(const TFileLines& lines, std::string_view name) {
  const std::string prefix = std::string(name) + ":";
  for (const auto& line : lines) {
    if (!StartsWithText(line, prefix)) continue;
    std::string value = line.substr(line.find(':') + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    return value;
  }
  throw std::runtime_error(Translate("Не найден атрибут файла: ") + std::string(name));
}

bool GetFileFlag(const TFileLines& lines, std::string_view name) { return Trim(GetFileValue(lines, name)) == "1"; }

int GetFileInt(const TFileLines& lines, std::string_view name) {
  const std::string value = Trim(GetFileValue(lines, name));
  try {
    return StrToInt(value);
  } catch (const EConvertError&) {
    throw std::runtime_error(Translate("Некорректное значение атрибута файла") + "\"" + std::string(name) + "\": " +
                             value);
  }
}

void ParseRegFile(const TFileLines& L, TRegParams& P) {
  P.User = GetFileValue(L, "наименование пользователя");
  P.Address = GetFileValue(L, "Адрес");
  P.INN = GetFileValue(L, "ИНН пользователя");
  P.RNM = GetFileValue(L, "рег. номер ККТ");
  const int tax = GetFileInt(L, "системы налогообложения");
  if (tax < 0 || tax > 5) throw std::runtime_error(Translate("Некорректная система налогообложения: ") + std::to_string(tax));
  P.TaxSystem = static_cast<std::uint8_t>(1u << tax);
  P.Agent = 0;
  if (GetFileFlag(L, "Признак банковского агента")) P.SetAgentBit(agBankAgent);
  if (GetFileFlag(L, "Признак банковского субагента")) P.SetAgentBit(agBankSubagent);
  if (GetFileFlag(L, "признак платежного агента")) P.SetAgentBit(agPaymentAgent);
  if (GetFileFlag(L, "Признак платежного субагента")) P.SetAgentBit(agPaymentSubagent);
  P.WorkMode = 0;
  if (GetFileFlag(L, "автономный режим")) P.SetWorkModeBit(wmAutonomous);
  if (GetFileFlag(L, "признак АС БСО")) P.SetWorkModeBit(wmBSO);
  if (GetFileFlag(L, "признак шифрования")) P.SetWorkModeBit(wmEncryption);
  if (GetFileFlag(L, "автоматический режим")) P.SetWorkModeBit(wmAutomatic);
  if (GetFileFlag(L, "признак услуги")) P.SetWorkModeBit(wmServices);
  if (GetFileFlag(L, "признак расчетов в интернете")) P.SetWorkModeBit(wmInternet);
  P.LotterySign = GetFileFlag(L, "признак лотереи");
  P.DeliveryTradeSign = GetFileFlag(L, "признак развозной торговли");
  P.ExciseSign = GetFileFlag(L, "признак продажи подакцизных товаров");
  P.GameSign = GetFileFlag(L, "признак проведения игр");
  P.PayTerminalSign = GetFileFlag(L, "признак платежный терминал");
  P.PrinterInAutomat = GetFileFlag(L, "признак установки принтера в автомате");
  P.PayPlace = GetFileValue(L, "место расчетов");
  P.OFDName = GetFileValue(L, "наименование ОФД");
  P.OFDINN = GetFileValue(L, "ИНН ОФД");
  P.OFDServer = GetFileValue(L, "Сервер ОФД");
  P.OFDPort = GetFileInt(L, "Порт");
}

TFileLines RegFileLines(const TRegParams& P) {
  std::string tax;
  for (int bit = 0; bit <= 5; ++bit)
    if ((P.TaxSystem >> bit) & 1) {
      tax = std::to_string(bit);
      break;
    }
  TFileLines L = {
      "Отчёт о регистрации",
      std::string(36, '='),
      "наименование пользователя: " + P.User,
      "адрес: " + P.Address,
      "ИНН пользователя: " + P.INN,
      "рег. номер ККТ: " + P.RNM,
      "зав. номер ККТ: " + P.KKTSerial,
      "системы налогообложения: " + tax,
      "признак лотереи: " + Flag(P.LotterySign),
      "признак проведения игр: " + Flag(P.GameSign),
      "признак банковского агента: " + Bit(P.Agent, 0),
      "признак банковского субагента: " + Bit(P.Agent, 1),
      "признак платежного агента: " + Bit(P.Agent, 2),
      "признак платежного субагента: " + Bit(P.Agent, 3),
      "признак развозной торговли: " + Flag(P.DeliveryTradeSign),
      "признак платежный терминал: " + Flag(P.PayTerminalSign),
      "признак продажи подакцизных товаров: " + Flag(P.ExciseSign),
      "Тип документа: " + std::to_string(P.DocType),
      "автономный режим: " + Bit(P.WorkMode, 1),
      "признак услуги: " + Bit(P.WorkMode, 3),
      "признак шифрования: " + Bit(P.WorkMode, 0),
      "признак расчетов в интернете: " + Bit(P.WorkMode, 5),
      "автоматический режим: " + Bit(P.WorkMode, 2),
      "номер автомата: " + P.AutomatNumber,
      "ИНН ОФД: " + P.OFDINN,
  };
  if (P.NewFN || !P.FirstTime) L.push_back("Код причины перерегистрации: " + std::to_string(P.ReasonCode));
  const TFileLines tail = {
      "признак установки принтера в автомате: " + Flag(P.PrinterInAutomat),
      "признак АС БСО: " + Bit(P.WorkMode, 4),
      "место расчетов: " + P.PayPlace,
      "адрес сайта ФНС: " + std::string(kTaxServiceURL),
      "адрес электронной почты отправителя чека: " + std::string(kQ7SenderEmail),
      "наименование ОФД: " + P.OFDName,
      "версия ККТ: " + P.VersionKKT,
      "версия ФФД ККТ: " + std::to_string(P.FFD),
      "версия ФФД: " + std::to_string(P.FFD),
      "зав. номер ФН: " + P.FNSerial,
      "дата, время: " + RegDateTimeToStr(P.DateTime),
      "порядковый номер ФД: " + std::to_string(P.DocNumber),
      "ФП документа: " + P.FiscalSign,
      "кассир: " + P.Cashier,
  };
  L.insert(L.end(), tail.begin(), tail.end());
  return L;
}

TFileLines KKTParamsFileLines(const TQ7KKTParamsRec& R) {
  return {"Параметры ФР",
          std::string(36, '='),
          "Код завода: " + R.FactoryCode,
          "зав. номер ККТ: " + R.KKTSerial,
          "Модель ККТ: " + R.KKTModel,
          "зав. номер ФН: " + R.FNSerial,
          "Модель ФН: " + R.FNModel,
          "Версия модели: " + R.KKTModelNumber,
          "Номер автомата: " + R.AutomatNumber,
          "Производитель: KESTROM"};
}

TFileLines CloseFNFileLines(const TQ7CloseFNRec& R) {
  return {"Отчёт о закрытии архива",
          std::string(37, '='),
          "Тип документа: 3",
          "наименование пользователя: " + R.UserName,
          "адрес: " + R.Address,
          "место расчетов: " + R.PayPlace,
          "ИНН пользователя: " + R.INN,
          "рег. номер ККТ: " + R.RNM,
          "зав. номер ККТ: " + R.KKTSerial,
          "версия ФФД: " + std::to_string(R.FFD),
          "номер смены: " + std::to_string(R.SessionNumber),
          "кассир: " + R.Cashier,
          "ИНН кассира: " + R.CashierINN,
          "зав. номер ФН: " + R.FNSerial,
          "дата, время: " + RegDateTimeToStr(R.DateTime),
          "порядковый номер ФД: " + std::to_string(R.DocNumber),
          "ФП документа: " + R.FiscalSign};
}

void ReadRegFile(const std::string& path, TRegParams& P) { ParseRegFile(DecodeCustomerText(ReadFileBytes(path)), P); }

void WriteRegFile(const std::string& path, const TRegParams& P) {
  WriteFileBytes(path, EncodeCustomerText(RegFileLines(P)));
}

void WriteKKTParamsFile(const std::string& path, const TQ7KKTParamsRec& R) {
  WriteFileBytes(path, EncodeCustomerText(KKTParamsFileLines(R)));
}

void WriteCloseFNFile(const std::string& path, const TQ7CloseFNRec& R) {
  WriteFileBytes(path, EncodeCustomerText(CloseFNFileLines(R)));
}

std::string CustomerFileName(int DocType, std::string_view FactoryNumber, zentor::TDateTime Date,
                             std::string_view FactoryCode) {
  int y, mo, d, h, mi, s, ms;
  zentor::decodeDateTime(Date, y, mo, d, h, mi, s, ms);
  char head[32];
  std::snprintf(head, sizeof head, "%.4d%.2d%.2d_%.2d_", y, mo, d, DocType);
  return head + FileNamePart(FactoryCode) + "_" + FileNamePart(FactoryNumber) + ".txt";
}

std::string FNModelText(int Index) {
  static const char* const kVersions[] = {"1", "1.05", "1.1"};
  std::string text =
      "ФН Шифровальное (криптографическое) средство защиты фискальных данных фискальный накопитель ФН-";
  if (Index >= 0 && Index < 3) text += kVersions[Index];
  return text;
}

std::string ExtractSerial(std::string_view text) {
  // Fields split at ";" and, outside double quotes, at blanks; quoted fields take "" as one quote.
  std::vector<std::string> fields;
  std::size_t i = 0;
  const auto blank = [&](std::size_t k) { return static_cast<unsigned char>(text[k]) <= ' '; };
  while (i < text.size() && blank(i)) ++i;
  while (i < text.size()) {
    std::string field;
    if (text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
      while (i < text.size() && text[i] != ';' && !blank(i)) field += text[i++];
    } else {
      while (i < text.size() && text[i] != ';' && !blank(i)) field += text[i++];
    }
    fields.push_back(field);
    while (i < text.size() && blank(i)) ++i;
    if (i < text.size() && text[i] == ';') {
      ++i;
      while (i < text.size() && blank(i)) ++i;
      if (i == text.size()) fields.emplace_back();
    }
  }
  return fields.size() > 2 ? fields[2] : std::string(text);
}

bool IsEmptySerial(std::string_view text) { return text.find_first_not_of('0') == std::string_view::npos; }
