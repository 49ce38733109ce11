/*
 * Tests two pages that send fiscal tags. The tag page reads a tag number and a type from a list.
 * It then writes only the value inputs that belong to that type before calling the send method,
 * and a description request selects the type and enables its inputs. The agent page sends agent
 * and supplier data. In the position form these go as structured tags with one item per list
 * entry; in the document form they go as separate tags and the supplier fields are disabled. Each
 * test checks the journaled writes and, where it matters, what the simulated fiscal storage kept.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTimeEdit>

#include "PageFixture.h"
#include "behaviours/Tags.h"
#include "fmuFNAgent.h"
#include "fmuFNTag.h"

using namespace zentor;

namespace {

class FNTagTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // A Russian default locale makes the comma the decimal separator, so "1,25" reads as 1.25.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    page = MakePageOnMain<TfmFNTag>();
    Edit(page, "edtTagNumber")->setText("1000");
    Find<QDateEdit>(page, "dtPickerDate")->setDate(QDate(2026, 5, 1));
    // The time carries 678 milliseconds so the datetime case can show that they are dropped.
    Find<QTimeEdit>(page, "dtPickerTime")->setTime(QTime(13, 14, 15, 678));
    ClearJournal();
  }
  QComboBox* Types() { return Find<QComboBox>(page, "cbTagType"); }
  // Each list item carries its type code as data. A code with no item gives findData -1, which
  // leaves no selection.
  void SelectType(int Code) { Types()->setCurrentIndex(Types()->findData(Code)); }
  FiscalTags& tags() { return World::instance().device().state<FiscalTags>(); }
  TfmFNTag* page = nullptr;
};

TEST_F(FNTagTest, EachTypeWritesTheValueOfItsOwnInputs) {
  // 4294967295 does not fit a signed 32-bit int, so the integer types write it as -1.
  Edit(page, "edtTagValueInt")->setText("4294967295");
  Edit(page, "edtTagValueStr")->setText("текст");
  Edit(page, "edtTagVAlueFVLN")->setText("1,25");
  // With length 3, the value 1000 is written as three bytes with the low byte first: "E8 03 00".
  Edit(page, "edtTagValueBin")->setText("1000");
  Edit(page, "edtTagValueLength")->setText("3");
  const struct {
    int code;
    Strings values;
  } cases[] = {
      {0, {"TagValueInt=-1"}},
      {2, {"TagValueInt=-1"}},
      {3, {"TagValueBin=E8 03 00", "TagValueLength=3"}},
      {5, {"TagValueBin=E8 03 00", "TagValueLength=3"}},
      {11, {"TagValueFVLND=1.25", "TagValueLength=3"}},
      {6, {"TagValueDateTime=2026-05-01 13:14:15.000"}},  // milliseconds cleared
      {7, {"TagValueStr=текст"}},
      {8, {}},
      {9, {}},
  };
  // Nine cases are sent, and each one is journaled with its own writes. Types 8 and 9 write no
  // value at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    SelectType(c.code);
    ClearJournal();
    Click(page, "btnSendTagOperation");
    Strings expected{"TagNumber=1000", "TagType=" + std::to_string(c.code)};
    expected.insert(expected.end(), c.values.begin(), c.values.end());
    expected.push_back("FNSendTagOperation()");
    EXPECT_EQ(Actions(), expected);
  }
  // 4294967295 is no byte: the FN refuses it (and keeps the other eight).
  EXPECT_EQ(tags().operation.size(), 8u);
  // Since the first case was refused, operation[0] is the type 2 send and operation[1] is the type
  // 3 send.
  EXPECT_EQ(tags().operation[0].bytes, std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(tags().operation[1].bytes, std::string("\xE8\x03\x00", 3));
}

// A length of 0 or 9 writes an empty byte string, but the length is still written as typed.
TEST_F(FNTagTest, ALengthOutsideOneToEightSendsNoBytes) {
  SelectType(3);
  Edit(page, "edtTagValueBin")->setText("1000");
  for (const char* length : {"0", "9"}) {
    Edit(page, "edtTagValueLength")->setText(length);
    ClearJournal();
    Click(page, "btnFNSendTag");
    EXPECT_EQ(Actions(), (Strings{"TagNumber=1000", "TagType=3", "TagValueBin=", "TagValueLength=" + std::string(length),
                                  "FNSendTag()"}));
  }
}

TEST_F(FNTagTest, ATextThatIsNotANumberWritesNothing) {
  // Each edit is given the bad text in turn and is reset to "1" afterwards, so the next pass fails
  // only on its own edit. Dialog messages are cleared first because they build up across clicks.
  for (const char* edit : {"edtTagNumber", "edtTagValueInt"}) {
    SelectType(1);
    Edit(page, edit)->setText("12a");
    ClearJournal();
    TestDialogs.messages.clear();
    Click(page, "btnFNSendTag");
    EXPECT_TRUE(Actions().empty()) << edit;
    EXPECT_EQ(TestDialogs.texts(), (QStringList{"'12a' не является допустимым целым числом"}));
    Edit(page, edit)->setText("1");
  }
}

// A description request writes only the tag number. The reply sets the type list, enables only
// that type's inputs, and fills in the length and the text.
TEST_F(FNTagTest, DescriptionSelectsTheTypeAndShowsLengthAndText) {
  Edit(page, "edtTagNumber")->setText("1008");
  Click(page, "btnFNGetTagDescription");
  EXPECT_EQ(Actions(), (Strings{"TagNumber=1008", "FNGetTagDescription()"}));
  EXPECT_EQ(Types()->currentData().toInt(), 7);
  EXPECT_TRUE(Edit(page, "edtTagValueStr")->isEnabled());
  EXPECT_FALSE(Edit(page, "edtTagValueInt")->isEnabled());
  EXPECT_EQ(Edit(page, "edtTagValueLength")->text(), "64");
  EXPECT_EQ(Edit(page, "edtTagDescription")->text(), "Телефон или электронный адрес покупателя");

  // A tag the register does not know: the check ends the action, nothing changes.
  Edit(page, "edtTagNumber")->setText("9999");
  Click(page, "btnFNGetTagDescription");
  EXPECT_EQ(Edit(page, "edtTagDescription")->text(), "Телефон или электронный адрес покупателя");
  EXPECT_TRUE(TestDialogs.texts().isEmpty());
}

TEST_F(FNTagTest, ADescribedTypeWithoutAnItemLeavesNoSelectionAndNoValueInputs) {
  // Type 10 has no list item, so the page cannot select it.
  World::instance().replaceBehaviour("FNGetTagDescription", [](CallContext& c) {
    c.setInt("TagType", 10);
    c.setInt("TagValueLength", 5);
    c.setStr("TagDescription", "Новый тип");
    return 0;
  });
  Click(page, "btnFNGetTagDescription");
  EXPECT_TRUE(TestDialogs.texts().isEmpty());
  EXPECT_EQ(Types()->currentIndex(), -1);
  for (const char* edit : {"edtTagValueInt", "edtTagValueStr", "edtTagVAlueFVLN", "edtTagValueBin", "edtTagValueLength"})
    EXPECT_FALSE(Edit(page, edit)->isEnabled()) << edit;
  EXPECT_FALSE(Find<QDateEdit>(page, "dtPickerDate")->isEnabled());
  // The length and the description are still filled even though no type is selected.
  EXPECT_EQ(Edit(page, "edtTagValueLength")->text(), "5");
  EXPECT_EQ(Edit(page, "edtTagDescription")->text(), "Новый тип");
  // Sending then leaves the driver's type as described.
  ClearJournal();
  Click(page, "btnFNSendTag");
  // With no selection, no TagType is written, so the driver keeps type 10 from the description.
  EXPECT_EQ(Actions(), (Strings{"TagNumber=1000", "FNSendTag()"}));
}

class FNAgentTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmFNAgent>();
    // Lists split on commas or spaces and skip empty parts, so this text gives two 1075 tags.
    Edit(page, "edt1075")->setText("+7900,,+7901,");
    Edit(page, "edt1044")->setText("Операция");
    Edit(page, "edt1171")->setText("+7495 +7496");
    Edit(page, "edt1225")->setText("Поставщик");
    Edit(page, "edtSupplierINN")->setText("7700000000");
    // These boxes are unchecked so that only 1075, 1044, 1171 and 1225 can be sent.
    for (const char* box : {"chkUse1073", "chkUse1074", "chkUse1026", "chkUse1005", "chkUse1016"})
      Find<QCheckBox>(page, box)->setChecked(false);
    ClearJournal();
  }
  // Builds the four journal entries of a string tag, which is type 7, ending with the given method
  // call.
  static Strings Str(int Tag, const std::string& Value, const char* Method) {
    return {"TagNumber=" + std::to_string(Tag), "TagType=7", "TagValueStr=" + Value, Method};
  }
  FiscalTags& tags() { return World::instance().device().state<FiscalTags>(); }
  TfmFNAgent* page = nullptr;
};

TEST_F(FNAgentTest, PositionFormSendsStructuresWithOneTagPerListItem) {
  Find<QCheckBox>(page, "chkAgent0")->setChecked(true);
  Find<QCheckBox>(page, "chkAgent5")->setChecked(true);
  // chkAgent0 and chkAgent5 set bits 0 and 5, so tag 1222 gets 1 + 32 = 33.
  for (const char* b : {"btnFNSendAgentSign", "btnSendAgentData", "btnSendSupplierINN", "btnSendSupplierData"})
    Click(page, b);
  EXPECT_EQ(Actions(), Join({{"TagNumber=1222", "TagType=0", "TagValueInt=33", "FNSendTagOperation()"},
                             {"TagNumber=1223", "FNBeginSTLVTag()"},
                             Str(1075, "+7900", "FNAddTag()"),
                             Str(1075, "+7901", "FNAddTag()"),
                             Str(1044, "Операция", "FNAddTag()"),
                             {"FNSendSTLVTagOperation()"},
                             Str(1226, "7700000000", "FNSendTagOperation()"),
                             {"TagNumber=1224", "FNBeginSTLVTag()"},
                             Str(1171, "+7495", "FNAddTag()"),
                             Str(1171, "+7496", "FNAddTag()"),
                             Str(1225, "Поставщик", "FNAddTag()"),
                             {"FNSendSTLVTagOperation()"}}));
  // Four operation tags are kept: 1222, 1223, 1226 and 1224. The 1223 structure holds both phone
  // numbers and 1044.
  ASSERT_EQ(tags().operation.size(), 4u);
  EXPECT_EQ(tags().operation[1].items.size(), 3u);
  // No structure is left open, because each one begun is also sent.
  EXPECT_TRUE(tags().open.empty());
}

TEST_F(FNAgentTest, DocumentFormSendsSeparateTagsAndNoSupplierName) {
  Find<QRadioButton>(page, "rbTagsDocument")->click();
  EXPECT_FALSE(Edit(page, "edt1225")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>(page, "chkUse1225")->isEnabled());
  EXPECT_FALSE(Edit(page, "edtSupplierINN")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(page, "btnSendSupplierINN")->isEnabled());
  for (const char* b : {"btnFNSendAgentSign", "btnSendAgentData", "btnSendSupplierData"}) Click(page, b);
  // In the document form the agent sign goes as tag 1057, which holds 0 because no agent box is
  // checked. Every list item becomes its own FNSendTag, and 1225 is not sent.
  EXPECT_EQ(Actions(), Join({{"TagNumber=1057", "TagType=0", "TagValueInt=0", "FNSendTag()"},
                             Str(1075, "+7900", "FNSendTag()"),
                             Str(1075, "+7901", "FNSendTag()"),
                             Str(1044, "Операция", "FNSendTag()"),
                             Str(1171, "+7495", "FNSendTag()"),
                             Str(1171, "+7496", "FNSendTag()")}));
  Find<QRadioButton>(page, "rbTagsPosition")->click();
  EXPECT_TRUE(Edit(page, "edt1225")->isEnabled());
}

TEST_F(FNAgentTest, NothingCheckedSendsNothingAndAFailureEndsTheAction) {
  for (const char* box : {"chkUse1075", "chkUse1044", "chkUse1171", "chkUse1225"})
    Find<QCheckBox>(page, box)->setChecked(false);
  // With all use boxes unchecked, no structured tag is even begun.
  Click(page, "btnSendAgentData");
  Click(page, "btnSendSupplierData");
  EXPECT_TRUE(Actions().empty());

  Find<QCheckBox>(page, "chkUse1044")->setChecked(true);
  World::instance().script("FNAddTag", {2});
  Click(page, "btnSendAgentData");
  // The failed FNAddTag ends the action before the structure is sent.
  EXPECT_EQ(Calls(), (Strings{"FNBeginSTLVTag", "FNAddTag"}));
  EXPECT_EQ(PanelText("edtResult").left(3), "(2)");
}

}  // namespace
