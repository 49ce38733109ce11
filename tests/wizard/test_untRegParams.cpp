/*
 * Tests the slip that lays out report lines, the registration report built on it, and
 * ClearRegParams. TSlip keeps its output in FLines, and every test compares that line by line.
 * AddStr centres or wraps text by characters, and AddPair joins a label and a value, either
 * right-aligned or with the label padded to Width2. BuildRegReport fills a slip from a TRegParams;
 * its third argument adds the heading, date, document number and fiscal sign, which only the
 * result test passes as true. Widths count characters, not bytes, so Cyrillic text lines up like
 * ASCII.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "untRegParams.h"
#include "untSlip.h"

using Lines = std::vector<std::string>;

// At width 10, "абв" is 3 characters, so centring puts (10 − 3) / 2 = 3 blanks before it and none
// after. The 14-letter text, not centred, is cut after 10 characters rather than 10 bytes. An
// empty string adds no line.
TEST(TSlip, AddStrCentresOrWrapsByCharacters) {
  TSlip slip(10);
  slip.AddStr("абв", true);
  slip.AddStr("длинная строка", true);  // longer than the width: one line, no prefix
  slip.AddStr("абвгдеёжзийклм", false);
  slip.AddStr("", false);
  EXPECT_EQ(slip.FLines, (Lines{"   абв", "длинная строка", "абвгдеёжзи", "йклм"}));
  slip.Clear();
  EXPECT_TRUE(slip.FLines.empty());
}

// A width of 0 or below turns off wrapping, centring and right alignment: each text stays one
// line, and a pair is its label, one blank and its value.
TEST(TSlip, ZeroWidthDoesNotLoop) {
  for (int width : {0, -3}) {
    TSlip slip(width);
    slip.AddStr("abc", false);
    slip.AddStr("", false);
    slip.AddStr("xy", true);
    slip.SetRightAligned(true);
    slip.AddPair("a:", "b");
    EXPECT_EQ(slip.FLines, (Lines{"abc", "xy", "a: b"})) << width;
  }
}

TEST(TSlip, Pairs) {
  TSlip right(20);
  right.SetRightAligned(true);
  right.AddPair("РНМ ККТ:", "123");
  right.AddPair("Причина перерегистр.:", "Замена ОФД");  // too long: one blank, then wrapped
  // Right alignment fills the gap: 8 characters + 9 blanks + 3 characters = 20. The 21-character
  // label joined to its value by one blank is cut at 20 characters, leaving ": Замена ОФД" on the
  // next line.
  EXPECT_EQ(right.FLines, (Lines{"РНМ ККТ:         123", "Причина перерегистр.", ": Замена ОФД"}));

  // Without right alignment the label is padded to Width2 characters and followed by ": ". "ФПД:"
  // gets 8 blanks to reach 12, and the line may run past the slip's width of 10.
  TSlip left(10);
  left.SetWidth2(12);
  left.AddPair("ФПД:", "1234567890123");  // AddPair2: never wrapped
  left.SetWidth2(2);
  left.AddPair("ЗН ФН:", "1");  // label longer than Width2: no blanks
  EXPECT_EQ(left.FLines, (Lines{"ФПД:        : 1234567890123", "ЗН ФН:: 1"}));
}

// ClearRegParams empties the job's strings, sets the one-byte codes, ReasonCode and FFD to 255,
// and sets both ports and the extended reasons to 0. FirstTime, FNSerial and DocNumber keep the
// values they had.
TEST(ClearRegParams, ResetsTheJobInputsOnly) {
  TRegParams p;
  p.FirstTime = true;
  p.INN = "0098765437";
  p.RNM = "1";
  p.User = "u";
  p.Cashier = "c";
  p.Address = "a";
  p.TaxSystem = p.Agent = p.WorkMode = p.WorkModeEx = 1;
  p.AutomatNumber = "n";
  p.ReasonCode = 1;
  p.FFD = 2;
  p.TaxOfficeURL = p.SenderEmail = p.PayPlace = p.OFDName = p.OFDUrl = p.OFDINN = p.OFDServer = "x";
  p.OFDPort = 7777;
  p.CashierINN = "y";
  p.FNSerial = "9999078900012345";
  p.DocNumber = 12;
  p.ReasonCodesEx = 3;
  p.ServerKM = "km";
  p.PortKM = 7790;
  ClearRegParams(p);
  for (const std::string* s : {&p.INN, &p.RNM, &p.User, &p.Cashier, &p.Address, &p.AutomatNumber,
                               &p.TaxOfficeURL, &p.SenderEmail, &p.PayPlace, &p.OFDName, &p.OFDUrl,
                               &p.OFDINN, &p.OFDServer, &p.CashierINN})
    EXPECT_EQ(*s, "");
  for (std::uint8_t v : {p.TaxSystem, p.Agent, p.WorkMode, p.WorkModeEx}) EXPECT_EQ(v, 255);
  EXPECT_EQ(p.ReasonCode, 255);
  EXPECT_EQ(p.FFD, 255);
  EXPECT_EQ(p.OFDPort, 0);
  // The extended reasons and the marking code server are a job's inputs too: a customer
  // registration, which asks for none of them, would write an earlier job's.
  EXPECT_EQ(p.ReasonCodesEx, 0u);
  EXPECT_EQ(p.ServerKM, "");
  EXPECT_EQ(p.PortKM, 0);
  // Kept from earlier runs.
  EXPECT_TRUE(p.FirstTime);
  EXPECT_EQ(p.FNSerial, "9999078900012345");
  EXPECT_EQ(p.DocNumber, 12);
}

namespace {

// Parameters of a first registration with FFD 1.05, shared by the report tests. The reason fields
// are filled although a first registration lists none, as the preview test confirms.
TRegParams firstRegistration() {
  TRegParams p;
  p.FirstTime = true;
  p.INN = "0098765437";
  p.RNM = "0000000001043105";
  p.User = "ООО Ромашка";
  p.Cashier = "Иванов";
  p.Address = "Москва";
  p.PayPlace = "Магазин";
  p.SenderEmail = "kkt@example.org";
  p.TaxOfficeURL = "www.nalog.gov.ru";
  p.FFD = 2;
  p.ReasonCode = 255;
  p.ReasonCodesEx = 1;
  p.KKTSerial = "0123456789";
  p.FNSerial = "9999078900012345";
  p.OFDName = "ОФД";
  p.OFDINN = "0012345673";
  p.OFDServer = "ofd.example.org";
  p.OFDPort = 7777;
  p.TaxSystem = 0b11;
  p.WorkMode = 0b100;
  p.AutomatNumber = "A-17";
  p.WorkModeEx = 0;
  p.Agent = 0;
  return p;
}

}  // namespace

// With the third argument false there is no heading, date or fiscal data, and each label is padded
// to Width2 = 24 before ": ". TaxSystem 0b11 lists bits 0 and 1, WorkMode 0b100 adds the automat
// number line, and Agent 0 gives "Нет". The empty CashierINN and OFDUrl give no line.
TEST(BuildRegReport, FirstRegistrationPreview) {
  TSlip slip(80);
  slip.SetWidth2(24);
  BuildRegReport(slip, firstRegistration(), false);
  EXPECT_EQ(slip.FLines, (Lines{
                             "РНМ ККТ:                : 0000000001043105",
                             "ЗН ККТ:                 : 0123456789",
                             "ЗН ФН:                  : 9999078900012345",
                             "Пользователь:           : ООО Ромашка",
                             "ИНН пользователя:       : 0098765437",
                             "Кассир:                 : Иванов",
                             "Адрес расчета:          : Москва",
                             "Место расчета:          : Магазин",
                             "E-mail отправит.:       : kkt@example.org",
                             "Сайт налог. органа:     : www.nalog.gov.ru",
                             "Версия ФФД:             : ФФД 1.05",
                             "Имя ОФД:                : ОФД",
                             "ИНН ОФД:                : 0012345673",
                             "Сервер ОФД:             : ofd.example.org",
                             "Порт ОФД:               : 7777",
                             "Системы налогообложения",
                             " [ОСН]",
                             " [УСН доход]",
                             "Режим работы",
                             " [Автоматический режим]",
                             " Номер автомата         : A-17",
                             "Признак агента",
                             " Нет",
                         }));
}

// The result report at width 36, right-aligned: the 19-character heading gets (36 − 19) / 2 = 8
// blanks. Reason text longer than the width wraps at 36 characters, and ReasonCodesEx bits 0 and
// 31 give one line each. WorkModeEx bit 4 is the marking mode. The cashier INN, OFD site and KM
// server lines appear because those fields are set.
TEST(BuildRegReport, ReRegistrationResultWithReasons) {
  TRegParams p = firstRegistration();
  p.FirstTime = false;
  p.DateTime = zentor::encodeDateTime(2024, 12, 14, 15, 16, 7);
  p.DocNumber = 12;
  p.FiscalSign = "1234567890";
  p.User = "ИП Петров";
  p.INN = "500100732259";
  p.Cashier = "Кассир Петров";
  p.CashierINN = "500100732259";
  p.Address = "Тверь";
  p.PayPlace = "Киоск";
  p.SenderEmail = "a@b.example";
  p.FFD = 4;
  p.ReasonCode = 3;
  p.ReasonCodesEx = 1u | (1u << 31);
  p.OFDUrl = "example.org";
  p.ServerKM = "km.example.org";
  p.PortKM = 9000;
  p.TaxSystem = 1 << tsPSN;
  p.WorkMode = 0;
  p.WorkModeEx = 1 << 4;
  p.Agent = 5;
  TSlip slip(36);
  slip.SetRightAligned(true);
  BuildRegReport(slip, p, true);
  EXPECT_EQ(slip.FLines, (Lines{
                             "        ОТЧЕТ О РЕГИСТРАЦИИ",
                             "Дата, Время:     14.12.2024 15:16:07",
                             "Номер ФД:                         12",
                             "ФПД:                      1234567890",
                             "РНМ ККТ:            0000000001043105",
                             "ЗН ККТ:                   0123456789",
                             "ЗН ФН:              9999078900012345",
                             "Пользователь:              ИП Петров",
                             "ИНН пользователя:       500100732259",
                             "Кассир:                Кассир Петров",
                             "ИНН кассира:            500100732259",
                             "Адрес расчета:                 Тверь",
                             "Место расчета:                 Киоск",
                             "E-mail отправит.:        a@b.example",
                             "Сайт налог. органа: www.nalog.gov.ru",
                             "Версия ФФД:                  ФФД 1.2",
                             "Причина перерегистр.: Изменение рекв",
                             "изитов",
                             "Расширенные коды причин изменения св",
                             "едений о ККТ:",
                             "  0 [Замена фискального накопителя]",
                             "  31 [Иные причины]",
                             "Имя ОФД:                         ОФД",
                             "ИНН ОФД:                  0012345673",
                             "Сайт ОФД:                example.org",
                             "Сервер ОФД:          ofd.example.org",
                             "Порт ОФД:                       7777",
                             "Сервер КМ:            km.example.org",
                             "Порт КМ:                        9000",
                             "Системы налогообложения",
                             " [ПСН]",
                             "Режим работы",
                             " [Торговля маркированными товарами]",
                             "Признак агента",
                             " Нет",  // FFD 1.2 registers no agent sign
                         }));
}

namespace {

// True if any line begins with prefix: rfind searching from position 0 can only match at the
// start.
bool hasLine(const Lines& lines, const std::string& prefix) {
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) return true;
  return false;
}

// Builds a preview at width 80 with labels padded to 24, the same layout as the first preview
// test.
Lines report(const TRegParams& p) {
  TSlip slip(80);
  slip.SetWidth2(24);
  BuildRegReport(slip, p, false);
  return slip.FLines;
}

}  // namespace

// In these cases the reason line appears only for a re-registration without a new FN. The extended
// reasons appear for jobs that are not first and use FFD 3 or 4, and the KM server appears only
// with FFD 4.
TEST(BuildRegReport, ReasonSectionsByJob) {
  struct {
    const char* name;
    bool firstTime, newFN;
    int ffd;
    bool reasonLine, extended;
  } cases[] = {
      {"First", true, false, 4, false, false},
      {"NewFNFFD12", false, true, 4, false, true},
      {"NewFNFFD105", false, true, 2, false, false},
      {"ReRegistrationFFD11", false, false, 3, true, true},
      {"ReRegistrationFFD105", false, false, 2, true, false},
  };
  for (const auto& c : cases) {
    TRegParams p = firstRegistration();
    p.FirstTime = c.firstTime;
    p.NewFN = c.newFN;
    p.FFD = c.ffd;
    p.ReasonCode = 1;
    const Lines lines = report(p);
    EXPECT_EQ(hasLine(lines, "Причина перерегистр.:"), c.reasonLine) << c.name;
    EXPECT_EQ(hasLine(lines, "Расширенные коды причин"), c.extended) << c.name;
    EXPECT_EQ(hasLine(lines, "Сервер КМ:"), c.ffd == 4) << c.name;
  }
}

// Agent signs are registered with FFD 1.05 only: with any other version the report lists
// none, whatever the data holds.
TEST(BuildRegReport, AgentSignsOnlyWithFFD105) {
  for (int ffd : {0, 1, 2, 3, 4}) {
    TRegParams p = firstRegistration();
    p.FFD = ffd;
    p.Agent = 0b101;
    const Lines lines = report(p);
    const auto agent = std::find(lines.begin(), lines.end(), "Признак агента");
    ASSERT_NE(agent, lines.end());
    // The agent section comes last in the report, so everything after its heading is compared.
    // Agent 0b101 sets bits 0 and 2, the bank payment agent and the payment agent.
    EXPECT_EQ(Lines(agent + 1, lines.end()),
              ffd == 2 ? Lines({" [Банк. плат. агент]", " [Плат. агент]"}) : Lines({" Нет"}))
        << ffd;
  }
}

// WorkModeEx 255 sets all eight bits, and each bit lists one extended mode. With WorkMode 0 no
// basic mode comes between the heading and them. Only the report's tail is compared.
TEST(BuildRegReport, AllExtendedModesWhenNotSet) {
  TRegParams p = firstRegistration();
  p.WorkMode = 0;
  p.WorkModeEx = 255;
  p.Agent = 1 << agAgent;
  const Lines lines = report(p);
  const Lines expected{"Режим работы",
                       " [Продажа подакцизного товара]",
                       " [Проведение азартных игр]",
                       " [Проведение лотереи]",
                       " [Установка принтера в автомате]",
                       " [Торговля маркированными товарами]",
                       " [Ломбардная деятельность]",
                       " [Страховая деятельность]",
                       " [ККТ с торговым автоматом]",
                       "Признак агента",
                       " [Агент]"};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(Lines(lines.end() - long(expected.size()), lines.end()), expected);
}

// Width 0 keeps each reason on one line. 0xFFFFFFFF sets all 32 bits, yet bits 22 to 30 give no
// line, and the rest follow the heading in bit order.
TEST(BuildRegReport, AllReasonsInTableOrder) {
  TSlip slip(0);
  AddReasonCodesEx(slip, 0xFFFFFFFFu);
  ASSERT_EQ(slip.FLines.size(), 24u);  // heading, bits 0 to 21 and 31
  EXPECT_EQ(slip.FLines[1], "  0 [Замена фискального накопителя]");
  EXPECT_EQ(slip.FLines[22], "  21 [Изменение версии ФФД]");
  EXPECT_EQ(slip.FLines[23], "  31 [Иные причины]");
}
