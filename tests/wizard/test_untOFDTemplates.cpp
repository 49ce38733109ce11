// OFD parameter templates: the document written, read back, its faults, and the listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ErrorOf.h"
#include "untOFDTemplates.h"

namespace fs = std::filesystem;

namespace {

const TOFDTemplate kValues = {"f1.taxcom.ru", "7777", "ООО \"Такском\" & Ко", "taxcom.ru", "7704211201",
                              "www.nalog.gov.ru", "km.taxcom.ru", "7790", "kkt@example.ru"};

TEST(OFDTemplates, WritesTheDocumentAndReadsItBack) {
  EXPECT_EQ(OFDTemplateXml(kValues),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<OFDParams>\n"
            "  <OFDServer>f1.taxcom.ru</OFDServer>\n"
            "  <OFDPort>7777</OFDPort>\n"
            "  <OFDName>ООО \"Такском\" &amp; Ко</OFDName>\n"
            "  <OFDUrl>taxcom.ru</OFDUrl>\n"
            "  <INNOFD>7704211201</INNOFD>\n"
            "  <TaxOfficeURL>www.nalog.gov.ru</TaxOfficeURL>\n"
            "  <ServerKM>km.taxcom.ru</ServerKM>\n"
            "  <PortKM>7790</PortKM>\n"
            "  <SenderEmail>kkt@example.ru</SenderEmail>\n"
            "</OFDParams>\n");
  const fs::path dir = fs::temp_directory_path() / "h16-templates" / "new";
  fs::remove_all(dir.parent_path());
  SaveOFDTemplate((dir / "a.xml").string(), kValues);  // the folder is made
  TOFDTemplate read;
  ASSERT_TRUE(LoadOFDTemplate((dir / "a.xml").string(), read));
  EXPECT_EQ(read, kValues);
}

TEST(OFDTemplates, MissingPartsAndFaults) {
  TOFDTemplate values = kValues;
  ASSERT_TRUE(ParseOFDTemplate("<OFDParams><OFDServer>s</OFDServer><PortKM>1</PortKM></OFDParams>", values));
  EXPECT_EQ(values, (TOFDTemplate{"s", "", "", "", "", "", "", "1", ""}));

  values = kValues;
  EXPECT_FALSE(ParseOFDTemplate("<Other><OFDServer>s</OFDServer></Other>", values));
  EXPECT_EQ(values, kValues);
  const std::string error = ErrorOf([&] { ParseOFDTemplate("<OFDParams><OFDServer>s</OFDParams>", values); });
  EXPECT_EQ(error.rfind("Ошибка в файле шаблона: ", 0), 0u) << error;
  EXPECT_EQ(values, kValues);
  EXPECT_EQ(ErrorOf([&] { LoadOFDTemplate("/nonexistent/h16.xml", values); }),
            "Не удалось открыть файл: /nonexistent/h16.xml");
}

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
  EXPECT_EQ(FindTemplateFiles(dir.string(), "*.txt;*.bak").size(), 2u);
  EXPECT_TRUE(FindTemplateFiles((dir / "none").string(), "*.xml").empty());
}

}  // namespace
