/*
 * Reads and writes the customer exchange files, which are texts of "name: value" lines. On input
 * they are decoded by DecodeTextFile; on output they are written as Windows-1251 with CR LF line
 * ends. A registration report goes from DecodeCustomerText through ParseRegFile into TRegParams,
 * and TFileLookup indexes its lines once by case-folded name. CheckRegFileValues then tests those
 * values against field sizes and the register's state. The reverse path builds lines from records,
 * encodes them and writes them through WriteFileDurably, and further helpers build file names and
 * FN model texts and take a serial from a separated text.
 */
#include "untQ7Files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "DurableFile.h"
#include "CodePage.h"
#include "SysUtils.h"
#include "TextFile.h"
#include "Translation.h"
#include "Utf8.h"
#include "untChecks.h"
#include "untDriverObject.h"

// Both are written as fixed values into the tail of every registration report that RegFileLines
// builds.
const char* const kTaxServiceURL = "www.nalog.gov.ru";
const char* const kQ7SenderEmail = "noreply@q7-retail.example";

namespace {

// Folds Latin A–Z and the Cyrillic capitals to lower case for name matching; other code points
// stay. 0x410–0x42F move by 0x20 and 0x400–0x40F by 0x50, so 0x401 becomes 0x451.
char32_t LowerCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

// The code point of the character at pos (as utf8CodePoints reads it); pos moves past it.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const std::size_t n = utf8CharSize(s, pos);
  const char32_t cp = utf8CodePointAt(s, pos, n);
  pos += n;
  return cp;
}

// Lookups of many names in one file. A line holds Name exactly when the text before its
// first colon is Name (names hold no colon, and no letter folds into one), so each line's
// name is case folded once and every lookup is one search of a table, whatever the number
// of lines and names. A name given on two lines leaves its value in doubt: looking it up
// raises, naming it.
class TFileLookup {
 public:
  // Only lines holding a colon get an entry. A second line with the same folded name turns the
  // entry into kTwice, and so does any later one. FLines is a reference, so the lines must outlive
  // the lookup.
  explicit TFileLookup(const TFileLines& lines) : FLines(lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::size_t colon = lines[i].find(':');
      if (colon == std::string::npos) continue;
      if (const auto [at, added] = FIndex.emplace(Folded(std::string_view(lines[i]).substr(0, colon)), i); !added)
        at->second = kTwice;
    }
  }
  // Returns the whole line, not its value; callers cut it at its first colon with LineValue.
  const std::string* Find(std::string_view name) const {
    const auto found = FIndex.find(Folded(name));
    if (found == FIndex.end()) return nullptr;
    if (found->second == kTwice)
      throw std::runtime_error(Translate("Атрибут файла указан более одного раза: ") + std::string(name));
    return &FLines[found->second];
  }

 private:
  // Reserves the byte count, which is never below the number of code points a UTF-8 text yields.
  static std::u32string Folded(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out += LowerCase(NextCodePoint(text, pos));
    return out;
  }
  static constexpr std::size_t kTwice = static_cast<std::size_t>(-1);
  const TFileLines& FLines;
  std::unordered_map<std::u32string, std::size_t> FIndex;  // the line of each name, or kTwice
};

// The value of a line: the text after its first colon, without the blanks and tabs around
// it, which are the file's layout (a tab after the colon would otherwise reach the register).
std::string LineValue(const std::string& line) { return Trim(std::string_view(line).substr(line.find(':') + 1)); }

// "Некорректное значение атрибута файла "<name>": <what>".
[[noreturn]] void RaiseFileValue(std::string_view name, const std::string& what) {
  throw std::runtime_error(Translate("Некорректное значение атрибута файла") + " \"" + std::string(name) +
                           "\": " + what);
}

// The value is trimmed so the error shows exactly the text that failed: StrToInt's EConvertError
// becomes a file-value error, so "Порт: 80a" reports Порт with 80a.
int ValueToInt(const std::string& raw, std::string_view name) {
  const std::string value = Trim(raw);
  try {
    return StrToInt(value);
  } catch (const EConvertError&) {
    RaiseFileValue(name, value);
  }
}

// A name with no line raises "not found"; a name given on two lines raises through Find instead.
std::string ValueOf(const TFileLookup& lookup, std::string_view name) {
  if (const std::string* line = lookup.Find(name)) return LineValue(*line);
  throw std::runtime_error(Translate("Не найден атрибут файла: ") + std::string(name));
}

std::string Flag(bool value) { return value ? "1" : "0"; }
// Bit(0x22, 5) and Bit(0x22, 1) give "1", while Bit(0x22, 0) gives "0".
std::string Bit(unsigned value, int bit) { return Flag((value >> bit) & 1); }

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

