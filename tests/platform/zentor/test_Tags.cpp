#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/Tags.h"

using namespace zentor;

class TagsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  FiscalTags& tags() { return World::instance().device().state<FiscalTags>(); }
  TZentor d;

  void strTag(int tag, const char* value) {
    d.setTagNumber(tag);
    d.setTagType(7);
    d.setTagValueStr(value);
  }
};

TEST_F(TagsTest, SingleTagsForDocumentAndOperation) {
  strTag(1203, "123456789012");
  ASSERT_EQ(d.FNSendTag(), kOk);
  d.setTagNumber(1222);
  d.setTagType(0);
  d.setTagValueInt(64);
  ASSERT_EQ(d.FNSendTagOperation(), kOk);
  d.setTagNumber(1012);
  d.setTagType(6);
  d.setTagValueDateTime(encodeDateTime(2026, 1, 2, 3, 4, 5));
  ASSERT_EQ(d.FNSendTag(), kOk);

  ASSERT_EQ(tags().document.size(), 2u);
  EXPECT_EQ(tags().document[0].number, 1203);
  EXPECT_EQ(tags().document[0].value, "123456789012");
  EXPECT_EQ(tags().document[1].value, "2026-01-02 03:04:05.000");
  ASSERT_EQ(tags().operation.size(), 1u);
  EXPECT_EQ(tags().operation[0].value, "64");
}

TEST_F(TagsTest, ValueFromThePropertyOfItsType) {
  d.setTagNumber(1000);
  d.setTagType(3);
  d.setTagValueVLN("12.50");
  ASSERT_EQ(d.FNSendTag(), kOk);
  d.setTagValueBin(std::string("\xE8\x03\x00", 3));
  ASSERT_EQ(d.FNSendTag(), kOk);
  d.setTagType(2);
  d.setTagValueInt(-1);
  ASSERT_EQ(d.FNSendTag(), kOk);
  ASSERT_EQ(tags().document.size(), 3u);
  EXPECT_EQ(tags().document[0].value, "12.50");
  EXPECT_EQ(tags().document[1].value, "E8 03 00");
  EXPECT_EQ(tags().document[2].value, "4294967295");
}

TEST_F(TagsTest, StructuredTagsNest) {
  d.setTagNumber(1223);
  ASSERT_EQ(d.FNBeginSTLVTag(), kOk);
  strTag(1005, "адрес");
  ASSERT_EQ(d.FNAddTag(), kOk);
  d.setTagNumber(1224);
  ASSERT_EQ(d.FNBeginSTLVTag(), kOk);
  strTag(1225, "поставщик");
  ASSERT_EQ(d.FNAddTag(), kOk);
  d.setTagNumber(1224);
  ASSERT_EQ(d.FNSendSTLVTag(), kOk);
  EXPECT_TRUE(tags().operation.empty());
  d.setTagNumber(1223);
  ASSERT_EQ(d.FNSendSTLVTagOperation(), kOk);

  ASSERT_TRUE(tags().open.empty());
  ASSERT_EQ(tags().operation.size(), 1u);
  const TagRecord& outer = tags().operation[0];
  EXPECT_EQ(outer.number, 1223);
  EXPECT_EQ(outer.type, 8);
  ASSERT_EQ(outer.items.size(), 2u);
  EXPECT_EQ(outer.items[0].value, "адрес");
  EXPECT_EQ(outer.items[1].number, 1224);
  ASSERT_EQ(outer.items[1].items.size(), 1u);
  EXPECT_EQ(outer.items[1].items[0].value, "поставщик");
}

TEST_F(TagsTest, MisuseIsRejectedAndRecordsNothing) {
  strTag(1005, "x");
  EXPECT_EQ(d.FNAddTag(), kInvalidValue);  // no structured tag begun
  d.setTagNumber(1223);
  EXPECT_EQ(d.FNSendSTLVTag(), kInvalidValue);
  ASSERT_EQ(d.FNBeginSTLVTag(), kOk);
  d.setTagNumber(1224);
  EXPECT_EQ(d.FNSendSTLVTag(), kInvalidValue);  // not the one begun
  for (int type : {4, 10, 12, -1}) {
    d.setTagNumber(1005);
    d.setTagType(type);
    EXPECT_EQ(d.FNSendTag(), kInvalidValue) << type;
  }
  strTag(0, "x");
  EXPECT_EQ(d.FNSendTag(), kInvalidValue);
  EXPECT_TRUE(tags().document.empty());
  EXPECT_EQ(tags().open.size(), 1u);
}
