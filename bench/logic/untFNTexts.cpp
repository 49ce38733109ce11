/*
 * Turns the numeric codes and flag words of FN documents, OFD receipts and marking-code checks
 * into display text, and converts the group separator between its raw byte and its typed notation.
 * Each phrase goes through Translate by way of T at the moment it is used. Most lookups are plain
 * switches that return a fallback text, or an empty string, for codes outside their table. The
 * flag-word decoders instead build one quoted line per bit and join the lines with '\n'. PercentOf
 * is the only arithmetic: a rounded percentage computed in 128-bit integers.
 */
#include "untFNTexts.h"

#include <cctype>

#include "Translation.h"

namespace {

// Fallback for codes outside a table; it goes through T at the point of use, like every other
// phrase.
const char* const Unknown = "неизвестное значение";

// Each call translates anew; nothing is cached in this file.
std::string T(const char* Text) { return Translate(Text); }

// "  "<phrase>"": one decoded line of a flag word.
std::string FlagLine(const char* Phrase) { return "  \"" + T(Phrase) + "\""; }

}  // namespace

// FNDocumentTypeToStr adds the CheckType suffix only when this is true.
bool FNDocumentHasSum(int DocType) { return DocType == 3 || DocType == 4 || DocType == 31 || DocType == 41; }

// Builds the text in three steps: the base by DocType, the CheckType suffix, then the session
// number. Example: (3, 2, 0) gives the translated "чек" plus " возвр. прихода"; (5, 1, 12) ignores
// CheckType and gives "закр. смены" plus " №12".
std::string FNDocumentTypeToStr(int DocType, int CheckType, int SessionNumber) {
  const char* base;
  switch (DocType) {
    case 1: base = "регистрация ФН"; break;
    case 2: base = "откр. смены"; break;
    case 3: base = "чек"; break;
    case 4: base = "БСО"; break;
    case 5: base = "закр. смены"; break;
    case 6: base = "закр. фн"; break;
    case 7: base = "подтв. оператора"; break;
    case 11: base = "изм. парам. регистрации"; break;
    case 21: base = "отч. о тек. сост. расч."; break;
    case 31: base = "чек корр."; break;
    case 41: base = "БСО корр."; break;
    // An unknown DocType is not a sum document, so it gets neither a suffix nor a number.
    default: base = "неизв."; break;
  }
  std::string text = T(base);
  if (FNDocumentHasSum(DocType)) {
    switch (CheckType) {
      case 1: text += T(" прихода"); break;
      case 2: text += T(" возвр. прихода"); break;
      case 3: text += T(" расхода"); break;
      case 4: text += T(" возвр. расхода"); break;
      // A CheckType outside 1..4 adds nothing and leaves the bare base text.
      default: break;
    }
  }
  // Only " №" is translated; the session number is appended as digits.
  if (DocType == 2 || DocType == 5) text += T(" №") + std::to_string(SessionNumber);
  return text;
}

std::string OFDErrorToStr(int ErrorFlag, int Code) {
  // With the flag 0 the code is not looked at.
  if (ErrorFlag == 0) return T("0, Нет ошибок");
  const char* text;
  switch (Code) {
    case 1: text = "Неверный фискальный признак"; break;
    case 2: text = "Неверный формат квитанции"; break;
    case 3: text = "Неверный номер ФД"; break;
    case 4: text = "Неверный номер ФН"; break;
    case 5: text = "Неверный CRC"; break;
    case 6: text = "Неверный ИНН ОФД"; break;
    default: text = "Неизвестный код ошибки"; break;
  }
  // The number comes first and is not translated: flag 1 with code 9 gives "9, " plus the
  // translated unknown-code text.
  return std::to_string(Code) + ", " + T(text);
}

std::string CheckItemLocalResultToStr(int Value) {
  // Bit 0 says whether the check ran and bit 1 whether it passed; other bits are ignored. Value 0
  // gives one line, 1 the not-checked-key negative pair, 3 the positive pair, and 2 gives the
  // cannot-be-checked line followed by the positive line, because the second line tests bit 1
  // before bit 0.
  const bool checked = Value & 1, positive = Value & 2;
  std::string text = FlagLine(
      checked ? "код маркировки проверен фискальным накопителем с использованием ключа проверки КП"
              : "код маркировки не может быть проверен фискальным накопителем с использованием ключа проверки КП");
  if (positive)
    text += "\n" + FlagLine("результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный");
  else if (checked)
    text += "\n" + FlagLine("результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный");
  return text;
}

