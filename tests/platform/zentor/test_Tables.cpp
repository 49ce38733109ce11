#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/Tables.h"

using namespace zentor;

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  TZentor d;

  int read(int table, int row, int field) {
    d.setTableNumber(table);
    d.setRowNumber(row);
    d.setFieldNumber(field);
    return d.ReadTable();
  }
  void address(int table, int row, int field) {
    d.setTableNumber(table);
    d.setRowNumber(row);
    d.setFieldNumber(field);
  }
};

TEST_F(TablesTest, TablesRunWithoutGapsUntil93) {
  int t = 1;
  for (; t < 100; ++t) {
    d.setTableNumber(t);
    if (d.GetTableStruct() != kOk) break;
    EXPECT_FALSE(d.TableName().empty());
    EXPECT_GE(d.RowNumber(), 1);
    EXPECT_GE(d.FieldNumber(), 1);
  }
  EXPECT_EQ(d.ResultCode(), kEndOfTables);
  EXPECT_EQ(d.ResultCodeDescription(), "Таблица не определена");
  EXPECT_EQ(t, kAutomatTable + 1);
  for (int bad : {0, -1}) {
    d.setTableNumber(bad);
    EXPECT_EQ(d.GetTableStruct(), kEndOfTables);
  }
}

TEST_F(TablesTest, TableStructureOfCashiers) {
  d.setTableNumber(2);
  ASSERT_EQ(d.GetTableStruct(), kOk);
  EXPECT_EQ(d.TableName(), "Кассиры и администраторы");
  EXPECT_EQ(d.RowNumber(), 30);
  EXPECT_EQ(d.FieldNumber(), 2);
}

TEST_F(TablesTest, FieldStructureAndValues) {
  d.setTableNumber(2);
  d.setFieldNumber(1);
  ASSERT_EQ(d.GetFieldStruct(), kOk);
  EXPECT_EQ(d.FieldName(), "Пароль");
  EXPECT_FALSE(d.FieldType());
  EXPECT_EQ(d.FieldSize(), 4);
  EXPECT_EQ(d.MAXValueOfField(), 99999999);

  ASSERT_EQ(read(2, 30, 2), kOk);
  EXPECT_TRUE(d.FieldType());
  EXPECT_EQ(d.ValueOfFieldString(), "СИС. АДМИНИСТРАТОР");
  ASSERT_EQ(read(2, 29, 1), kOk);
  EXPECT_EQ(d.ValueOfFieldInteger(), 29);
  EXPECT_EQ(d.ValueOfFieldString(), "29");  // number fields read as text too
}

TEST_F(TablesTest, FourByteLimitsTravelAsBitPattern) {
  ASSERT_EQ(read(kFSTable, 1, 22), kOk);
  EXPECT_EQ(static_cast<uint32_t>(d.MAXValueOfField()), 0xFFFFFFFFu);
  address(kFSTable, 1, 22);
  d.setValueOfFieldInteger(-1);
  ASSERT_EQ(d.WriteTable(), kOk);
  EXPECT_EQ(d.ValueOfFieldString(), "4294967295");
  EXPECT_EQ(deviceTables(World::instance().device()).tables.at(kFSTable).intAt(1, 22), 0xFFFFFFFF);
}

TEST_F(TablesTest, WriteTakesTheValuePropertyWrittenLast) {
  address(1, 1, 5);
  d.setValueOfFieldInteger(7);
  d.setValueOfFieldString(" 42 ");
  ASSERT_EQ(d.WriteTable(), kOk);
  EXPECT_EQ(d.ValueOfFieldInteger(), 42);
  d.setValueOfFieldInteger(9);
  ASSERT_EQ(d.WriteTable(), kOk);
  ASSERT_EQ(read(1, 1, 5), kOk);
  EXPECT_EQ(d.ValueOfFieldInteger(), 9);

  address(4, 2, 1);
  d.setValueOfFieldInteger(123);
  ASSERT_EQ(d.WriteTable(), kOk);
  EXPECT_EQ(d.ValueOfFieldString(), "123");
}

TEST_F(TablesTest, RejectedWritesKeepTheValue) {
  struct Case {
    int table, row, field;
    const char* text;
    int code;
  } cases[] = {
      {1, 1, 5, "abc", kInvalidValue},   // not a number
      {1, 1, 5, "", kInvalidValue},
      {1, 1, 5, "100", kBadParam},       // above the maximum 99
      {1, 1, 5, "0", kBadParam},         // below the minimum 1
      {1, 2, 5, "3", kBadParam},         // no row 2
      {1, 1, 99, "3", kBadParam},        // no field 99
      {99, 1, 1, "3", kEndOfTables},
  };
  for (const auto& c : cases) {
    address(c.table, c.row, c.field);
    d.setValueOfFieldString(c.text);
    EXPECT_EQ(d.WriteTable(), c.code) << c.table << "." << c.row << "." << c.field << " " << c.text;
  }
  ASSERT_EQ(read(1, 1, 5), kOk);
  EXPECT_EQ(d.ValueOfFieldInteger(), 1);
  // A cashier's name holds 64 characters, as a register's does.
  std::string name;
  for (int i = 0; i < 65; ++i) name += "Ж";
  address(2, 1, 2);
  d.setValueOfFieldString(name);
  EXPECT_EQ(d.WriteTable(), kBadParam);  // 65 characters into 64
  name.resize(name.size() - 2);
  d.setValueOfFieldString(name);
  EXPECT_EQ(d.WriteTable(), kOk);  // 64 characters fit
}

// The register keeps a text in its code page, CP866: what it lacks reads back as "?", as the
// FN's documents keep it; "Ё" and "№" are its own.
TEST_F(TablesTest, ATextIsKeptAsTheCodePageHoldsIt) {
  address(2, 1, 2);
  d.setValueOfFieldString("ИП Ёлкин №1 «Ёж» € 😀");
  ASSERT_EQ(d.WriteTable(), kOk);
  ASSERT_EQ(read(2, 1, 2), kOk);
  EXPECT_EQ(d.ValueOfFieldString(), "ИП Ёлкин №1 ?Ёж? ? ?");
}

TEST_F(TablesTest, ValuesStayOnTheDeviceAcrossDriverObjects) {
  address(4, 1, 1);
  d.setValueOfFieldString("ИП Петров");
  ASSERT_EQ(d.WriteTable(), kOk);
  TZentor other;
  other.setTableNumber(4);
  other.setRowNumber(1);
  other.setFieldNumber(1);
  ASSERT_EQ(other.ReadTable(), kOk);
  EXPECT_EQ(other.ValueOfFieldString(), "ИП Петров");
}