// Splits at CR, LF or CR LF, so mixed line ends in one file still give one line each. A final line
// end adds no empty line, blank lines in between stay, and an empty text gives no lines.
TFileLines DecodeCustomerText(std::string_view bytes) {
  const std::string text = DecodeTextFile(bytes);
  // Line ends found with memchr: the library's scan, not a loop over every character.
  TFileLines lines;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const auto next = [end](const char* from, char c) {
    const void* at = from < end ? std::memchr(from, c, static_cast<std::size_t>(end - from)) : nullptr;
    return at ? static_cast<const char*>(at) : end;
  };
  // One more than all CR and LF bytes together is an upper bound on the lines, since a CR LF pair
  // counts twice.
  std::size_t count = 1;
  for (const char* p = next(begin, '\n'); p < end; p = next(p + 1, '\n')) ++count;
  for (const char* p = next(begin, '\r'); p < end; p = next(p + 1, '\r')) ++count;
  lines.reserve(count);  // one block for all the lines, however many
  const char* cr = next(begin, '\r');
  const char* lf = next(begin, '\n');
  for (const char* start = begin; start < end;) {
    // cr and lf keep the next CR and LF found; each is searched again only once start has passed
    // it, so no byte is searched twice for the same character.
    if (cr < start) cr = next(start, '\r');
    if (lf < start) lf = next(start, '\n');
    const char* stop = std::min(cr, lf);
    lines.emplace_back(start, stop);
    if (stop == end) break;
    // A CR followed at once by LF is one line end: "a\r\nb" gives "a" and "b", while "a\n\rb"
    // gives "a", "" and "b".
    start = stop + (stop == cr && stop + 1 == lf ? 2 : 1);
  }
  return lines;
}

// Every line, the last included, ends with CR LF. The reserve is the exact UTF-8 length before
// conversion to Windows-1251.
std::string EncodeCustomerText(const TFileLines& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return utf8ToCodePage(CodePage::Windows1251, text);
}

// Builds a whole lookup for a single name; ParseRegFile, which reads many names, builds one and
// reuses it.
std::string GetFileValue(const TFileLines& lines, std::string_view name) { return ValueOf(TFileLookup(lines), name); }

// True only for the value "1" after trimming; "0", "yes" or an empty value all give false.
bool GetFileFlag(const TFileLines& lines, std::string_view name) { return Trim(GetFileValue(lines, name)) == "1"; }

int GetFileInt(const TFileLines& lines, std::string_view name) { return ValueToInt(GetFileValue(lines, name), name); }

