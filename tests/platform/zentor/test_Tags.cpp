/*
 * These tests check how the emulated register's fiscal tags are kept. Single tags go either to the
 * document list or to the operation list. Structured tags are begun, filled and sent through a
 * stack of open tags. Each test resets the world and then reads the device's FiscalTags state to
 * see what the driver calls recorded, including string limits, CP866 text and agent-sign masks.
 */
#include <gtest/gtest.h>

#include <string>

#include "Emulator.h"
#include "FnSale.h"
#include "Zentor.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Tags.h"

using namespace zentor;

class TagsTest : public ::testing::Test {
 protected:
  // Resetting the world singleton gives each test a device with no tags and no open structured
  // tags.
  void SetUp() override { World::instance().reset(); }
  FiscalTags& tags() { return World::instance().device().state<FiscalTags>(); }
  TZentor d;

  // Type 7 is the type these tests use for string-valued tags.
  void strTag(int tag, const char* value) {
    d.setTagNumber(tag);
    d.setTagType(7);
    d.setTagValueStr(value);
  }
};

// FNSendTag appends to the document list and FNSendTagOperation appends to the operation list, so
// the date-time tag sent last becomes document[1].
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
  EXPECT_EQ(tagText(tags().document[0]), "123456789012");
  // A date-time tag reads back as text down to the millisecond.
  EXPECT_EQ(tagText(tags().document[1]), "2026-01-02 03:04:05.000");
  ASSERT_EQ(tags().operation.size(), 1u);
  EXPECT_EQ(tagText(tags().operation[0]), "64");
}

