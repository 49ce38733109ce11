/*
 * Table-driven checks that three functions map codes to the expected Russian text, with a fallback
 * text for unknown codes. Each suite is a value-parameterized test over CodeText pairs. The pairs
 * include codes next to known ones and a negative code, to pin down where each table ends. PrintTo
 * makes gtest show each case as "code N".
 */
#include <gtest/gtest.h>

#include <string>

#include "PrinterTypes.h"

namespace {

// One code and the exact text expected for it.
struct CodeText {
  int code;
  const char* text;
};

// Cases print as their codes (never as raw bytes), so test names stay the same between runs.
void PrintTo(const CodeText& c, std::ostream* os) { *os << "code " << c.code; }

class FindDocumentType : public ::testing::TestWithParam<CodeText> {};
TEST_P(FindDocumentType, Text) { EXPECT_EQ(FNFindDocumentTypeToStr(GetParam().code), GetParam().text); }
// Codes 4 and 41 give the same text, while 8 and -1 fall back to the unknown-type text.
INSTANTIATE_TEST_SUITE_P(Codes, FindDocumentType,
                         ::testing::Values(CodeText{0, "Нет открытого документа"}, CodeText{3, "Кассовый чек"},
                                           CodeText{4, "Бланк строгой отчетности"},
                                           CodeText{41, "Бланк строгой отчетности"},
                                           CodeText{8, "Неизвестный тип документа"},
                                           CodeText{31, "Кассовый чек коррекции"},
                                           CodeText{-1, "Неизвестный тип документа"}));

class StatusDocumentType : public ::testing::TestWithParam<CodeText> {};
TEST_P(StatusDocumentType, Text) { EXPECT_EQ(FNStatusDocumentTypeToStr(GetParam().code), GetParam().text); }
// The status table numbers documents differently: 4, not 3, is the cash receipt, and both 3 and 41
// are unknown here.
INSTANTIATE_TEST_SUITE_P(Codes, StatusDocumentType,
                         ::testing::Values(CodeText{3, "Неизвестный тип документа"}, CodeText{4, "Кассовый чек"},
                                           CodeText{17, "Бланк строгой отчетности"},
                                           CodeText{18, "Отчет об изменении параметров регистрации в связи с заменой ФН"},
                                           CodeText{21, "Бланк строгой отчетности коррекции"},
                                           CodeText{23, "Отчет о текущем состоянии расчетов"},
                                           CodeText{41, "Неизвестный тип документа"}));

class FNErrorDescription : public ::testing::TestWithParam<CodeText> {};
TEST_P(FNErrorDescription, Text) { EXPECT_EQ(GetFNErrorDescription(GetParam().code), GetParam().text); }
// Codes 0, 15, 34 and 173 sit next to known codes and all give the unknown-error text.
INSTANTIATE_TEST_SUITE_P(Codes, FNErrorDescription,
                         ::testing::Values(CodeText{0, "Неизвестный код ошибки"},
                                           CodeText{1, "Неизвестная команда, неверный формат посылки или неизвестные параметры"},
                                           CodeText{15, "Неизвестный код ошибки"},
                                           CodeText{33, "Нет связи с ФН. Фатальная ошибка !!!"},
                                           CodeText{34, "Неизвестный код ошибки"},
                                           CodeText{121, "Ошибка часов"},
                                           CodeText{172, "В реквизите 2007 содержится КМ, который ранее не проверялся в ФН"},
                                           CodeText{173, "Неизвестный код ошибки"}));

}  // namespace
