/*
 * Tests TDriver, the wrapper over the driver object, against the Emulator world. Each test frees
 * the driver singleton, resets the world and records requested sleeps instead of waiting. The
 * assertions read the journal of property writes and method calls, the printed paper lines and the
 * device state. Together they cover logical table numbers, checked calls that raise EAbort, model
 * parameters, amount text, chunked printing with busy retries, fiscal tag helpers, raw commands,
 * and the lifetime of the singleton and its holds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "Emulator.h"
#include "SysUtils.h"
#include "behaviours/FontMetrics.h"
#include "behaviours/Tables.h"
#include "behaviours/Tags.h"
#include "untDriver.h"

using namespace zentor;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Freeing comes before the reset, so no driver object from an earlier test survives into the
    // fresh world.
    FreeDriver();
    World::instance().reset();
    // Retry waits land in sleeps, which the print tests compare against exact 50 ms lists.
    World::instance().sleepMs = [this](int ms) { sleeps.push_back(ms); };
  }
  void TearDown() override { FreeDriver(); }

  // Property writes appear as "Name=value" and calls as "Method()", in the order the wrapper made
  // them.
  std::vector<std::string> actions() { return World::instance().journal().actions(); }
  std::vector<std::string>& paper() { return World::instance().device().paper; }
  void clearJournal() { World::instance().journal().clear(); }
  // This counts only method calls by name, ignoring property writes, so it survives changes in how
  // properties are set.
  long callCount(const std::string& method) {
    auto calls = World::instance().journal().calls();
    return std::count(calls.begin(), calls.end(), method);
  }

  std::vector<int> sleeps;
};

// Tables 18 and 19 are logical. The wrapper first reads model parameter 72 or 73 to get the real
// FS or OFD table, then reads from that table. A plain table such as 2 is read directly, with no
// parameter lookup.
TEST_F(DriverTest, LogicalTables18And19ReadOneModelParameterEach) {
  TDriver& d = Driver();
  EXPECT_EQ(d.ReadTableStr(18, 1, 4), "9999078900001234");
  EXPECT_THAT(actions(), ElementsAre("RowNumber=1", "ModelParamNumber=72", "ReadModelParamValue()",
                                     "TableNumber=" + std::to_string(kFSTable), "FieldNumber=4", "ReadTable()"));
  clearJournal();
  EXPECT_EQ(d.ReadTableInt(19, 1, 2), 7777);
  EXPECT_THAT(actions(), ElementsAre("RowNumber=1", "ModelParamNumber=73", "ReadModelParamValue()",
                                     "TableNumber=" + std::to_string(kOFDTable), "FieldNumber=2", "ReadTable()"));
  clearJournal();
  EXPECT_EQ(d.ReadTableInt(2, 29, 1), 29);
  EXPECT_THAT(actions(), ElementsAre("RowNumber=29", "TableNumber=2", "FieldNumber=1", "ReadTable()"));
}

TEST_F(DriverTest, ReadTableDefAndWriteTableIntNeverMapTables) {
  TDriver& d = Driver();
  EXPECT_EQ(d.ReadTableDef(18, 1, 21, 5), 5);  // the literal table 18 has no field 21
  EXPECT_THAT(actions(), ElementsAre("RowNumber=1", "TableNumber=18", "FieldNumber=21", "ReadTable()"));
  // The mapped FS table does have field 21, so the read succeeds with 0 instead of the default 5.
  EXPECT_EQ(d.ReadTableDef(kFSTable, 1, 21, 5), 0);
  clearJournal();
  d.WriteTableInt(18, 1, 1, 1);
  EXPECT_THAT(actions(),
              ElementsAre("TableNumber=18", "RowNumber=1", "FieldNumber=1", "ValueOfFieldInteger=1", "WriteTable()"));
  // The write landed in the literal table 18 of the device, not in a mapped one.
  EXPECT_EQ(deviceTables(World::instance().device()).tables.at(18).intAt(1, 1), 1);
}

TEST_F(DriverTest, CheckedTableCallsAbortOnFailure) {
  TDriver& d = Driver();
  EXPECT_THROW(d.ReadTableInt(99, 1, 1), EAbort);
  EXPECT_THROW(d.WriteTableInt(1, 1, 5, 100), EAbort);  // above the field's maximum
  // ResultCode keeps the code of the last failed call, here the write above the field's maximum.
  EXPECT_EQ(d.ResultCode(), kBadParam);
  // The next ReadModelParamValue answers kNoLink. The single ReadTable counted below is the
  // earlier failed read of table 99.
  World::instance().script("ReadModelParamValue", {kNoLink});
  EXPECT_THROW(d.ReadTableStr(18, 1, 4), EAbort);
  EXPECT_EQ(callCount("ReadTable"), 1);  // the failed mapping stops before the read
}

TEST_F(DriverTest, ModelParameters) {
  TDriver& d = Driver();
  EXPECT_EQ(d.FSTableNumber(), kFSTable);
  // The FS table number comes from model parameter 72, the same lookup that ReadTableStr(18, …)
  // makes.
  EXPECT_THAT(actions(), ElementsAre("ModelParamNumber=72", "ReadModelParamValue()"));
  EXPECT_TRUE(d.CapFN());
  EXPECT_FALSE(d.CapCashCore());
  EXPECT_EQ(d.Font1Width(), 48);
  EXPECT_EQ(d.DefaultSysPassword(), 30);
  EXPECT_THROW(d.ReadIntParam(71), EConvertError);  // a Boolean is not an integer
  EXPECT_FALSE(d.ReadBoolParam(72));                // an integer is not Boolean true
  EXPECT_THROW(d.ReadBoolParam(999), EAbort);
}

TEST_F(DriverTest, ModelType2ByModelIdentifier) {
  for (int model : {16, 19, 46, 0, 17, 47}) {
    // Resetting and freeing on each pass makes a fresh driver object read the new modelId. In this
    // list only 16, 19 and 46 are type 2.
    World::instance().reset();
    FreeDriver();
    World::instance().device().modelId = model;
    const bool type2 = model == 16 || model == 19 || model == 46;
    EXPECT_EQ(Driver().IsModelType2(), type2) << model;
  }
}

TEST_F(DriverTest, AmountToStr) {
  struct Case {
    bool point;
    int64_t raw;
    const char* text;
  } cases[] = {
      {false, 129900, "12"},      {false, -129900, "-12"},    {false, -5000, "0"},
      {false, 0, "0"},            {true, 129900, "12.99"},    {true, 123450, "12.35"},
      {true, -123440, "-12.34"},  {true, 40, "0.00"},         {true, 12345678000, "1234567.80"},
  };
  TDriver& d = Driver();
  for (const auto& c : cases) {
    d.setPointPosition(c.point);
    EXPECT_EQ(d.AmountToStr(Currency::fromRaw(c.raw)), c.text) << c.raw;
  }
}

TEST_F(DriverTest, PrintStringWidthKeepsThePassword) {
  TDriver& d = Driver();
  d.setPassword(1);
  d.setSysAdminPassword(30);
  clearJournal();
  EXPECT_EQ(d.GetPrintStringWidth(2), 64);
  // The metrics are read under the system password 30, and the operator's password 1 is written
  // back afterwards.
  EXPECT_THAT(actions(), ElementsAre("Password=30", "FontType=2", "GetFontMetrics()", "Password=1"));

  World::instance().device().state<PrinterFonts>().fonts[2].charWidth = 0;
  EXPECT_EQ(d.GetPrintStringWidth(3), 40);
  EXPECT_EQ(d.Password(), 1);

  // The failing call also writes password 1 back, as lastWrite confirms.
  EXPECT_THROW(d.GetPrintStringWidth(99), EAbort);
  EXPECT_EQ(d.Password(), 1);
  EXPECT_EQ(World::instance().journal().lastWrite("Password"), "1");
}

TEST_F(DriverTest, PrintTextChunksByTheFontWidth) {
  TDriver& d = Driver();
  const std::string w48(48, 'x');
  const std::string cyr49 = [] {
    std::string s;
    for (int i = 0; i < 49; ++i) s += "Я";
    return s;
  }();
  // Font 1 holds 48 characters. Lines split at \n and \r\n, the empty line between \r\n\r\n is
  // printed as an empty string, and a 49-character line prints as 48 plus 1. Width counts
  // characters, not bytes: 49 two-byte "Я" give 96 bytes, then one "Я". The metrics are read once
  // per text.
  d.PrintText(w48 + "\n" + w48 + "y\r\n\r\n" + cyr49 + "\n", 1);
  EXPECT_THAT(paper(), ElementsAre(w48, w48, "y", "", cyr49.substr(0, 96), "Я"));
  EXPECT_EQ(callCount("PrintStringWithFont"), 6);
  EXPECT_EQ(callCount("GetFontMetrics"), 1);
}

TEST_F(DriverTest, PrintTextOfNothingPrintsNothing) {
  Driver().PrintText("", 1);
  EXPECT_TRUE(paper().empty());
  EXPECT_EQ(callCount("PrintStringWithFont"), 0);
}

TEST_F(DriverTest, PrintTextSetsTheFontBeforeEveryAttempt) {
  TDriver& d = Driver();
  clearJournal();
  // Two answers that are not success come before one that succeeds. The string is set once, the
  // font type is set again before each attempt, and each failed attempt is followed by a 50 ms
  // sleep.
  World::instance().script("PrintStringWithFont", {kBusy, kPrinting});
  d.PrintText("ab", 4);
  EXPECT_THAT(actions(), ElementsAreArray({"Password=30", "FontType=4", "GetFontMetrics()", "Password=30",
                                           "StringForPrinting=ab", "FontType=4", "PrintStringWithFont()",
                                           "FontType=4", "PrintStringWithFont()", "FontType=4",
                                           "PrintStringWithFont()"}));
  EXPECT_THAT(sleeps, ElementsAre(50, 50));
  EXPECT_THAT(paper(), ElementsAre("ab"));
}

TEST_F(DriverTest, FiveBusyAnswersEndTheText) {
  // All five answers fail on the first line, so that line ends the text after five attempts and
  // five sleeps, and the second line is never tried.
  World::instance().script("PrintStringWithFont", {kBusy, kBusy, kPrinting, kBusy, kBusy});
  EXPECT_THROW(Driver().PrintText("first\nsecond", 1), EAbort);
  EXPECT_EQ(callCount("PrintStringWithFont"), 5);
  EXPECT_THAT(sleeps, ElementsAre(50, 50, 50, 50, 50));
  EXPECT_TRUE(paper().empty());
}

TEST_F(DriverTest, OtherErrorsEndTheTextAtOnce) {
  // The first line prints. kBadParam on the second line aborts at once, without sleeping, and the
  // third line is never sent.
  World::instance().script("PrintStringWithFont", {0, kBadParam});
  EXPECT_THROW(Driver().PrintText("first\nsecond\nthird", 1), EAbort);
  EXPECT_EQ(callCount("PrintStringWithFont"), 2);
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(DriverTest, PrintTextWithAFontWiderThanTheLine) {
  // Fonts are indexed from zero here, so fonts[0] is font 1. Even with less than one character per
  // line, each line still gets one character.
  World::instance().device().state<PrinterFonts>().fonts[0].charWidth = 1000;
  Driver().PrintText("abc", 1);
  EXPECT_THAT(paper(), ElementsAre("a", "b", "c"));
}

TEST_F(DriverTest, PrintTextWithFontZeroLeavesWrappingToTheDriver) {
  Driver().PrintText("one\ntwo", 0);
  // With font 0 the whole text, newlines included, goes to PrintStringWithWrap in a single call,
  // with no metrics read and no chunking.
  EXPECT_THAT(actions(), ElementsAre("StringForPrinting=one\ntwo", "PrintStringWithWrap()"));
  EXPECT_THAT(paper(), ElementsAre("one", "two"));
  World::instance().script("PrintStringWithWrap", {kBusy});
  EXPECT_THROW(Driver().PrintText("x", 0), EAbort);
}

TEST_F(DriverTest, TagHelpers) {
  TDriver& d = Driver();
  d.BeginSTLVTag(1223);
  d.AddTagStr(1005, "адрес");
  d.AddTagByte(1222, 5);
  d.AddTagVLN(1000, "1.50");
  d.AddTagUnixTime(1012, encodeDateTime(2026, 1, 2));
  d.SendSTLVTagOperation(1223);
  d.SendTagStr(1203, "123456789012");  // the FN takes an INN of 12 digits
  d.SendTagUnixTimeOperation(1012, encodeDateTime(2026, 1, 3));
  // The journal shows the tag types: 7 for strings, 0 for a byte, 3 for VLN and 6 for time,
  // written as local date and time. Tags added after BeginSTLVTag go into the STLV that
  // SendSTLVTagOperation sends.
  EXPECT_THAT(actions(),
              ElementsAreArray({"TagNumber=1223", "FNBeginSTLVTag()",
                                "TagNumber=1005", "TagType=7", "TagValueStr=адрес", "FNAddTag()",
                                "TagNumber=1222", "TagType=0", "TagValueInt=5", "FNAddTag()",
                                "TagNumber=1000", "TagType=3", "TagValueVLN=1.50", "FNAddTag()",
                                "TagNumber=1012", "TagType=6", "TagValueDateTime=2026-01-02 00:00:00.000", "FNAddTag()",
                                "TagNumber=1223", "FNSendSTLVTagOperation()",
                                "TagNumber=1203", "TagType=7", "TagValueStr=123456789012", "FNSendTag()",
                                "TagNumber=1012", "TagType=6", "TagValueDateTime=2026-01-03 00:00:00.000",
                                "FNSendTagOperation()"}));
  const FiscalTags& tags = World::instance().device().state<FiscalTags>();
  // The two operation tags are the STLV, holding four items, and tag 1012. The document tag is
  // 1203.
  ASSERT_EQ(tags.operation.size(), 2u);
  EXPECT_EQ(tags.operation[0].items.size(), 4u);
  ASSERT_EQ(tags.document.size(), 1u);
}

TEST_F(DriverTest, TagHelpersAbortOnFailure) {
  EXPECT_THROW(Driver().SendSTLVTag(1224), EAbort);  // nothing begun
  EXPECT_THROW(Driver().AddTagStr(1005, "x"), EAbort);
}

TEST_F(DriverTest, SendCommandReturnsTheCodeUnchecked) {
  TDriver& d = Driver();
  EXPECT_EQ(d.SendCommand(std::string("\x10\x1E\x00\x00\x00", 5)), kOk);
  // Bytes are written as hex text with BinaryConversion=1. The result code comes back as a value
  // and is never raised, so kNotSupported below is returned rather than thrown.
  EXPECT_THAT(actions(), ElementsAre("BinaryConversion=1", "TransferBytes=10 1E 00 00 00", "ExchangeBytes()"));
  std::string response;
  EXPECT_EQ(d.SendCommand(std::string("\x13\x1E\x00\x00\x00", 5), response), kOk);
  EXPECT_EQ(response, std::string("\x13\x00\x1E", 3));
  EXPECT_EQ(d.SendCommand(std::string("\xFE\x7F\x00\x00\x00\x00", 6), response), kNotSupported);
  EXPECT_EQ(response, std::string("\xFE\x7F\x37", 3));
}

TEST_F(DriverTest, FreeDriverThenDriverGivesANewObject) {
  EXPECT_FALSE(DriverExists());
  // Driver() creates the singleton on first use. Later calls return the same object until
  // FreeDriver.
  const int first = Driver().objectId();
  EXPECT_TRUE(DriverExists());
  EXPECT_EQ(Driver().objectId(), first);
  FreeDriver();
  EXPECT_FALSE(DriverExists());
  EXPECT_NE(Driver().objectId(), first);
}

TEST_F(DriverTest, CreationFailureIsReportedAndRetried) {
  World::instance().failCreation = "класс не зарегистрирован";
  try {
    Driver();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The creation error reaches the caller wrapped in a prefixed message. No object remains, so
    // the next Driver() tries again.
    EXPECT_STREQ(e.what(), "Ошибка создания объекта драйвера: класс не зарегистрирован");
  }
  EXPECT_FALSE(DriverExists());
  World::instance().failCreation.reset();
  EXPECT_NO_THROW(Driver());
  EXPECT_TRUE(DriverExists());
}

TEST(CheckTest, NonzeroAbortsSilently) {
  EXPECT_NO_THROW(Check(0));
  // Any nonzero code raises EAbort; only 0 passes.
  EXPECT_THROW(Check(kBusy), EAbort);
  EXPECT_THROW(Check(kNoLink), EAbort);
}

// The object is not freed while anything holds it; a hold may end on another thread.
TEST_F(DriverTest, FreeDriverIsRefusedWhileTheObjectIsHeld) {
  TDriver* object = &Driver();
  auto hold = std::make_unique<TDriverHold>();
  EXPECT_TRUE(DriverHeld());
  EXPECT_THROW(FreeDriver(), EDriverInUse);
  EXPECT_EQ(&Driver(), object);
  {
    TDriverHold second;
    hold->Release();
    // Each hold counts once, so repeating Release on it changes nothing.
    hold->Release();  // once only
    EXPECT_TRUE(DriverHeld());
    EXPECT_THROW(FreeDriver(), EDriverInUse);
  }
  EXPECT_FALSE(DriverHeld());
  hold.reset();  // released already: counts nothing more
  EXPECT_FALSE(DriverHeld());

  TDriverHold worker;
  // A hold may be released on another thread, and the count drops before join returns.
  std::thread([&worker] { worker.Release(); }).join();
  EXPECT_FALSE(DriverHeld());
  FreeDriver();
  EXPECT_FALSE(DriverExists());
  // Without an object there is nothing to free, held or not.
  TDriverHold idle;
  // FreeDriver with no object does not throw, even while a hold exists.
  EXPECT_NO_THROW(FreeDriver());
}
