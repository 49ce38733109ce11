/*
 * Tests for two fiscal pages that drive an emulated register through the driver. On the
 * check-attribute page, each button sends either a single tag or an STLV structure. A structure
 * opens with FNBeginSTLVTag, gets its items through FNAddTag and closes with FNSendSTLVTag. The
 * tests compare the journal of property writes and method calls with exact expected sequences, and
 * inspect the device's FiscalTags state to see what arrived. The second fixture covers the page
 * that edits the print-attribute bitmask stored in table 17, row 1, field 12.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <algorithm>

#include "PageFixture.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Tables.h"
#include "behaviours/Tags.h"
#include "fmuFNCheckAttributes.h"
#include "fmuPrintCheckAttributeParams.h"

using namespace zentor;

namespace {

// Fixture for the check-attribute page, with helpers that build expected journal lines and reach
// the device's tag state.
class FNCheckAttributesTest : public PageTest {
 protected:
  // Every date box is pinned to 03.02.1990 and the time box to 04:05:06, so the expected date
  // strings are fixed. The journal is cleared last so these edits never appear in a test's
  // actions.
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmFNCheckAttributes>();
    for (const char* d : {"dtpDate", "dtCustomerBirthday", "dtOperationDate", "dtIndustryDocDate"})
      Find<QDateEdit>(page, d)->setDate(QDate(1990, 2, 3));
    Find<QTimeEdit>(page, "dtOperationTime")->setTime(QTime(4, 5, 6));
    ClearJournal();
  }
  // Builds the four journal entries a string tag produces (TagType=7). The default method FNAddTag
  // is for items inside an open structure; pass FNSendTag or FNSendTagOperation for tags sent on
  // their own.
  static Strings Str(int Tag, const std::string& Value, const char* Method = "FNAddTag()") {
    return {"TagNumber=" + std::to_string(Tag), "TagType=7", "TagValueStr=" + Value, Method};
  }
  void Uncheck(std::initializer_list<const char*> Boxes) {
    for (const char* b : Boxes) Find<QCheckBox>(page, b)->setChecked(false);
  }
  // The emulated device's record of received tags: document holds the sent entries and open holds
  // structures begun but not sent.
  FiscalTags& tags() { return World::instance().device().state<FiscalTags>(); }
  TfmFNCheckAttributes* page = nullptr;
};

// With correction type index 0 the document-number box is disabled and tag 1179 is left out. Index
// 1 enables it and puts 1179 between 1173 and 1178. The 1173 value follows the combo index: 0,
// then 1.
TEST_F(FNCheckAttributesTest, CorrectionDataSendsTheOrderNumberOnlyByOrder) {
  EXPECT_FALSE(Edit(page, "edtDocNumber")->isEnabled());
  Click(page, "btnSendCorrectionData");
  // Tag 1178 is a date-time (TagType=6) taken from dtpDate, with the time part at midnight.
  const Strings date{"TagNumber=1178", "TagType=6", "TagValueDateTime=1990-02-03 00:00:00.000", "FNSendTag()"};
  EXPECT_EQ(Actions(), Join({{"TagNumber=1173", "TagType=0", "TagValueInt=0", "FNSendTag()"}, date}));

  Find<QComboBox>(page, "cbCorrectionType")->setCurrentIndex(1);
  EXPECT_TRUE(Edit(page, "edtDocNumber")->isEnabled());
  Edit(page, "edtDocNumber")->setText("17-A");
  ClearJournal();
  Click(page, "btnSendCorrectionData");
  EXPECT_EQ(Actions(), Join({{"TagNumber=1173", "TagType=0", "TagValueInt=1", "FNSendTag()"},
                             Str(1179, "17-A", "FNSendTag()"), date}));
}

// The e-mail values are not set here, so they are the page's own defaults.
TEST_F(FNCheckAttributesTest, SingleRequisitesOneCallEach) {
  Edit(page, "edtUserAttributeName")->setText("Имя");
  Edit(page, "edtUserAttributeValue")->setText("Значение");
  for (const char* b : {"btnFnSendCustomerEmail", "btnSendSenderEmail", "btnSendUserAttribute"}) Click(page, b);
  EXPECT_EQ(Actions(), (Strings{"CustomerEmail=+79001234567", "FNSendCustomerEmail()",
                                "EmailAddress=sender@example.com", "FNSendSenderEmail()", "UserAttributeName=Имя",
                                "UserAttributeValue=Значение", "FNSendUserAttribute()"}));
  // Each of the three sends adds one entry to the device document. The third entry is the user
  // attribute, tag 1084.
  ASSERT_EQ(tags().document.size(), 3u);
  EXPECT_EQ(tags().document[2].number, 1084);
}

// Only the checked fields go into structure 1256. With the INN and document-data boxes cleared,
// five items remain: name, birthday as dd.MM.yyyy, 1244, the document type ("31" for combo index
// 5) and the address.
TEST_F(FNCheckAttributesTest, CustomerDataIsOneStructureOfTheCheckedFields) {
  Edit(page, "edtCustomer")->setText("Иванов");
  Edit(page, "edtCustomerAddress")->setText("Москва");
  Find<QComboBox>(page, "cbCustomerDocumentType")->setCurrentIndex(5);
  Uncheck({"chkCustomerINN", "chkCustomerDocumentData"});
  Click(page, "btnSendCustomerData");
  EXPECT_EQ(Actions(), Join({{"TagNumber=1256", "FNBeginSTLVTag()"}, Str(1227, "Иванов"), Str(1243, "03.02.1990"),
                             Str(1244, "643"), Str(1245, "31"), Str(1254, "Москва"),
                             {"TagNumber=1256", "FNSendSTLVTag()"}}));
  // The whole structure is one document entry holding its five items.
  ASSERT_EQ(tags().document.size(), 1u);
  EXPECT_EQ(tags().document[0].items.size(), 5u);
}

// The operation ID is sent as its low byte: 300 − 256 = 44. Tag 1273 joins dtOperationDate with
// dtOperationTime into 1990-02-03 04:05:06.
TEST_F(FNCheckAttributesTest, OperationRequisiteSendsTheLowByteAndItsOwnDateBox) {
  Edit(page, "edtOperationID")->setText("300");
  Edit(page, "edtOperationData")->setText("данные");
  Click(page, "btnSendOperationRequisite");
  EXPECT_EQ(Actions(), Join({{"TagNumber=1270", "FNBeginSTLVTag()", "TagNumber=1271", "TagType=0", "TagValueInt=44",
                              "FNAddTag()"},
                             Str(1272, "данные"),
                             {"TagNumber=1273", "TagType=6", "TagValueDateTime=1990-02-03 04:05:06.000", "FNAddTag()",
                              "TagNumber=1270", "FNSendSTLVTag()"}}));
  // With its own date box cleared, tag 1273 is dropped, leaving only the 1271 and 1272 FNAddTag
  // calls.
  Uncheck({"chkOperationDateTime"});
  ClearJournal();
  Click(page, "btnSendOperationRequisite");
  const Strings calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "FNAddTag"), 2);
}

// With chkIndustryReqValue cleared, the structure keeps three items: identifier 1262 (the page's
// "001"), the date 1263 and the document number 1264.
TEST_F(FNCheckAttributesTest, IndustryRequisiteOfTheOperationFollowsTheCashCore) {
  Edit(page, "edtIndustryDocNumber")->setText("N1");
  Uncheck({"chkIndustryReqValue"});
  Click(page, "btnSendIndustryRequisite");
  const Strings inner = Join({Str(1262, "001"), Str(1263, "03.02.1990"), Str(1264, "N1")});
  EXPECT_EQ(Actions(), Join({{"TagNumber=1261", "FNBeginSTLVTag()"}, inner, {"TagNumber=1261", "FNSendSTLVTag()"}}));

  // Model parameter 28 picks the form. When true, the items go inside structure 1260 and are sent
  // with FNSendSTLVTagOperation. When false, each item is sent alone with FNSendTagOperation.
  for (bool cashCore : {true, false}) {
    modelParams(World::instance().device()).params[28].value = cashCore;
    ClearJournal();
    Click(page, "btnSendIndustryRequisiteOperation");
    const Strings a = Actions();
    // Only the actions after the model-parameter read are compared, so the read itself doesn't
    // enter the expected list.
    const Strings after(std::find(a.begin(), a.end(), "ReadModelParamValue()") + 1, a.end());
    if (cashCore)
      EXPECT_EQ(after, Join({{"TagNumber=1260", "FNBeginSTLVTag()"}, inner,
                             {"TagNumber=1260", "FNSendSTLVTagOperation()"}}));
    else
      EXPECT_EQ(after, Join({Str(1262, "001", "FNSendTagOperation()"), Str(1263, "03.02.1990", "FNSendTagOperation()"),
                             Str(1264, "N1", "FNSendTagOperation()")}));
  }
}

// The sum is turned into kopecks with halves going to the even neighbour. 12,345 is 1234.5, giving
// 1234; 12,355 is 1235.5, giving 1236. The largest case, 281474976710655, equals 2^48 − 1 and is
// the most that fits in the 6-byte VLN.
TEST_F(FNCheckAttributesTest, CashlessSumInKopecksWithHalvesToEven) {
  const struct {
    const char* text;
    const char* kopecks;
  } cases[] = {{"12,345", "1234"}, {"12,355", "1236"}, {"0", "0"}, {"2814749767106,55", "281474976710655"}};
  // Payment sign 257 is sent as TagValueInt=1, its low byte (257 − 256).
  Edit(page, "edtCashlessPaymentSign")->setText("257");
  Edit(page, "edtCashlessID")->setText("RRN 1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Edit(page, "edtCashlessSumm")->setText(c.text);
    ClearJournal();
    Click(page, "btnSendCashlessPaymentInfo");
    EXPECT_EQ(Actions(), Join({{"TagNumber=1235", "FNBeginSTLVTag()", "TagNumber=1082", "TagType=3", "TagValueLength=6",
                                "TagValueVLN=" + std::string(c.kopecks), "FNAddTag()", "TagNumber=1236", "TagType=0",
                                "TagValueInt=1", "FNAddTag()"},
                               Str(1237, "RRN 1"),
                               {"TagNumber=1235", "FNSendSTLVTag()"}}));
  }
  // With the details box checked, tag 1238 is added last, just before the structure is sent. The
  // last six actions are its four entries plus the two closing ones.
  Find<QCheckBox>(page, "chCashlessDet")->setChecked(true);
  Edit(page, "edtCashlessDet")->setText("подробно");
  ClearJournal();
  Click(page, "btnSendCashlessPaymentInfo");
  const Strings a = Actions();
  EXPECT_EQ(Strings(a.end() - 6, a.end()), Join({Str(1238, "подробно"), {"TagNumber=1235", "FNSendSTLVTag()"}}));
}

// A bad value is caught before FNBeginSTLVTag: nothing reaches the driver and one message names
// the text. 2814749767106,56 is 2^48 kopecks, one past the 6-byte limit, so it is refused like a
// negative or non-numeric sum.
TEST_F(FNCheckAttributesTest, BadCashlessInputOpensNoStructureAndARefusedSumEndsTheAction) {
  const struct {
    const char* edit;
    const char* text;
    QString message;
  } cases[] = {
      {"edtCashlessSumm", "12р", "'12р' не является допустимым вещественным числом"},
      {"edtCashlessSumm", "2814749767106,56", "'2814749767106,56' не является допустимым вещественным числом"},
      {"edtCashlessSumm", "-1", "'-1' не является допустимым вещественным числом"},
      {"edtCashlessPaymentSign", "x", "'x' не является допустимым целым числом"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The old text is put back after each case, so every case has exactly one bad field.
    const QString old = Edit(page, c.edit)->text();
    Edit(page, c.edit)->setText(c.text);
    TestDialogs.messages.clear();
    ClearJournal();
    Click(page, "btnSendCashlessPaymentInfo");
    EXPECT_TRUE(Actions().empty());
    EXPECT_EQ(TestDialogs.texts(), QStringList{c.message});
    Edit(page, c.edit)->setText(old);
  }
  // None of the refused sends left a structure open on the device.
  EXPECT_TRUE(tags().open.empty());

  // A scripted error 2 from the first FNAddTag ends the action there: nothing else is added and no
  // send happens. The result panel shows the code.
  World::instance().script("FNAddTag", {2});
  ClearJournal();
  Click(page, "btnSendCashlessPaymentInfo");
  EXPECT_EQ(Calls(), (Strings{"FNBeginSTLVTag", "FNAddTag"}));
  EXPECT_EQ(PanelText("edtResult").left(3), "(2)");
}

// Fixture for the print-attribute page, whose checkboxes mirror bits of one 32-bit table field.
class PrintCheckAttributeParamsTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmPrintCheckAttributeParams>();
    ClearJournal();
  }
  // Row 1, field 12 of table 17 in the emulated device tables, the field the page reads and
  // writes.
  FieldValue& mask() { return deviceTables(World::instance().device()).find(17)->at(1, 12); }
  // The checkbox for the given bit, named chkAttribute followed by the bit number.
  QCheckBox* Box(int bit) { return Find<QCheckBox>(page, ("chkAttribute" + std::to_string(bit)).c_str()); }
  TfmPrintCheckAttributeParams* page = nullptr;
};

// The mask read is 1 + 2^18 + 2^19 + 2^31 = 2148270081. Only bits 0 to 18 have boxes, so bits 19
// and 31 are kept without being shown. Clearing bit 0 and setting bit 5 gives 2148270112, which
// the write sends as a signed int: 2148270112 − 2^32 = −2146697184.
TEST_F(PrintCheckAttributeParamsTest, ReadShowsTheMaskAndWriteKeepsTheBitsWithoutABox) {
  const uint32_t read = (1u << 0) | (1u << 18) | (1u << 19) | (1u << 31);
  mask() = int64_t{read};
  Click(page, "btnReadValue");
  EXPECT_EQ(Actions(), (Strings{"RowNumber=1", "TableNumber=17", "FieldNumber=12", "ReadTable()"}));
  EXPECT_EQ(Edit(page, "edtValue")->text(), QString::number(read));
  for (int bit = 0; bit <= 18; ++bit) EXPECT_EQ(Box(bit)->isChecked(), bit == 0 || bit == 18) << bit;
  EXPECT_EQ(Box(7)->text(), " (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком");

  Box(0)->click();
  Box(5)->click();
  const uint32_t written = (1u << 5) | (1u << 18) | (1u << 19) | (1u << 31);
  EXPECT_EQ(Edit(page, "edtValue")->text(), QString::number(written));
  ClearJournal();
  Click(page, "btnWriteValue");
  EXPECT_EQ(Actions(), (Strings{"TableNumber=17", "RowNumber=1", "FieldNumber=12",
                                "ValueOfFieldInteger=" + std::to_string(static_cast<int>(written)), "WriteTable()"}));
  EXPECT_EQ(static_cast<uint32_t>(std::get<int64_t>(mask())), written);
}

// Clicking box 3 makes the value 8 (2^3). A read that fails with 51 must leave both the value and
// the box as they were.
TEST_F(PrintCheckAttributeParamsTest, AFailedReadChangesNothing) {
  Box(3)->click();
  World::instance().script("ReadTable", {51});
  Click(page, "btnReadValue");
  EXPECT_EQ(Edit(page, "edtValue")->text(), "8");
  EXPECT_TRUE(Box(3)->isChecked());
}

}  // namespace
