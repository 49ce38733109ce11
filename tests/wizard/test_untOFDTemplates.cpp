// OFD parameter templates: the document written, read back, its faults, and the listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ErrorOf.h"
#include "FileSizeLimit.h"
#include "untOFDTemplates.h"

namespace fs = std::filesystem;

namespace {

// Nine fields in the order the document writes them; the OFD name holds quotes and an ampersand to
// show which characters get escaped.
const TOFDTemplate kValues = {"ofd.example.org", "7777", "ООО \"ОФД-Пример\" & Ко", "example.org", "0012345673",
                              "www.nalog.gov.ru", "km.example.org", "7790", "kkt@example.org"};

TEST(OFDTemplates, WritesTheDocumentAndReadsItBack) {
  // Only the ampersand is escaped in text and the quotes stay as they are; each element is on its
  // own line, indented by two spaces, after a UTF-8 declaration.
  EXPECT_EQ(OFDTemplateXml(kValues),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<OFDParams>\n"
            "  <OFDServer>ofd.example.org</OFDServer>\n"
            "  <OFDPort>7777</OFDPort>\n"
            "  <OFDName>ООО \"ОФД-Пример\" &amp; Ко</OFDName>\n"
            "  <OFDUrl>example.org</OFDUrl>\n"
            "  <INNOFD>0012345673</INNOFD>\n"
            "  <TaxOfficeURL>www.nalog.gov.ru</TaxOfficeURL>\n"
            "  <ServerKM>km.example.org</ServerKM>\n"
            "  <PortKM>7790</PortKM>\n"
            "  <SenderEmail>kkt@example.org</SenderEmail>\n"
            "</OFDParams>\n");
  const fs::path dir = fs::temp_directory_path() / "h16-templates" / "new";
  // The parent is removed first, so both folder levels are missing when the save runs.
  fs::remove_all(dir.parent_path());
  SaveOFDTemplate((dir / "a.xml").string(), kValues);  // the folder is made
  TOFDTemplate read;
  ASSERT_TRUE(LoadOFDTemplate((dir / "a.xml").string(), read));
  EXPECT_EQ(read, kValues);
}

// What XML cannot carry is left out of the document (control characters, U+FFFE and U+FFFF,
// bytes that are no UTF-8), so every template written reads back.
TEST(OFDTemplates, LeavesOutWhatXmlCannotCarry) {
  TOFDTemplate values = kValues;
  // Besides the characters XML refuses, a tab, "ё" and a four-byte UTF-8 sequence are mixed in,
  // and these must survive.
  values[tfOFDName] = "a\x01" "b\xEF\xBF\xBE" "c\xEF\xBF\xBF" "d\xFF" "e\tё\xF0\x9F\x98\x80";
  TOFDTemplate read;
  // An empty ErrorOf result means parsing reported no error, and the parse itself must also return
  // true.
  EXPECT_EQ(ErrorOf([&] { EXPECT_TRUE(ParseOFDTemplate(OFDTemplateXml(values), read)); }), "");
  // The expected value is the input with only the refused characters removed.
  values[tfOFDName] = "abcde\tё\xF0\x9F\x98\x80";
  EXPECT_EQ(read, values);
}

// Elements absent from the document become empty strings; the values held before the parse are not
// kept.
TEST(OFDTemplates, MissingPartsAndFaults) {
  TOFDTemplate values = kValues;
  ASSERT_TRUE(ParseOFDTemplate("<OFDParams><OFDServer>s</OFDServer><PortKM>1</PortKM></OFDParams>", values));
  EXPECT_EQ(values, (TOFDTemplate{"s", "", "", "", "", "", "", "1", ""}));

  values = kValues;
  // A wrong root element makes the parse return false and leaves the values untouched.
  EXPECT_FALSE(ParseOFDTemplate("<Other><OFDServer>s</OFDServer></Other>", values));
  EXPECT_EQ(values, kValues);
  // A malformed document reports an error starting with the template prefix, and it also leaves
  // the values untouched.
  const std::string error = ErrorOf([&] { ParseOFDTemplate("<OFDParams><OFDServer>s</OFDParams>", values); });
  EXPECT_EQ(error.rfind("Ошибка в файле шаблона: ", 0), 0u) << error;
  EXPECT_EQ(values, kValues);
  // A file that cannot be opened is reported with its path in quotes and the reason.
  EXPECT_EQ(ErrorOf([&] { LoadOFDTemplate("/nonexistent/h16.xml", values); }),
            "Не удалось открыть файл \"/nonexistent/h16.xml\": нет такого файла или папки");
}

// Each fault is reported as the prefix, a description and, in parentheses, the position counted
// from 0 where it was found. head is 39 characters, so "two roots" stops at 39 + 47 = 86, the
// start of the second root, and every document type is refused at 39, where it begins.
TEST(OFDTemplates, ReadsOnlyWellFormedDocuments) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const struct {
    const char* name;
    std::string xml;
    const char* error;  // what follows "Ошибка в файле шаблона: "
  } cases[] = {
      {"two roots", head + "<OFDParams><OFDServer>a</OFDServer></OFDParams><OFDParams/>",
       "документ должен содержать ровно один корневой элемент (86)"},
      {"undefined entity", head + "<OFDParams><OFDName>a&nbsp;b</OFDName></OFDParams>",
       "недопустимая ссылка на символ или сущность (60)"},
      {"bare ampersand", head + "<OFDParams><OFDName>A & B</OFDName></OFDParams>",
       "недопустимая ссылка на символ или сущность (61)"},
      {"1251 declared UTF-8", head + "<OFDParams><OFDName>\xCE\xCE\xCE</OFDName></OFDParams>",
       "недопустимая последовательность байтов UTF-8 (59)"},
      {"character XML cannot carry", head + "<OFDParams><OFDName>&#1;</OFDName></OFDParams>",
       "недопустимая ссылка на символ или сущность (59)"},
      {"unclosed element", "<OFDParams><OFDServer>s</OFDParams>",
       "закрывающий тег не соответствует открывающему (25)"},
      {"text after the root", "<OFDParams/>x", "текст вне корневого элемента (12)"},
      {"text before the root", "x<OFDParams/>", "текст вне корневого элемента (0)"},
      {"no root", "", "нет корневого элемента (0)"},
      {"root left open", "<OFDParams><OFDServer>s</OFDServer>", "закрывающий тег не соответствует открывающему (35)"},
      {"control character", "<OFDParams><OFDName>a\x1F</OFDName></OFDParams>", "недопустимый символ (21)"},
      {"noncharacter", "<OFDParams><OFDName>\xEF\xBF\xBE</OFDName></OFDParams>", "недопустимый символ (20)"},
      {"end of CDATA in text", "<OFDParams><OFDName>]]></OFDName></OFDParams>", "ошибка в тексте элемента (22)"},
      {"bad start tag", "<OFDParams a=1/>", "ошибка в открывающем теге (0)"},
      {"bad end tag", "<OFDParams></OFDParams", "ошибка в закрывающем теге (11)"},
      {"duplicate attribute", "<OFDParams a='1' a='2'/>", "ошибка в атрибуте (17)"},
      {"declaration not first", " " + head + "<OFDParams/>", "ошибка в объявлении или инструкции обработки (1)"},
      {"double hyphen in a comment", "<OFDParams><!-- a -- b --></OFDParams>", "ошибка в комментарии (11)"},
      {"unclosed CDATA", "<OFDParams><![CDATA[x</OFDParams>", "ошибка в разделе CDATA (11)"},
      {"unknown markup", "<!x><OFDParams/>", "нераспознанный тег (0)"},
      // A template has no document type: one is refused, whatever follows it, even an internal
      // subset that never closes.
      {"open subset, control character", head + "<!DOCTYPE OFDParams [\n<OFDParams>\x01</OFDParams>",
       "ошибка в объявлении типа документа (39)"},
      {"open subset, bare ampersand", head + "<!DOCTYPE OFDParams [ <OFDParams>A & B</OFDParams>",
       "ошибка в объявлении типа документа (39)"},
      {"open subset, two roots", head + "<!DOCTYPE OFDParams [ <OFDParams/><OFDParams/>",
       "ошибка в объявлении типа документа (39)"},
      {"entity declared", head + "<!DOCTYPE OFDParams [<!ENTITY x \"y\">]><OFDParams><OFDName>&x;</OFDName></OFDParams>",
       "ошибка в объявлении типа документа (39)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TOFDTemplate values = kValues;
    EXPECT_EQ(ErrorOf([&] { ParseOFDTemplate(c.xml, values); }), std::string("Ошибка в файле шаблона: ") + c.error);
    // Whatever the fault, no field of the previous values changes.
    EXPECT_EQ(values, kValues);
  }
  // Declared references and character references still read; a field is the text directly
  // inside the first element of its name.
  TOFDTemplate values;
  // Predefined entities and decimal or hexadecimal character references are decoded.
  ASSERT_TRUE(ParseOFDTemplate(head + "<OFDParams><OFDName>&quot;A&quot; &amp; &#1041;&#x416;</OFDName></OFDParams>", values));
  EXPECT_EQ(values[tfOFDName], "\"A\" & БЖ");
  // Comments are dropped, CDATA counts as text, the child element's "y" is not part of the field,
  // and the second OFDName is ignored, which gives "ab<&>".
  ASSERT_TRUE(ParseOFDTemplate("<OFDParams><OFDName>a<!-- c -->b<![CDATA[<&>]]><x>y</x></OFDName>"
                               "<OFDName>2</OFDName></OFDParams>",
                               values));
  EXPECT_EQ(values[tfOFDName], "ab<&>");
}

// Text in the encoding that the declaration names is read into the same UTF-8 text that the
// literal in the check holds.
TEST(OFDTemplates, ReadsTheEncodingItsDeclarationNames) {
  // "ООО ОФД-Пример" in Windows-1251.
  const std::string name1251 = "\xCE\xCE\xCE \xCE\xD4\xC4-\xCF\xF0\xE8\xEC\xE5\xF0";
  TOFDTemplate values;
  ASSERT_TRUE(ParseOFDTemplate("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<OFDParams><OFDName>" + name1251 +
                                   "</OFDName></OFDParams>",
                               values));
  EXPECT_EQ(values[tfOFDName], "ООО ОФД-Пример");
  // A UTF-8 byte order mark before the root is skipped.
  ASSERT_TRUE(ParseOFDTemplate("\xEF\xBB\xBF<OFDParams><OFDName>ООО</OFDName></OFDParams>", values));
  EXPECT_EQ(values[tfOFDName], "ООО");
  values = kValues;
  // An unknown encoding is reported by its name, and the values stay as they were.
  EXPECT_EQ(ErrorOf([&] {
              ParseOFDTemplate("<?xml version=\"1.0\" encoding=\"x-unknown\"?><OFDParams/>", values);
            }),
            "Ошибка в файле шаблона: неподдерживаемая кодировка x-unknown");
  EXPECT_EQ(values, kValues);
}

// The size limit allows the first document plus 10 bytes, which a 4000-character name exceeds.
// After the failed save the file still reads back as kValues, and the folder holds only that one
// file.
TEST(OFDTemplates, AFailedWriteKeepsTheOldTemplate) {
  const fs::path dir = fs::temp_directory_path() / "h24-template-whole";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "a.xml").string();
  SaveOFDTemplate(path, kValues);
  const std::string before = OFDTemplateXml(kValues);
  TOFDTemplate big = kValues;
  big[tfOFDName] = std::string(4000, 'x');
  {
    TFileSizeLimit limit(before.size() + 10);
    EXPECT_EQ(ErrorOf([&] { SaveOFDTemplate(path, big); }), "Не удалось записать файл \"" + path + "\": файл слишком велик");
  }
  TOFDTemplate read;
  ASSERT_TRUE(LoadOFDTemplate(path, read));
  EXPECT_EQ(read, kValues);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

// FindTemplateFiles matches masks regardless of case, so "A.XML" is found, while it skips the
// folder named sub.xml and the .bak file. OrderTemplates then puts the special template first and
// sorts the rest by name.
TEST(OFDTemplates, ListsTheFolderByNameWithTheSpecialTemplateFirst) {
  const fs::path dir = fs::temp_directory_path() / "h16-listing";
  fs::remove_all(dir);
  fs::create_directories(dir / "sub.xml");
  for (const char* name : {"Z.xml", "A.XML", "ВИРОН (ОФД-В).xml", "notes.txt", "B.xml.bak"})
    std::ofstream(dir / name) << "x";
  std::vector<std::string> files = FindTemplateFiles(dir.string(), "*.xml");
  OrderTemplates(files);
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(fs::path(f).filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"ВИРОН (ОФД-В).xml", "A.XML", "Z.xml"}));
  // Several masks are separated by semicolons, and a folder that does not exist gives an empty
  // list.
  EXPECT_EQ(FindTemplateFiles(dir.string(), "*.txt;*.bak").size(), 2u);
  EXPECT_TRUE(FindTemplateFiles((dir / "none").string(), "*.xml").empty());
}

}  // namespace
