// The customer's text files: reading in any of their encodings, the lookups by name, the
// three writers against golden files in Windows-1251, names and scanned serials.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ErrorOf.h"
#include "FileSizeLimit.h"
#include "Iconv.h"
#include "untQ7Files.h"

namespace {

std::string Fixture(const char* name) {
  std::ifstream f(std::string(QX_TEST_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(f) << name;
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string TempFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Text as UTF-16 bytes with their byte-order mark.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

TEST(Q7Files, DecodesByTheByteOrderMark) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"ansi", std::string("\xC0\xE4\xF0\xE5\xF1: 1\r\nb: 2", 14)},
      {"utf-8", "\xEF\xBB\xBF" "Адрес: 1\nb: 2\n"},
      {"utf-8 without a mark", "Адрес: 1\nb: 2\n"},
      {"utf-16le", Utf16(u"Адрес: 1\rb: 2", false)},
      {"utf-16be", Utf16(u"Адрес: 1\r\nb: 2\r\n", true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeCustomerText(c.bytes), (TFileLines{"Адрес: 1", "b: 2"}));
  }
  // Without a mark, only text that is UTF-8 throughout is read as UTF-8: one Windows-1251
  // letter among UTF-8 ones makes the whole file Windows-1251.
  EXPECT_EQ(DecodeCustomerText("\xD0\x90 \xC0"), (TFileLines{"Рђ А"}));
  // Bytes no encoding can read still give text, and never more than there is.
  EXPECT_EQ(DecodeCustomerText(std::string("\xFF\xFE" "a", 3)).size(), 1u);
  EXPECT_EQ(DecodeCustomerText("\xEF\xBB\xBF" "a\xFF" "b"), (TFileLines{"a\xEF\xBF\xBD" "b"}));
  // Old five-byte forms, surrogates and overlong forms are not characters.
  const std::string bad = "\xEF\xBF\xBD";
  EXPECT_EQ(DecodeCustomerText("\xEF\xBB\xBF\xFB\xA5\xA5\xA5\xA5" "a\xED\xA0\x80\xC0\xAF"),
            (TFileLines{bad + bad + bad + bad + bad + "a" + bad + bad + bad + bad + bad}));
  EXPECT_TRUE(DecodeCustomerText("").empty());
}

// The code page, byte by byte, as the system's converter reads and writes it: every byte it
// defines reads as that character and is written back as that byte; 0x98 it leaves undefined.
TEST(Q7Files, Windows1251AsTheSystemConvertsIt) {
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    const std::string text = IconvOf(byte, "UTF-8", "WINDOWS-1251");
    ASSERT_NE(text, "no converter");
    if (text.empty()) {
      EXPECT_EQ(b, 0x98);
      EXPECT_EQ(DecodeCustomerText(byte), (TFileLines{"\xEF\xBF\xBD"}));
    } else if (b != '\r' && b != '\n') {
      EXPECT_EQ(DecodeCustomerText(byte), (TFileLines{text}));
      EXPECT_EQ(EncodeCustomerText({text}), byte + "\r\n");
    }
  }
  // UTF-16: pairs make one character, an unpaired surrogate or odd last byte is U+FFFD.
  const std::string bad = "\xEF\xBF\xBD";
  EXPECT_EQ(DecodeCustomerText(Utf16(u"a\U0001F600b", false)), (TFileLines{"a\xF0\x9F\x98\x80" "b"}));
  EXPECT_EQ(DecodeCustomerText(Utf16(u"a\xD83D" "b\xDE00", true)), (TFileLines{"a" + bad + "b" + bad}));
  EXPECT_EQ(DecodeCustomerText(Utf16(u"a\xD83D", false) + "c"), (TFileLines{"a" + bad + bad}));
  // Broken UTF-8 on writing: one "?" a broken character.
  EXPECT_EQ(EncodeCustomerText({"a\xD0" "b\xFF" "c\xE2\x82"}), "a?b?c?\r\n");
}

TEST(Q7Files, LooksUpValuesByName) {
  const TFileLines lines = {"адрес сайта ФНС: www.nalog.gov.ru", "АДРЕС: г. Москва: центр", "Порт:7777",
                            "пусто:", "два:  2 ", "флаг: 1 ", "флаг2: 11", "ЁЛКА: 1", "ёлка: 2",
                            "Сервер ОФД:\t ofd.example.org\t ", "пробелы: \t \t"};
  EXPECT_EQ(GetFileValue(lines, "Адрес"), "г. Москва: центр");  // not the tax site's line
  EXPECT_EQ(GetFileValue(lines, "порт"), "7777");
  EXPECT_EQ(GetFileValue(lines, "пусто"), "");
  // Blanks and tabs around a value are the file's layout, not the value.
  EXPECT_EQ(GetFileValue(lines, "два"), "2");
  EXPECT_EQ(GetFileInt(lines, "два"), 2);
  EXPECT_EQ(GetFileValue(lines, "Сервер ОФД"), "ofd.example.org");
  EXPECT_EQ(GetFileValue(lines, "пробелы"), "");
  EXPECT_TRUE(GetFileFlag(lines, "флаг"));
  EXPECT_FALSE(GetFileFlag(lines, "флаг2"));
  // A name given twice (letter case ignored) leaves its value in doubt: refused, named.
  EXPECT_EQ(ErrorOf([&] { GetFileValue(lines, "Ёлка"); }), "Атрибут файла указан более одного раза: Ёлка");
  EXPECT_EQ(ErrorOf([&] { GetFileValue(lines, "ИНН ОФД"); }), "Не найден атрибут файла: ИНН ОФД");
  EXPECT_EQ(ErrorOf([&] { GetFileInt(lines, "Адрес"); }),
            "Некорректное значение атрибута файла \"Адрес\": г. Москва: центр");
}

TEST(Q7Files, ReadsTheRegistrationParameterFile) {
  // The Windows-1251 file saved again as UTF-8 without a byte-order mark, as editors do.
  std::string utf8;
  for (const auto& line : DecodeCustomerText(Fixture("q7-reg-params-1251.txt"))) utf8 += line + "\r\n";
  const std::pair<const char*, std::string> files[] = {{"utf16", Fixture("q7-reg-params-utf16.txt")},
                                                      {"1251", Fixture("q7-reg-params-1251.txt")},
                                                      {"utf-8 without a mark", utf8}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    TRegParams P;
    P.WorkModeEx = 255;
    ParseRegFile(DecodeCustomerText(bytes), P);
    EXPECT_EQ(P.User, "ООО Ромашка");
    EXPECT_EQ(P.Address, "г. Москва, ул. Тестовая, д. 1");
    EXPECT_EQ(P.INN, "7701234560");
    EXPECT_EQ(P.RNM, "0000000001054296");
    EXPECT_EQ(P.TaxSystem, 4);
    EXPECT_EQ(P.Agent, 0b0101);
    EXPECT_EQ(P.WorkMode, 0b11001);  // encryption, services, BSO
    EXPECT_TRUE(P.LotterySign);
    EXPECT_TRUE(P.ExciseSign);
    EXPECT_FALSE(P.GameSign);
    EXPECT_TRUE(P.PrinterInAutomat);
    EXPECT_EQ(P.PayPlace, "Торговый зал");
    EXPECT_EQ(P.OFDName, "ООО ОФД-Пример");
    EXPECT_EQ(P.OFDINN, "0012345673");
    EXPECT_EQ(P.OFDServer, "ofd.example.org");
    EXPECT_EQ(P.OFDPort, 7777);
    EXPECT_EQ(P.WorkModeEx, 255);  // not in the file
  }
}

// Each of the file's four flags gives its bit; the register's own bits 4 to 7 stay, its
// bits 0 to 3 give way to the file's.
TEST(Q7Files, CustomerExtendedWorkMode) {
  struct Case {
    bool excise, games, lottery, printer;
    int held;
    int written;
  } cases[] = {
      {false, false, false, false, 0xFF, 0xF0}, {true, false, false, false, 0x00, 0x01},
      {false, true, false, false, 0x0D, 0x02},  {false, false, true, false, 0x10, 0x14},
      {false, false, false, true, 0xA0, 0xA8},  {true, true, true, true, 0x1FF, 0xFF},
  };
  for (const Case& c : cases) {
    TRegParams P;
    P.ExciseSign = c.excise;
    P.GameSign = c.games;
    P.LotterySign = c.lottery;
    P.PrinterInAutomat = c.printer;
    EXPECT_EQ(CustomerWorkModeEx(P, c.held), c.written) << c.held << " " << c.written;
  }
}

TEST(Q7Files, RegistrationFileErrors) {
  TFileLines lines = DecodeCustomerText(Fixture("q7-reg-params-1251.txt"));
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"системы налогообложения: 6", "Некорректная система налогообложения: 6"},
      {"системы налогообложения: -1", "Некорректная система налогообложения: -1"},
      {"системы налогообложения: УСН", "Некорректное значение атрибута файла \"системы налогообложения\": УСН"},
  };
  for (const auto& c : cases) {
    TFileLines changed = lines;
    for (auto& l : changed)
      if (l.rfind("системы", 0) == 0) l = c.line;
    TRegParams P;
    EXPECT_EQ(ErrorOf([&] { ParseRegFile(changed, P); }), c.error);
    EXPECT_EQ(P.User, "ООО Ромашка");  // read before the failure, kept
  }
  TFileLines twice = lines;
  twice.push_back("ИНН пользователя: 7705551112");
  TRegParams P;
  EXPECT_EQ(ErrorOf([&] { ParseRegFile(twice, P); }), "Атрибут файла указан более одного раза: ИНН пользователя");
  EXPECT_EQ(P.INN, "");
  lines.pop_back();  // no port
  EXPECT_EQ(ErrorOf([&] { ParseRegFile(lines, P); }), "Не найден атрибут файла: Порт");
}

