/*
 * Tests the helpers that turn register codes into display texts, plus the group-separator notation
 * and the percent helper. Each test calls the free functions with fixed inputs and compares whole
 * strings, so any change of wording, spacing, quoting or line joining shows up here. The
 * table-driven tests print the failing inputs next to the mismatch.
 */
#include <gtest/gtest.h>

#include "untFNTexts.h"

namespace {

TEST(FNTexts, DocumentTypes) {
  struct Case {
    int type, check, session;
    const char* text;
  };
  // The session number is added only for types 2 and 5. Other rows pass a session and still show
  // none, and type 99 gets the unknown text.
  const Case cases[] = {
      {3, 2, 0, "чек возвр. прихода"},    {4, 1, 0, "БСО прихода"},          {31, 4, 0, "чек корр. возвр. расхода"},
      {41, 9, 0, "БСО корр."},            {2, 1, 5, "откр. смены №5"},       {5, 0, 7, "закр. смены №7"},
      {1, 1, 3, "регистрация ФН"},        {21, 0, 0, "отч. о тек. сост. расч."}, {99, 1, 1, "неизв."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FNDocumentTypeToStr(c.type, c.check, c.session), c.text) << c.type << " " << c.check;
}

TEST(FNTexts, OFDErrors) {
  // When the first argument is 0, the result is the no-error text with code 0, whatever the second
  // argument is (5 here). When it is 1, the second argument is looked up, and code 0 has no entry.
  EXPECT_EQ(OFDErrorToStr(0, 5), "0, Нет ошибок");
  EXPECT_EQ(OFDErrorToStr(1, 3), "3, Неверный номер ФД");
  EXPECT_EQ(OFDErrorToStr(1, 0), "0, Неизвестный код ошибки");
}

TEST(FNTexts, LocalCheckResultLines) {
  const std::string notChecked =
      "  \"код маркировки не может быть проверен фискальным накопителем с использованием ключа проверки КП\"";
  const std::string checked = "  \"код маркировки проверен фискальным накопителем с использованием ключа проверки КП\"";
  const std::string positive =
      "  \"результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный\"";
  const std::string negative =
      "  \"результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный\"";
  // Bit 0 picks the checked or not-checked line, and bit 1 picks the positive or negative result
  // line. Only the value 0 leaves out the result line, so 2 gives not-checked followed by
  // positive.
  EXPECT_EQ(CheckItemLocalResultToStr(0), notChecked);
  EXPECT_EQ(CheckItemLocalResultToStr(1), checked + "\n" + negative);
  EXPECT_EQ(CheckItemLocalResultToStr(3), checked + "\n" + positive);
  EXPECT_EQ(CheckItemLocalResultToStr(2), notChecked + "\n" + positive);
}

TEST(FNTexts, ServerCheckingStatusHasALinePerBit) {
  // 0x15 sets bits 0, 2 and 4 and leaves 1 and 3 clear. Each of the five bits gives one quoted
  // line indented by two blanks, and a clear bit takes its negative wording. Lines are joined by a
  // newline, with none after the last.
  EXPECT_EQ(KMServerCheckingStatusToStr(0x15),
            "  \"код маркировки проверен\"\n"
            "  \"результат проверки КП КМ отрицательный или код маркировки не был проверен\"\n"
            "  \"проверка статуса ОИСМ выполнена\"\n"
            "  \"от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара "
            "от ОИСМ не получены\"\n"
            "  \"результат проверки КП КМ сформирован ККТ, работающей в автономном режиме\"");
}

TEST(FNTexts, CodesWithoutARow) {
  // A second argument with no row keeps the prefix and leaves nothing after the colon. Other
  // lookups without a row fall back to a fixed text, or to an empty string for server error 7.
  EXPECT_EQ(MarkingTypeToStr(17485, 7), "Код GS1 Data Matrix: ");
  EXPECT_EQ(MarkingTypeToStr(17485, 3), "Код GS1 Data Matrix: КМ-44");
  EXPECT_EQ(MarkingTypeToStr(20237, 0), "ОСУ EAN-13");
  EXPECT_EQ(MarkingTypeToStr(1, 0), "Неизвестный тип");
  EXPECT_EQ(ReasonErrorToStr(6), "неизвестное значение");
  EXPECT_EQ(KMServerErrorCodeToStr(7), "");
  EXPECT_EQ(KMServerErrorCodeToStr(255), "Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась");
  EXPECT_EQ(MarkingTypeToStr2(6), "неизвестное значение");
  EXPECT_EQ(MCStorageSizeToStr(3), "более чем 90%");
}

TEST(FNTexts, GroupSeparatorNotation) {
  // The marker is matched with either case of X and of the hex digits, and it is always written
  // back as <0x1D>. An unclosed marker stays as typed, and a round trip gives back the raw bytes.
  EXPECT_EQ(NotationToGS("01<0x1D>91<0X1d>92"), "01\x1D" "91\x1D" "92");
  EXPECT_EQ(NotationToGS("<0x1D"), "<0x1D");
  EXPECT_EQ(GSToNotation("a\x1D" "b"), "a<0x1D>b");
  EXPECT_EQ(NotationToGS(GSToNotation("\x1D\x1D")), "\x1D\x1D");
  // CR and LF are removed wherever they stand, alone or in pairs.
  EXPECT_EQ(RemoveLineBreaks("ab\r\ncd\nef\r"), "abcdef");
}

TEST(FNTexts, PercentRoundsHalvesToEven) {
  struct Case {
    int64_t num, den, percent;
  };
  // Halves go to the even neighbour, so 1/8 (12.5) gives 12 and 3/8 (37.5) gives 38. A zero or
  // negative denominator gives 0. 2^62 over itself still gives 100, although 2^62 times 100 does
  // not fit in int64.
  const Case cases[] = {{1, 1, 100}, {1, 8, 12}, {3, 8, 38}, {1, 3, 33}, {2, 3, 67}, {0, 0, 0}, {5, -1, 0},
                        {INT64_C(4611686018427387904), INT64_C(4611686018427387904), 100}};
  for (const Case& c : cases) EXPECT_EQ(PercentOf(c.num, c.den), c.percent) << c.num << "/" << c.den;
}

}  // namespace