TEST_F(TagsTest, ValueFromThePropertyOfItsType) {
  d.setTagNumber(1000);
  d.setTagType(3);
  d.setTagValueVLN("12.50");
  ASSERT_EQ(d.FNSendTag(), kOk);
  // Type 3 is still set, so the second send records these binary bytes rather than the VLN value.
  d.setTagValueBin(std::string("\xE8\x03\x00", 3));
  ASSERT_EQ(d.FNSendTag(), kOk);
  d.setTagType(2);
  d.setTagValueInt(-1);
  ASSERT_EQ(d.FNSendTag(), kOk);
  ASSERT_EQ(tags().document.size(), 3u);
  EXPECT_EQ(tags().document[0].bytes, std::string("\xE2\x04", 2));  // 1 250 kopecks
  EXPECT_EQ(tags().document[1].bytes, std::string("\xE8\x03\x00", 3));
  EXPECT_EQ(tags().document[2].bytes, "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(tagText(tags().document[0]), "12.50");
  // An int tag of type 2 set to -1 is kept as four bytes of 0xFF and reads back unsigned, as
  // 4294967295.
  EXPECT_EQ(tagText(tags().document[2]), "4294967295");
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
  // A structured tag sent while another is still open goes into the open one, so the operation
  // list stays empty.
  EXPECT_TRUE(tags().operation.empty());
  d.setTagNumber(1223);
  ASSERT_EQ(d.FNSendSTLVTagOperation(), kOk);

  // Sending the outermost tag empties the open stack; the whole tree is stored as one record of
  // type 8.
  ASSERT_TRUE(tags().open.empty());
  ASSERT_EQ(tags().operation.size(), 1u);
  const TagRecord& outer = tags().operation[0];
  EXPECT_EQ(outer.number, 1223);
  EXPECT_EQ(outer.type, 8);
  ASSERT_EQ(outer.items.size(), 2u);
  EXPECT_EQ(tagText(outer.items[0]), "адрес");
  EXPECT_EQ(outer.items[1].number, 1224);
  ASSERT_EQ(outer.items[1].items.size(), 1u);
  EXPECT_EQ(tagText(outer.items[1].items[0]), "поставщик");
}

TEST_F(TagsTest, MisuseIsRejectedAndRecordsNothing) {
  strTag(1005, "x");
  EXPECT_EQ(d.FNAddTag(), kInvalidValue);  // no structured tag begun
  d.setTagNumber(1223);
  EXPECT_EQ(d.FNSendSTLVTag(), kInvalidValue);
  ASSERT_EQ(d.FNBeginSTLVTag(), kOk);
  d.setTagNumber(1224);
  EXPECT_EQ(d.FNSendSTLVTag(), kInvalidValue);  // not the one begun
  // Types the tests accept elsewhere are 0, 2, 3, 6, 7 and 9; each of these is refused and records
  // nothing.
  for (int type : {4, 10, 12, -1}) {
    d.setTagNumber(1005);
    d.setTagType(type);
    EXPECT_EQ(d.FNSendTag(), kInvalidValue) << type;
  }
  strTag(0, "x");
  EXPECT_EQ(d.FNSendTag(), kInvalidValue);
  EXPECT_TRUE(tags().document.empty());
  // None of the refused calls closed the tag begun above, so it is still on the open stack.
  EXPECT_EQ(tags().open.size(), 1u);
}

namespace {

// A text of n characters, each one CP866 byte.
std::string repeatedText(const char* ch, size_t n) {
  // The UTF-8 result is n times ch's byte length, though the FN counts n characters.
  std::string out;
  for (size_t i = 0; i < n; ++i) out += ch;
  return out;
}

}  // namespace

// The FN keeps a string tag up to its length and refuses a longer one; a tag it knows no
// length of keeps what a TLV holds.
TEST_F(TagsTest, StringTagsUpToTheirLength) {
  const struct {
    int tag;
    size_t limit;
    const char* ch;
  } cases[] = {{1044, 24, "Ж"},  {1026, 64, "Ж"},  {1005, 256, "Ж"}, {1016, 12, "7"},  {1225, 256, "Ж"},
               {1030, 128, "Ж"}, {1021, 64, "Ж"},  {1048, 256, "Ж"}, {1009, 256, "Ж"}, {1187, 256, "Ж"},
               {9999, 0xFFFF, "a"}};
  for (const auto& c : cases) {
    strTag(c.tag, repeatedText(c.ch, c.limit).c_str());
    EXPECT_EQ(d.FNSendTag(), kOk) << c.tag;
    strTag(c.tag, repeatedText(c.ch, c.limit + 1).c_str());
    EXPECT_EQ(d.FNSendTag(), kInvalidValue) << c.tag;
  }
  // Only the sends at the limit are recorded, one per case, so there are 11 tags.
  EXPECT_EQ(tags().document.size(), std::size(cases));
}

TEST_F(TagsTest, TextsOfThePositionAndTheDocumentUpToTheirTags) {
  auto position = [&](const std::string& name) { return fnPosition(d, name, Currency::fromUnits(1)); };
  // 129 characters are one past the 128 the position's name may hold.
  EXPECT_EQ(position(repeatedText("Ж", 129)), kBadParam);
  EXPECT_EQ(d.Sale(), kBadParam);  // the older command's name is the same tag
  EXPECT_EQ(position(repeatedText("Ж", 128)), kOk);
  d.setCustomerEmail(repeatedText("a", 65));
  EXPECT_EQ(d.FNSendCustomerEmail(), kBadParam);
  d.setUserAttributeName("Имя");
  d.setUserAttributeValue(repeatedText("Ж", 257));
  EXPECT_EQ(d.FNSendUserAttribute(), kBadParam);
  // None of the refused texts leaves a document tag behind.
  EXPECT_TRUE(tags().document.empty());
  d.setUserAttributeValue(repeatedText("Ж", 256));
  EXPECT_EQ(d.FNSendUserAttribute(), kOk);
}

TEST(FnTags, OnlyACharacterWithoutACp866FormBecomesAQuestionMark) {
  // A character with no CP866 form, and a stray byte that is not UTF-8, each become '?'.
  EXPECT_EQ(fnStringTag(1030, "Кофе").bytes, "\x8A\xAE\xE4\xA5");
  EXPECT_EQ(fnStringTag(1030, "Кофе \u2615").bytes, "\x8A\xAE\xE4\xA5 ?");
  EXPECT_EQ(fnStringTag(1030, "a\xFF\xD0\x96").bytes, "a?\x86");  // a stray byte, then Ж
  EXPECT_EQ(tagText(fnStringTag(1030, "Кофе \u2615")), "Кофе ?");  // the text is what the FN keeps
}

// A structured tag holds what one TLV can: an item that would make it longer is refused.
TEST_F(TagsTest, AStructuredTagStaysWithinATlv) {
  d.setTagNumber(5000);
  ASSERT_EQ(d.FNBeginSTLVTag(), kOk);
  d.setTagNumber(5001);
  d.setTagType(9);
  d.setTagValueBin(std::string(40000, 'x'));
  ASSERT_EQ(d.FNAddTag(), kOk);
  // A second 40000-byte item would take the tag well past 0xFFFF bytes.
  EXPECT_EQ(d.FNAddTag(), kInvalidValue);
  // The test counts four header bytes per item: 40000 + 4 = 40004 for the first item, and 0xFFFF -
  // 40004 - 4 = 25527 bytes here, whose header brings the total to exactly 65535.
  d.setTagValueBin(std::string(0xFFFF - 40004 - 4, 'y'));
  ASSERT_EQ(d.FNAddTag(), kOk);  // to the last byte
  d.setTagNumber(5000);
  ASSERT_EQ(d.FNSendSTLVTag(), kOk);
  ASSERT_EQ(tags().document.size(), 1u);
  EXPECT_EQ(tags().document[0].items.size(), 2u);
}

// Agent sign 1057 accepts 1 through 0x7F; 0 and any value with bit 7 set are refused.
TEST_F(TagsTest, AnAgentSignIsAMaskOfTheSevenKinds) {
  const struct {
    int value;
    int rc;
  } cases[] = {{0, kBadParam}, {1, kOk}, {0x7F, kOk}, {0x80, kBadParam}, {0xFF, kBadParam}};
  for (const auto& c : cases) {
    d.setTagNumber(1057);
    d.setTagType(0);
    d.setTagValueInt(c.value);
    EXPECT_EQ(d.FNSendTag(), c.rc) << c.value;
  }
}