TEST(Q7Files, WritersMatchTheGoldenFiles) {
  TQ7KKTParamsRec k{"077", "0012345678901234", "ККТ ЭМУЛЯТОР-Ф", "9999078900001234", FNModelText(1), "19", "42"};
  const std::string kkt = TempFile("h16-kkt.txt");
  WriteKKTParamsFile(kkt, k);
  EXPECT_EQ(ReadBytes(kkt), Fixture("q7-kkt-params.txt"));

  TQ7CloseFNRec c;
  c.UserName = "ООО \"Ромашка\"";
  c.Address = "г. Москва, ул. Тестовая, д. 1";
  c.PayPlace = "Торговый зал";
  c.INN = "7701234567";
  c.RNM = "0000000001012345";
  c.KKTSerial = "0012345678901234";
  c.FFD = 4;
  c.SessionNumber = 17;
  c.Cashier = "Кассир Иванов";
  c.FNSerial = "9999078900001234";
  c.DateTime = zentor::encodeDateTime(2026, 12, 14, 11, 5, 9);
  c.DocNumber = 12;
  c.FiscalSign = "3141592653";
  const std::string close = TempFile("h16-close.txt");
  WriteCloseFNFile(close, c);
  EXPECT_EQ(ReadBytes(close), Fixture("q7-close-fn.txt"));

  TRegParams P;
  P.FirstTime = false;
  P.User = "ООО Ромашка";
  P.Address = "г. Москва";
  P.INN = "7701234567";
  P.RNM = "0000000001012345";
  P.KKTSerial = "0012345678901234";
  P.TaxSystem = 0b10100;  // the lowest set bit names the system
  P.LotterySign = true;
  P.Agent = 0b0101;
  P.PayTerminalSign = true;
  P.DocType = 2;
  P.WorkMode = 0b10111;
  P.AutomatNumber = "42";
  P.OFDINN = "0012345673";
  P.ReasonCode = 3;
  P.PrinterInAutomat = true;
  P.PayPlace = "Зал";
  P.OFDName = "ООО ОФД-Пример";
  P.VersionKKT = "001";
  P.FFD = 2;
  P.FNSerial = "9999078900001234";
  P.DateTime = zentor::encodeDateTime(2026, 2, 1, 3, 4, 5);
  P.DocNumber = 7;
  P.FiscalSign = "123456";
  P.Cashier = "Кассир Иванов";
  const std::string reg = TempFile("h16-reg.txt");
  WriteRegFile(reg, P);
  EXPECT_EQ(ReadBytes(reg), Fixture("q7-registration.txt"));

  // A first registration has no reason line, even with a new FN left from an earlier job;
  // a character the code page lacks is one "?".
  P.FirstTime = true;
  P.NewFN = true;
  P.User = "Ромашка ☺";
  const TFileLines lines = RegFileLines(P);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("Код причины", 0) == 0; }), 0);
  EXPECT_EQ(EncodeCustomerText({P.User}), "\xD0\xEE\xEC\xE0\xF8\xEA\xE0 ?\r\n");
  // With a new FN the reason is its replacement, whatever the register read back (a
  // registration report carries none: 0); a re-registration with no known reason has no line.
  const auto reasonLines = [](const TFileLines& l) {
    TFileLines out;
    std::copy_if(l.begin(), l.end(), std::back_inserter(out), [](auto& x) { return x.rfind("Код причины", 0) == 0; });
    return out;
  };
  P.FirstTime = false;
  P.NewFN = true;
  // Agent signs only as registered: with FFD 1.05, not with FFD 1.2.
  for (int ffd : {2, 4}) {
    P.FFD = ffd;
    const TFileLines l = RegFileLines(P);
    for (const char* line : {"признак банковского агента: ", "признак платежного агента: "})
      EXPECT_NE(std::find(l.begin(), l.end(), line + std::string(ffd == 2 ? "1" : "0")), l.end()) << ffd << line;
  }
  for (int readBack : {0, 3}) {
    P.ReasonCode = readBack;
    EXPECT_EQ(reasonLines(RegFileLines(P)), TFileLines{"Код причины перерегистрации: 1"}) << readBack;
  }
  P.NewFN = false;
  for (int none : {0, 255}) {
    P.ReasonCode = none;
    EXPECT_TRUE(reasonLines(RegFileLines(P)).empty()) << none;
  }
  P.NewFN = true;
  const TFileLines newFN = RegFileLines(P);
  EXPECT_EQ(std::count(newFN.begin(), newFN.end(), "системы налогообложения: 2"), 1);
  P.TaxSystem = 0b1000000;
  const TFileLines noTax = RegFileLines(P);
  EXPECT_EQ(std::count(noTax.begin(), noTax.end(), "системы налогообложения: "), 1);
}