std::string CheckItemLocalErrorToStr(int Value) {
  switch (Value) {
    case 0: return T("КМ проверен в ФН");
    case 1: return T("КМ данного типа не подлежит проверке в ФН");
    case 2: return T("ФН не содержит ключ проверки кода проверки этого КМ");
    case 3: return T("Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный");
    case 4: return T("Внутренняя ошибка в ФН при проверке этого КМ");
    default: return T(Unknown);
  }
}

std::string MarkingTypeToStr2(int Value) {
  switch (Value) {
    case 0: return T("Тип КМ не идентифицирован");
    case 1: return T("Короткий КМ");
    case 2: return T("КМ со значением кода проверки длиной 88 символов, подлежащим проверке в ФН");
    case 3: return T("КМ со значением кода проверки длиной 44 символа, не подлежащим проверке в ФН");
    case 4: return T("КМ со значением кода проверки длиной 44 символа, подлежащим проверке в ФН");
    case 5: return T("КМ со значением кода проверки длиной 4 символа, не подлежащим проверке в ФН");
    case 255: return T("КМ не подлежит проверке");
    default: return T(Unknown);
  }
}

std::string KMServerErrorCodeToStr(int Value) {
  switch (Value) {
    case 0: return T("Ошибок нет");
    case 255: return T("Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась");
    // Any other code gives an empty string, not the unknown-value text.
    default: return {};
  }
}

std::string KMServerCheckingStatusToStr(int Value) {
  static const char* const Phrases[5][2] = {
      {"код маркировки не был проверен ФН и (или) ОИСМ", "код маркировки проверен"},
      {"результат проверки КП КМ отрицательный или код маркировки не был проверен",
       "результат проверки КП КМ положительный"},
      {"сведения о статусе товара от ОИСМ не получены", "проверка статуса ОИСМ выполнена"},
      {"от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара от "
       "ОИСМ не получены",
       "от ОИСМ получены сведения, что планируемый статус товара корректен"},
      {"результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных",
       "результат проверки КП КМ сформирован ККТ, работающей в автономном режиме"},
  };
  std::string text;
  // Always five lines, bit 0 first; each bit picks column 0 when clear and column 1 when set.
  // Value 5 (bits 0 and 2) gives the checked and status-done phrases, with the clear-bit phrases
  // for bits 1, 3 and 4. Bits above 4 are ignored.
  for (int bit = 0; bit < 5; ++bit) {
    if (bit) text += "\n";
    text += FlagLine(Phrases[bit][(Value >> bit) & 1]);
  }
  return text;
}

std::string ReasonErrorToStr(int Value) {
  switch (Value) {
    case 1: return T("Неверный фискальный признак");
    case 2: return T("Неверный формат ответа");
    case 3: return T("Неверный номер запроса в ответе");
    case 4: return T("Неверный номер ФН");
    case 5: return T("Неверный CRC блока данных");
    // Code 6 has no case here and gives the unknown-value text.
    case 7: return T("Неверная длина ответа");
    default: return T(Unknown);
  }
}

std::string MarkingTypeexToStr(int Value) {
  switch (Value) {
    case 0: return T("КМ-88");
    case 1: return T("Симметричный");
    case 2: return T("Табачный");
    case 3: return T("КМ-44");
    case 255: return T("GS-1 без маркировки");
    // Other codes give an empty string, so MarkingTypeToStr then ends its text with ": " and
    // nothing after it.
    default: return {};
  }
}

