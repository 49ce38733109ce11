#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>

#include "DurableFile.h"
#include "Fifo.h"
#include "TempDir.h"
#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/Firmware.h"
#include "behaviours/Tables.h"

using namespace zentor;

class TableFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  Tables& tables() { return deviceTables(World::instance().device()); }
  int exportTo(const std::string& name) {
    d.setFileName(name);
    return d.ExportTables();
  }
  int importFrom(const std::string& content) {
    writeAll(dir.path("in.csv"), content);
    d.setFileName(dir.path("in.csv"));
    return d.ImportTables();
  }
  TZentor d;
  TempDir dir;
};

TEST_F(TableFilesTest, ExportThenImportRestoresEveryField) {
  tables().find(2)->at(3, 2) = std::string("Ив, \"ст\"\nкассир");
  tables().find(1)->at(1, 5) = int64_t{42};
  const std::string file = dir.path("tables.csv");
  ASSERT_EQ(exportTo(file), kOk);
  const std::string text = readAll(file);
  EXPECT_EQ(text.rfind("Table,Row,Field,Value\r\n1,1,1,1\r\n", 0), 0u);
  EXPECT_NE(text.find("2,3,2,\"Ив, \"\"ст\"\"\nкассир\"\r\n"), std::string::npos);

  ASSERT_EQ(d.InitTable(), kOk);
  EXPECT_EQ(tables().find(1)->intAt(1, 5), 1);
  EXPECT_EQ(tables().find(2)->strAt(3, 2), "КАССИР 3");

  d.setFileName(file);
  ASSERT_EQ(d.ImportTables(), kOk);
  EXPECT_EQ(tables().find(1)->intAt(1, 5), 42);
  EXPECT_EQ(tables().find(2)->strAt(3, 2), "Ив, \"ст\"\nкассир");
}

// The answer names the line of the file and the field it refuses; lines count from the
// header, a quoted line break included.
TEST_F(TableFilesTest, ABadRecordChangesNothing) {
  struct Case {
    std::string content;
    int code;
    const char* where;
  } cases[] = {
      {"1,1,5,7\n1,1,5,100\n", kBadParam, "строка 2, таблица 1, ряд 1, поле 5 «Номер кассы в магазине»: 100 вне 1..99"},
      {"1,1,5,7\n99,1,1,0\n", kBadParam, "строка 2: нет таблицы 99"},
      {"1,1,5,7\n2,31,1,0\n", kBadParam, "строка 2: в таблице 2 нет ряда 31"},
      {"1,1,5,7\n1,1,30,0\n", kBadParam, "строка 2: в таблице 1 нет поля 30"},
      {"Table,Row,Field,Value\r\n1,1,5,7\r\n\r\n1,1,5,abc\r\n", kInvalidValue,
       "строка 4, таблица 1, ряд 1, поле 5 «Номер кассы в магазине»: \"abc\" не число"},
      {"4,1,1,\"two\nlines\"\n1,x,5,7\n", kInvalidValue, "строка 3: номер ряда \"x\" не число"},
      {"1,1,5,7\n4,1,1,\"" + std::string(49, 'a') + "\"\n", kBadParam,
       "строка 2, таблица 4, ряд 1, поле 1 «Строка»: длиннее 48 символов"},
      {"1,1,5,7\n1,1\n", kInvalidValue, "строка 2: значений 2, а нужно 4"},
      {"1,1,5,7\n4,1,1,\"open\n", kInvalidValue, "строка 2: кавычка не закрыта"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(importFrom(c.content), c.code) << c.content;
    EXPECT_EQ(d.ResultCodeDescription(), World::instance().describe(c.code) + ": " + c.where);
    EXPECT_EQ(tables().find(1)->intAt(1, 5), 1) << c.content;
  }
  EXPECT_EQ(importFrom("1,1,5,7"), kOk);
  EXPECT_EQ(tables().find(1)->intAt(1, 5), 7);
}

TEST_F(TableFilesTest, MissingOrEmptyFileName) {
  EXPECT_EQ(exportTo(""), kFileError);
  EXPECT_EQ(exportTo(dir.path("no/such/folder.csv")), kFileError);
  d.setFileName("");
  EXPECT_EQ(d.ImportTables(), kFileError);
  EXPECT_EQ(d.ResultCodeDescription(), "Ошибка открытия файла");
}

// The register opens the file it loads without waiting: a named pipe is refused at once.
TEST_F(TableFilesTest, ANamedPipeIsRefusedAtOnce) {
  const TFifo fifo;
  d.setFileName(fifo.path());
  int code = kOk;
  EXPECT_TRUE(fifo.ReturnsAtOnce([&] { code = d.ImportTables(); }));
  EXPECT_EQ(code, kFileError);
}

// The register's files are written whole or not at all: a write that fails on the way (a
// full disk) answers the file error and leaves the earlier export as it was.
TEST_F(TableFilesTest, AFailedExportKeepsTheEarlierFile) {
  const std::string file = dir.path("tables.csv");
  writeAll(file, "earlier export");
  SetDurableWriteFault([](EDurableWrite::TStage stage) { return stage == EDurableWrite::Write ? ENOSPC : 0; });
  const int code = exportTo(file);
  SetDurableWriteFault({});
  EXPECT_EQ(code, kFileError);
  EXPECT_EQ(readAll(file), "earlier export");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