// A write the system refuses part way (here: a file size limit, as a full disk would) leaves
// the old file whole and no temporary file behind.
TEST(Q7Files, AFailedWriteKeepsTheOldFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "h24-q7-whole";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "reg.txt").string();
  std::ofstream(path, std::ios::binary) << "old";
  TRegParams P;
  P.User = std::string(4000, 'x');
  {
    TFileSizeLimit limit(100);
    EXPECT_EQ(ErrorOf([&] { WriteRegFile(path, P); }), "Не удалось записать файл \"" + path + "\": файл слишком велик");
  }
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  // Unhindered, the new file replaces the old one.
  WriteRegFile(path, P);
  EXPECT_EQ(ReadBytes(path), EncodeCustomerText(RegFileLines(P)));
  std::filesystem::remove_all(dir);
}

TEST(Q7Files, WritingToAMissingFolderFails) {
  EXPECT_EQ(ErrorOf([] { WriteKKTParamsFile("/nonexistent/h16/a.txt", {}); }),
            "Не удалось записать файл \"/nonexistent/h16/a.txt\": нет такого файла или папки");
  TRegParams P;
  EXPECT_EQ(ErrorOf([&] { ReadRegFile("/nonexistent/h16/a.txt", P); }), 
            "Не удалось открыть файл \"/nonexistent/h16/a.txt\": нет такого файла или папки");
}