std::string MarkingTypeToStr(int MarkingType, int MarkingTypeEx) {
  switch (MarkingType) {
    case 0: return T("Нераспознанный код");
    // Only this marking type looks at MarkingTypeEx; every other case ignores it.
    case 17485: return T("Код GS1 Data Matrix") + ": " + MarkingTypeexToStr(MarkingTypeEx);
    case 17672: return T("Код EAN-8, UPC-E");
    case 17677: return T("Код EAN-13, UPC-A");
    case 18702: return T("Код ITF-14");
    case 20232: return T("ОСУ EAN-8");
    case 20237: return T("ОСУ EAN-13");
    case 20238: return T("ОСУ GTIN ITF14");
    case 21062: return T("Код мехового изделия");
    case 50452: return T("Код EGAIS 2.0 PDF14");
    case 50462: return T("Код EGAIS 3.0 Data Matrix");
    default: return T("Неизвестный тип");
  }
}

std::string MCCheckStatusToStr(int Value) {
  switch (Value) {
    case 0: return T("работа с КМ временно заблокирована");
    case 1: return T("нет КМ на проверке");
    case 2: return T("передан КМ в команде B1h");
    case 3: return T("сформирован запрос о статусе КМ в команде B5h");
    case 4: return T("получен ответ на запрос о статусе КМ в команде B6h");
    default: return T(Unknown);
  }
}

std::string MCNotificationStatusToStr(int Value) {
  switch (Value) {
    case 0: return T("уведомление о реализации не формируется");
    case 1: return T("начато формирование уведомления о реализации");
    default: return T(Unknown);
  }
}

std::string MCStorageSizeToStr(int Value) {
  switch (Value) {
    case 0: return T("менее чем 50%");
    case 1: return T("от 50 до 80%");
    case 2: return T("от 80 до 90%");
    case 3: return T("более чем 90%");
    default: return T(Unknown);
  }
}

std::string MessageStateToStr(int Value) {
  switch (Value) {
    case 0: return T("нет активного обмена");
    case 1: return T("начато чтение уведомления");
    case 2: return T("ожидание квитанции на уведомление");
    default: return T(Unknown);
  }
}

std::string GSToNotation(std::string_view Text) {
  std::string out;
  for (char ch : Text) {
    // Each GS byte (0x1D) becomes the six characters of GSNotation; every other byte, multi-byte
    // UTF-8 included, is copied unchanged.
    if (ch == '\x1D') out += GSNotation;
    else out += ch;
  }
  return out;
}

std::string NotationToGS(std::string_view Text) {
  std::string out;
  // Scans left to right and tries a case-insensitive match of the whole GSNotation at each
  // position, so "<0X1d>" also becomes one GS byte. On no match one byte is copied and the scan
  // moves on, so a partial "<0x1" at the end stays as text.
  for (size_t i = 0; i < Text.size();) {
    // Tested first so that the comparison loop never reads past the end.
    bool match = i + GSNotation.size() <= Text.size();
    for (size_t k = 0; match && k < GSNotation.size(); ++k)
      match = std::tolower(static_cast<unsigned char>(Text[i + k])) == std::tolower(static_cast<unsigned char>(GSNotation[k]));
    if (match) {
      out += '\x1D';
      i += GSNotation.size();
    } else {
      out += Text[i++];
    }
  }
  return out;
}

std::string RemoveLineBreaks(std::string_view Text) {
  std::string out;
  for (char ch : Text)
    if (ch != '\r' && ch != '\n') out += ch;
  return out;
}

int64_t PercentOf(int64_t Numerator, int64_t Denominator) {
  if (Denominator <= 0) return 0;
  // Numerator * 100 overflows int64 once the numerator is above about 9.2e16, so the product is
  // formed in 128 bits.
  const __int128 scaled = static_cast<__int128>(Numerator) * 100;
  __int128 q = scaled / Denominator, r = scaled % Denominator;
  // C++ division truncates toward zero. This moves a negative remainder into 0..Denominator-1, so
  // the rounding below treats negative numerators the same way. Example: -100 / 8 gives q -12 and
  // r -4, adjusted to q -13 and r 4.
  if (r < 0) r += Denominator, --q;
  const __int128 twice = 2 * r;
  // Rounds up past a half, and on exactly a half only from an odd quotient. 300 / 8 is 37 r 4:
  // twice 4 equals 8 and 37 is odd, so the result is 38. 100 / 8 is 12 r 4 and stays 12. The
  // negative example above goes from -13 to -12.
  if (twice > Denominator || (twice == Denominator && (q & 1))) ++q;
  return static_cast<int64_t>(q);
}