// The local GetFileValue, GetFileFlag and GetFileInt hide the ones above and take the one lookup
// L, so the file is indexed once for all its names. Letter case is ignored, so "Адрес" finds the
// line "адрес: ..." that RegFileLines writes. A missing or repeated name raises, and fields set
// before that stay in P.
void ParseRegFile(const TFileLines& Lines, TRegParams& P) {
  const TFileLookup L(Lines);
  const auto& GetFileValue = ValueOf;
  const auto GetFileFlag = [&](const TFileLookup& lookup, std::string_view name) {
    return Trim(GetFileValue(lookup, name)) == "1";
  };
  const auto GetFileInt = [&](const TFileLookup& lookup, std::string_view name) {
    return ValueToInt(GetFileValue(lookup, name), name);
  };
  P.User = GetFileValue(L, "наименование пользователя");
  P.Address = GetFileValue(L, "Адрес");
  P.INN = GetFileValue(L, "ИНН пользователя");
  P.RNM = GetFileValue(L, "рег. номер ККТ");
  // The file gives the index of the system, 0 to 5, and P keeps it as one bit: 2 becomes 1 << 2 =
  // 4.
  const int tax = GetFileInt(L, "системы налогообложения");
  if (tax < 0 || tax > 5) throw std::runtime_error(Translate("Некорректная система налогообложения: ") + std::to_string(tax));
  P.TaxSystem = static_cast<std::uint8_t>(1u << tax);
  // Agent and WorkMode are cleared first, so only the flags in the file set bits, whatever P held
  // before.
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

namespace {

std::string NoMoreThan(int size) { return Format(Translate("не более %d символов").c_str(), size); }

}  // namespace

// Raises at the first value that fails, in this order: user INN, RNM presence, digits and length,
// unchanged INN and RNM, OFD INN, port, then the texts. Only when all of them pass does it return
// what CheckRNM gives for the trimmed RNM, INN and serial.
bool CheckRegFileValues(const TRegParams& P, const TRegFileCheck& C) {
  // The file's name and value, then what the page says of the same value typed by hand.
  if (!IsValidINNText(P.INN)) RaiseFileValue("ИНН пользователя", P.INN + "\n" + Translate("Введен некорректный ИНН!"));
  if (P.RNM.empty()) throw std::runtime_error(Translate("Введите РНМ!"));
  // As the INN page's edit takes it.
  if (P.RNM.find_first_not_of("0123456789") != std::string::npos) RaiseFileValue("рег. номер ККТ", P.RNM);
  if (static_cast<int>(P.RNM.size()) > kRNMMaxLength)
    RaiseFileValue("рег. номер ККТ", NoMoreThan(kRNMMaxLength));
  // The same FN keeps the INN and the registration number it was registered with.
  if (!C.FirstTime && !C.NewFN && (Trim(P.INN) != Trim(C.RegisterINN) || Trim(P.RNM) != Trim(C.RegisterRNM)))
    throw std::runtime_error(
        Translate("Внимание! Менять ИНН и РНМ при перерегистрации без замены ФН нельзя!") + "\n" +
        Format(Translate("В файле: ИНН %s, РНМ %s").c_str(), P.INN.c_str(), P.RNM.c_str()) + "\n" +
        Format(Translate("В ККТ: ИНН %s, РНМ %s").c_str(), Trim(C.RegisterINN).c_str(), Trim(C.RegisterRNM).c_str()));
  if (const char* error = OFDINNError(Trim(P.OFDINN)))
    RaiseFileValue("ИНН ОФД", Trim(P.OFDINN) + "\n" + Translate(error));
  // The port is checked only when OFD is enabled; with OFD off, any port passes, even 0.
  if (C.OFDEnabled && (P.OFDPort < 1 || P.OFDPort > 65535))
    RaiseFileValue("Порт", std::to_string(P.OFDPort) + "\n" + Translate("Нужен номер порта от 1 до 65535"));
  // Each text against the field the registration writes it to, by the name the file gives it.
  const struct {
    const char* name;
    const std::string& value;
    TRegField field;
    // False drops the entry from the checks, so the server is tested only with OFD enabled.
    bool written;
  } texts[] = {
      {"наименование пользователя", P.User, kUserField, true},
      {"Адрес", P.Address, kAddressField, true},
      {"наименование ОФД", P.OFDName, kOFDNameField, true},
      {"ИНН ОФД", P.OFDINN, kOFDINNField, true},
      {"место расчетов", P.PayPlace, kPayPlaceField, true},
      {"Сервер ОФД", P.OFDServer, kOFDServerField, C.OFDEnabled},
  };
  for (const auto& t : texts) {
    if (!t.written) continue;
    // Control characters are shown visibly in the error so the offending one can be found.
    if (!IsOneLineText(t.value))
      RaiseFileValue(t.name, ShowControlChars(t.value) + "\n" +
                                 Translate("без перевода строки, табуляции и других управляющих символов"));
    // The limit is the register's field size and is compared with UTF-8 characters, not bytes: ten
    // Cyrillic letters take 20 bytes but count as 10.
    const int size = C.FieldSize(t.field.Table, t.field.Field);
    if (static_cast<int>(utf8Length(t.value)) > size) RaiseFileValue(t.name, NoMoreThan(size));
  }
  return CheckRNM(Trim(P.RNM), Trim(P.INN), Trim(C.KKTSerial));
}

// The low nibble comes from the file's flags (excise 1, games 2, lottery 4, printer in automat 8),
// and the high nibble is kept from the register. For example, register 0x3A with only excise set
// gives 0x01 | 0x30 = 0x31.
std::uint8_t CustomerWorkModeEx(const TRegParams& P, int RegisterWorkModeEx) {
  const unsigned fileBits = (P.ExciseSign ? 1u : 0u) | (P.GameSign ? 2u : 0u) | (P.LotterySign ? 4u : 0u) |
                            (P.PrinterInAutomat ? 8u : 0u);
  return static_cast<std::uint8_t>(fileBits | (static_cast<unsigned>(RegisterWorkModeEx) & 0xF0u));
}

TFileLines RegFileLines(const TRegParams& P) {
  // The lowest of bits 0 to 5 set in TaxSystem gives the number written, so 0x0C writes "2"; with
  // none set, the value is empty.
  std::string tax;
  for (int bit = 0; bit <= 5; ++bit)
    if ((P.TaxSystem >> bit) & 1) {
      tax = std::to_string(bit);
      break;
    }
  // Work mode flags are read by bit position: encryption 0, autonomous 1, automatic 2, services 3,
  // АС БСО 4 (in the tail) and internet 5.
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
      "признак банковского агента: " + Bit(P.RegisteredAgent(), 0),
      "признак банковского субагента: " + Bit(P.RegisteredAgent(), 1),
      "признак платежного агента: " + Bit(P.RegisteredAgent(), 2),
      "признак платежного субагента: " + Bit(P.RegisteredAgent(), 3),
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
  // A re-registration, with or without a new FN (job 0 leaves NewFN as an earlier job set
  // it). With a new FN the reason is the replacement the registration sent, whatever the
  // register reports back for a registration report; no known reason, no line.
  if (!P.FirstTime) {
    const int reason = P.SentReasonCode();
    if (!ReasonCodeText(reason).empty()) L.push_back("Код причины перерегистрации: " + std::to_string(reason));
  }
  // The tail is kept apart so the optional reason line falls between "ИНН ОФД" and the printer
  // flag; both FFD lines carry P.FFD.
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

// Fixed layout: a title, a rule of 36 "=", one "name: value" line per field and a constant maker
// line.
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

// The document type is always 3 here, and the rule is 37 "=" long.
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

// Any failure to read, decode or parse propagates, and P may then be partly filled.
void ReadRegFile(const std::string& path, TRegParams& P) { ParseRegFile(DecodeCustomerText(ReadWholeFile(path)), P); }

// The lines go out CR LF ended in Windows-1251 through WriteFileDurably, the same path as the two
// writers below.
void WriteRegFile(const std::string& path, const TRegParams& P) {
  WriteFileDurably(path, EncodeCustomerText(RegFileLines(P)));
}

void WriteKKTParamsFile(const std::string& path, const TQ7KKTParamsRec& R) {
  WriteFileDurably(path, EncodeCustomerText(KKTParamsFileLines(R)));
}

void WriteCloseFNFile(const std::string& path, const TQ7CloseFNRec& R) {
  WriteFileDurably(path, EncodeCustomerText(CloseFNFileLines(R)));
}

// The name has the form "YYYYMMDD_TT_<code>_<number>.txt": the year is padded to four digits and
// month, day and DocType to two, so DocType 5 gives "_05_". The time of Date is left out, and both
// texts pass through FileNamePart.
std::string CustomerFileName(int DocType, std::string_view FactoryNumber, zentor::TDateTime Date,
                             std::string_view FactoryCode) {
  int y, mo, d, h, mi, s, ms;
  zentor::decodeDateTime(Date, y, mo, d, h, mi, s, ms);
  char head[32];
  std::snprintf(head, sizeof head, "%.4d%.2d%.2d_%.2d_", y, mo, d, DocType);
  return head + FileNamePart(FactoryCode) + "_" + FileNamePart(FactoryNumber) + ".txt";
}

// Index 0, 1 and 2 append "1", "1.05" and "1.1"; any other index leaves the text ending at "ФН-".
std::string FNModelText(int Index) {
  static const char* const kVersions[] = {"1", "1.05", "1.1"};
  std::string text =
      "ФН Шифровальное (криптографическое) средство защиты фискальных данных фискальный накопитель ФН-";
  if (Index >= 0 && Index < 3) text += kVersions[Index];
  return text;
}

// Returns the third field, or the whole text unchanged when there are fewer than three. For
// example, 1 2 "X""Y" gives X"Y, and "A;B;" gives an empty serial because a ";" at the very end
// counts as one more empty field.
std::string ExtractSerial(std::string_view text) {
  // Fields split at ";" and, outside double quotes, at blanks; quoted fields take "" as one quote.
  std::vector<std::string> fields;
  std::size_t i = 0;
  // A blank is any byte up to the space, so tabs and other control bytes split fields too; bytes
  // of UTF-8 letters lie above it.
  const auto blank = [&](std::size_t k) { return static_cast<unsigned char>(text[k]) <= ' '; };
  while (i < text.size() && blank(i)) ++i;
  while (i < text.size()) {
    std::string field;
    // A quote that is never closed takes the rest of the text; characters right after a closing
    // quote join the same field, so "ab"cd gives abcd.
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
    if (fields.size() > 2) break;  // the third field is the answer, whatever follows
    while (i < text.size() && blank(i)) ++i;
    // Empty fields also come from ";;", because the second ";" ends a field that read nothing.
    if (i < text.size() && text[i] == ';') {
      ++i;
      while (i < text.size() && blank(i)) ++i;
      if (i == text.size()) fields.emplace_back();
    }
  }
  return fields.size() > 2 ? fields[2] : std::string(text);
}

// True for a text of zeros only and for an empty text: "0000" counts as no serial, while "0010"
// does not.
bool IsEmptySerial(std::string_view text) { return text.find_first_not_of('0') == std::string_view::npos; }