TEST(Q7Files, FileNamesAndSerials) {
  const auto date = zentor::encodeDateTime(2026, 3, 9, 23, 59);
  EXPECT_EQ(CustomerFileName(4, "0012345678901234", date, "077"), "20260309_04_077_0012345678901234.txt");
  // Text typed by the user or read from the register never leaves the folder.
  EXPECT_EQ(CustomerFileName(3, "../12\\34", date, "a/b:c*?\"<>|\x01"), "20260309_03_abc_..1234.txt");

  struct Case {
    const char* scanned;
    const char* serial;
  } cases[] = {
      {"12;34;0012345678", "0012345678"},
      {"12;34;0012345678;99", "0012345678"},
      {"12 34 56", "56"},
      {"\"1;2\";x;777", "777"},
      {"12;34", "12;34"},
      {"0012345678", "0012345678"},
      {";;5", "5"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractSerial(c.scanned), c.serial) << c.scanned;
  for (const char* empty : {"", "0", "0000000000"}) EXPECT_TRUE(IsEmptySerial(empty)) << empty;
  for (const char* set : {"1", "0001", "00a"}) EXPECT_FALSE(IsEmptySerial(set)) << set;
  EXPECT_EQ(FNModelText(2),
            "ФН Шифровальное (криптографическое) средство защиты фискальных данных фискальный накопитель ФН-1.1");
  EXPECT_EQ(FNModelText(3),
            "ФН Шифровальное (криптографическое) средство защиты фискальных данных фискальный накопитель ФН-");
}

}  // namespace
