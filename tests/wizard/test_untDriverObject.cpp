/*
 * Drives the registration code in untDriverObject against an emulated device held in a
 * process-wide world object, which each test resets and which journals driver calls and property
 * assignments. SetUp makes the registration commands answer 0 and adds requested sleeps to Slept
 * instead of waiting. Tests then script return codes per command, call RegisterKKT or a table
 * helper, and compare the journal's Actions and Calls in order. MakeCashCore turns the device into
 * a cash core, which moves several writes to other tables and sends the agent sign as an FN tag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Emulator.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Tables.h"
#include "WizardJournal.h"
#include "untDriverObject.h"


namespace {

class DriverObjectTest : public ::testing::Test {
 protected:
  // The driver object is created last, after the world is reset and the commands are stuck, so its
  // creation talks to the fresh device.
  void SetUp() override {
    auto& w = zentor::World::instance();
    w.reset();
    // Sleeps only add to Slept, so retry tests run without waiting and can check the total delay.
    w.sleepMs = [this](int ms) { Slept += ms; };
    // FN registration calls answer plainly here, whatever the FN would make of them.
    for (const char* m : {"FNBeginRegistrationReport", "FNBuildRegistrationReport", "FNBuildReregistrationReport",
                          "FNCancelDocument", "WaitForPrinting"})
      w.stick(m, 0);
    CreateDriverObject();
  }
  void TearDown() override {
    FreeDriverObject();
    zentor::World::instance().reset();
  }


  // A cash core, with the service and cash-core table fields the registration writes.
  static void MakeCashCore() {
    // Model parameter 28 set to true makes the registration treat the device as a cash core; the
    // registration reads it first, as ModelParamNumber=28 in the first registration test shows.
    auto& dev = zentor::World::instance().device();
    zentor::modelParams(dev).params[28].value = zentor::TVariant(true);
    // Tables 10 and 13 are padded with spare fields up to 32 and 22, since the cash-core
    // registration writes field 32 of table 10 and fields 21 and 22 of table 13.
    auto& tables = zentor::deviceTables(dev);
    while (tables.find(10)->fields.size() < 32) tables.find(10)->addIntField("Резерв", 1, 0, 255);
    while (tables.find(13)->fields.size() < 22) tables.find(13)->addIntField("Резерв", 4, 0, 0xFFFFFFFF);
  }

  // Defaults for a first registration with FFD index 2, which FFDName calls 1.05, agent sign 5 and
  // reason code 3; each test changes only the fields it needs.
  static TRegParams Params() {
    TRegParams P;
    P.FirstTime = true;
    P.FFD = 2;
    P.INN = "7701234567";
    P.RNM = "0000000001012345";
    P.User = "ООО Ромашка";
    P.Cashier = "Иванов";
    P.Address = "Москва";
    P.OFDName = "ОФД";
    P.OFDUrl = "example.org";
    P.OFDINN = "0012345673";
    P.TaxOfficeURL = "www.nalog.gov.ru";
    P.PayPlace = "Зал";
    P.SenderEmail = "a@b.example";
    P.TaxSystem = 1;
    P.WorkMode = 0;
    P.WorkModeEx = 0;
    P.Agent = 5;
    P.ReasonCode = 3;
    return P;
  }


  // Total milliseconds of sleep requested since SetUp.
  int Slept = 0;
};

// After a free, creation records OFDExchangeSuspended once; a second create while the object
// exists adds nothing to the journal.
TEST_F(DriverObjectTest, CreationSuspendsTheOfdExchangeOnce) {
  FreeDriverObject();
  ClearJournal();
  CreateDriverObject();
  CreateDriverObject();
  EXPECT_EQ(Actions(), (Strings{"OFDExchangeSuspended=True"}));
}

// The exception carries the code in Code and a message "Ошибка <code>, <description>" with the
// description for that code.
TEST_F(DriverObjectTest, NonzeroResultRaisesItsCodeAndDescription) {
  EXPECT_NO_THROW(CheckDriverResult(0));
  zentor::World::instance().script("Beep", {55});
  const int code = DriverObject().Beep();
  try {
    CheckDriverResult(code);
    FAIL();
  } catch (const EDriverError& e) {
    EXPECT_EQ(e.Code, 55);
    EXPECT_STREQ(e.what(), "Ошибка 55, Команда не поддерживается устройством");
  }
}

// Logical numbers 18, 19 and 24 map to the emulated model's FS, OFD and automat tables; 17 comes
// back unchanged without a single driver call, as the empty journal shows.
TEST_F(DriverObjectTest, LogicalTablesAreResolvedThroughModelParameters) {
  EXPECT_EQ(ResolveTableNumber(18), zentor::kFSTable);
  EXPECT_EQ(ResolveTableNumber(19), zentor::kOFDTable);
  EXPECT_EQ(ResolveTableNumber(24), zentor::kAutomatTable);
  ClearJournal();
  EXPECT_EQ(ResolveTableNumber(17), 17);
  EXPECT_TRUE(Actions().empty());
  // Missing rows and tables: the "or empty" readers answer empty only for the end code.
  EXPECT_EQ(TableReadStrOrEmpty(99, 1, 1), "");
  EXPECT_EQ(TableReadIntOrZero(99, 1, 1), 0);
  // A missing row in an existing table gives an error other than the end code, so even the "or
  // empty" reader throws.
  EXPECT_THROW(TableReadStrOrEmpty(18, 5, 1), EDriverError);
  EXPECT_EQ(TableReadStr(18, 1, 7), "ООО \"ЭМУЛЯТОР\"");
}

// TableWriteValue asks for each field's structure first and writes an integer as text when the
// field is a string, so 42 written to field 8 of table 18 reads back as "42".
TEST_F(DriverObjectTest, TableWriteValueWritesTextFieldsAsText) {
  ClearJournal();
  TableWriteValue(18, 1, 8, 42);  // the cashier's name is a text field
  TableWriteValue(17, 1, 17, 2);
  const Strings a = Actions();
  EXPECT_TRUE(InOrder(a, {"FieldNumber=8", "GetFieldStruct()", "ValueOfFieldString=42", "WriteTable()",
                          "FieldNumber=17", "GetFieldStruct()", "ValueOfFieldInteger=2", "WriteTable()"}));
  EXPECT_EQ(TableReadStr(18, 1, 8), "42");
}

// Each case starts from a reset world and a new driver object because MakeCashCore leaves the
// device a cash core. On a plain register the code goes to table 17 field 17, and code 4 also sets
// field 3 to 2; on a cash core it goes to table 10 field 29, with code 1 written as 0.
TEST_F(DriverObjectTest, WriteFFDVersion) {
  struct Case {
    bool cash;
    int code;
    Strings writes;  // table, field and value writes in order
  } cases[] = {
      {false, 4, {"TableNumber=17", "FieldNumber=17", "ValueOfFieldInteger=4", "TableNumber=17", "FieldNumber=3",
        "ValueOfFieldInteger=2"}},
      {false, 0, {"TableNumber=17", "FieldNumber=17", "ValueOfFieldInteger=0"}},
      {true, 1, {"TableNumber=10", "FieldNumber=29", "ValueOfFieldInteger=0"}},
      {true, 4, {"TableNumber=10", "FieldNumber=29", "ValueOfFieldInteger=4"}},
  };
  for (const auto& c : cases) {
    zentor::World::instance().reset();
    FreeDriverObject();
    CreateDriverObject();
    if (c.cash) MakeCashCore();
    ClearJournal();
    WriteFFDVersion(c.code);
    Strings writes;
    // Only table, field and integer value assignments are kept, so reads and other calls do not
    // affect the comparison.
    for (const auto& a : Actions())
      if (a.rfind("TableNumber=", 0) == 0 || a.rfind("FieldNumber=", 0) == 0 || a.rfind("ValueOfFieldInteger=", 0) == 0)
        writes.push_back(a);
    EXPECT_EQ(writes, c.writes) << c.cash << " " << c.code;
  }
}

// The timeout is raised to 10000 before anything else. The cash-core check, table writes and OFD
// settings all come before the FN document opens; the cashier INN goes in as tag 1203 of type 7,
// and WaitForPrinting precedes the report build. A plain register sends no agent tag 1057 and
// cancels nothing.
TEST_F(DriverObjectTest, FirstRegistrationOnARegisterWithoutCashCore) {
  auto P = Params();
  P.OFDEnabled = true;
  P.OFDServer = "ofd.example.org";
  P.OFDPort = 21101;
  P.CashierINN = "500100732259";
  ClearJournal();
  RegisterKKT(P);
  const Strings a = Actions();
  EXPECT_EQ(a.front(), "Timeout=10000");
  EXPECT_TRUE(InOrder(a, {"ModelParamNumber=28", "ReadModelParamValue()", "FieldNumber=17", "WriteTable()",
                          "FieldNumber=7", "ValueOfFieldString=ООО Ромашка", "WriteTable()", "FieldNumber=15",
                          "ValueOfFieldString=a@b.example", "WriteTable()",
                          // FFD 1.05 on a plain register: the agent sign goes into the table
                          "FieldNumber=16", "ValueOfFieldInteger=5", "WriteTable()", "FieldNumber=21",
                          "ValueOfFieldInteger=0", "WriteTable()", "ModelParamNumber=73", "FieldNumber=1",
                          "ValueOfFieldString=ofd.example.org", "FieldNumber=2", "ValueOfFieldInteger=21101",
                          "ReportTypeInt=0", "FNBeginRegistrationReport()", "TagNumber=1203",
                          "TagValueStr=500100732259", "TagType=7", "FNSendTag()", "INN=7701234567",
                          "KKTRegistrationNumber=0000000001012345", "TaxType=1", "WorkMode=0",
                          "RegistrationReasonCode=3", "WaitForPrinting()", "FNBuildRegistrationReport()"}));
  EXPECT_FALSE(Has(a, "TagNumber=1057"));
  EXPECT_FALSE(Has(Calls(), "FNCancelDocument"));
  // The user name written to field 7 must land in the emulated FS table, not only in the journal.
  EXPECT_EQ(zentor::deviceTables(zentor::World::instance().device()).find(zentor::kFSTable)->strAt(1, 7),
            "ООО Ромашка");
}

// On a cash core, field 32 of table 10 is set to 1 and field 21 of table 13 is written before the
// document; the agent sign 5 goes as integer tag 1057 of type 0, and field 16 is never written.
TEST_F(DriverObjectTest, CashCoreSendsTheAgentTagInstead) {
  MakeCashCore();
  auto P = Params();
  ClearJournal();
  RegisterKKT(P);
  const Strings a = Actions();
  EXPECT_TRUE(InOrder(a, {"TableNumber=10", "FieldNumber=32", "ValueOfFieldInteger=1", "WriteTable()",
                          "TableNumber=13", "FieldNumber=21", "WriteTable()", "FNBeginRegistrationReport()",
                          "TagNumber=1057", "TagValueInt=5", "TagType=0", "FNSendTag()",
                          "FNBuildRegistrationReport()"}));
  EXPECT_FALSE(Has(a, "FieldNumber=16"));
}

// With a new FN the report type is 1 and the reason code sent is 1 although Params sets 3. The
// reason mask is written inside the document, where 0x80000001 comes out as -2147483647, its value
// as a signed 32-bit integer. Plain registers write it to the FS table and build a registration
// report; cash cores write it to table 13 and build a re-registration report.
TEST_F(DriverObjectTest, ReRegistrationWithNewFN) {
  for (bool cash : {false, true}) {
    SCOPED_TRACE(cash);
    if (cash) MakeCashCore();
    auto P = Params();
    P.FirstTime = false;
    P.NewFN = true;
    P.FFD = 4;
    P.ReasonCodesEx = 0x80000001u;
    ClearJournal();
    RegisterKKT(P);
    const Strings a = Actions();
    EXPECT_TRUE(InOrder(a, {"ReportTypeInt=1", "FNBeginRegistrationReport()",
                            cash ? "TableNumber=13" : "TableNumber=" + std::to_string(zentor::kFSTable),
                            "FieldNumber=22", "ValueOfFieldInteger=-2147483647", "WriteTable()",
                            "RegistrationReasonCode=1",
                            cash ? "FNBuildReregistrationReport()" : "FNBuildRegistrationReport()"}));
  }
}

// Without FirstTime or NewFN the report type is 2, and the reason code from the parameters goes
// with a re-registration report.
TEST_F(DriverObjectTest, ChangeOfDataUsesTheReregistrationReport) {
  auto P = Params();
  P.FirstTime = false;
  P.NewFN = false;
  ClearJournal();
  RegisterKKT(P);
  EXPECT_TRUE(InOrder(Actions(), {"ReportTypeInt=2", "RegistrationReasonCode=3", "FNBuildReregistrationReport()"}));
}

// The scripted answers 80, 75, 80 and then 0 cause four calls, and the three repeats cost 150 ms
// of sleep in total.
TEST_F(DriverObjectTest, BusyDeviceIsAskedAgain) {
  auto& w = zentor::World::instance();
  w.unstick("FNBeginRegistrationReport");
  w.script("FNBeginRegistrationReport", {80, 75, 80, 0});
  ClearJournal();
  RegisterKKT(Params());
  const Strings calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "FNBeginRegistrationReport"), 4);
  EXPECT_EQ(Slept, 150);
}

// A command stuck at 80 is tried exactly 100 times before its error is raised.
TEST_F(DriverObjectTest, DeviceThatStaysBusyEndsInItsError) {
  auto& w = zentor::World::instance();
  w.stick("FNBuildRegistrationReport", 80);
  ClearJournal();
  EXPECT_THROW(RegisterKKT(Params()), EDriverError);
  const Strings calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "FNBuildRegistrationReport"), 100);
  // The document is cancelled, then the tables are written back.
  EXPECT_TRUE(InOrder(calls, {"FNBuildRegistrationReport", "FNCancelDocument", "WriteTable"}));
}

// A failing tag stops the registration: the document is cancelled and the report is never built.
TEST_F(DriverObjectTest, FailingCashierTagCancelsTheDocument) {
  auto& w = zentor::World::instance();
  w.script("FNSendTag", {-3});
  auto P = Params();
  P.CashierINN = "500100732259";
  ClearJournal();
  try {
    RegisterKKT(P);
    FAIL();
  } catch (const EDriverError& e) {
    EXPECT_EQ(std::string(e.what()), "Ошибка -3, Некорректное значение параметра");
  }
  const Strings calls = Calls();
  EXPECT_TRUE(InOrder(calls, {"FNSendTag", "FNCancelDocument", "WriteTable"}));
  EXPECT_FALSE(Has(calls, "FNBuildRegistrationReport"));
}

// The registration waits longer for the register and gives the user's timeout back at its
// end, whatever the outcome: done, failed before the FN document, failed inside it.
// The extended work mode is read where the registration writes it.
TEST_F(DriverObjectTest, ExtendedWorkModeIsReadWhereItIsWritten) {
  // On a plain register the extended work mode is field 21 of row 1 in the FS table; after
  // MakeCashCore the same field of table 13 is read instead.
  auto& tables = zentor::deviceTables(zentor::World::instance().device());
  tables.find(zentor::kFSTable)->at(1, 21) = int64_t{0x05};
  EXPECT_EQ(ReadWorkModeEx(), 0x05);
  MakeCashCore();
  tables.find(13)->at(1, 21) = int64_t{0x30};
  EXPECT_EQ(ReadWorkModeEx(), 0x30);
}

// The user's value of 3000 is set on the driver object before each run; the journal must end by
// restoring it, and the object must still report it.
TEST_F(DriverObjectTest, RegistrationGivesTheUsersTimeoutBack) {
  struct Case {
    const char* method;
    int code;
  } cases[] = {{nullptr, 0}, {"WriteTable", 51}, {"FNSendTag", -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method ? c.method : "done");
    auto P = Params();
    P.CashierINN = "500100732259";
    DriverObject().setTimeout(3000);
    if (c.method) zentor::World::instance().script(c.method, {c.code});
    ClearJournal();
    if (c.method) EXPECT_THROW(RegisterKKT(P), EDriverError);
    else RegisterKKT(P);
    const Strings a = Actions();
    EXPECT_EQ(a.front(), "Timeout=10000");
    EXPECT_EQ(a.back(), "Timeout=3000");
    EXPECT_EQ(DriverObject().Timeout(), 3000);
  }
}

// Every field the registration writes is read before its first write; a report the FN
// refuses leaves every table as it was, the reason mask written inside the document too.
TEST_F(DriverObjectTest, RefusedReportLeavesEveryTableAsItWas) {
  auto& w = zentor::World::instance();
  // Snapshot of every emulated table's values keyed by table number, compared before and after the
  // refused registration.
  const auto allTables = [&w] {
    std::map<int, std::vector<std::vector<zentor::FieldValue>>> values;
    for (const auto& [number, table] : zentor::deviceTables(w.device()).tables) values[number] = table.values;
    return values;
  };
  // Stuck at 2 for the whole loop, so both the plain and the cash-core run fail at the report
  // build.
  w.stick("FNBuildReregistrationReport", 2);
  for (bool cash : {false, true}) {
    SCOPED_TRACE(cash);
    if (cash) MakeCashCore();
    auto P = Params();
    P.FirstTime = false;
    P.NewFN = false;
    P.FFD = 4;
    P.ReasonCodesEx = 0x80000001u;
    P.OFDEnabled = true;
    P.OFDServer = "ofd.example.org";
    P.OFDPort = 21101;
    P.ServerKM = "km.example.org";
    P.PortKM = 7790;
    // The automat number's table of a cash core is not one of the emulated model's.
    if (!cash) P.SetWorkModeBit(wmAutomatic);
    P.AutomatNumber = "A-1";
    // The snapshot is taken after MakeCashCore, so only the registration's own changes count.
    const auto before = allTables();
    ClearJournal();
    try {
      RegisterKKT(P);
      FAIL();
    } catch (const EDriverError& e) {
      EXPECT_EQ(e.Code, 2);
      EXPECT_STREQ(e.what(), "Ошибка 2, Неверное состояние ФН");
    }
    const Strings calls = Calls();
    const auto firstWrite = std::find(calls.begin(), calls.end(), "WriteTable");
    const auto cancel = std::find(calls.begin(), calls.end(), "FNCancelDocument");
    ASSERT_NE(cancel, calls.end());
    // Writes before the cancel are the registration's own and those after it restore the tables.
    // The reads before the first write must number as many as these writes, at least 15, so each
    // field was read before it changed.
    const auto writes = std::count(calls.begin(), cancel, "WriteTable");
    EXPECT_GE(writes, 15);
    EXPECT_EQ(std::count(calls.begin(), firstWrite, "ReadTable"), writes);
    // The reason mask write is journalled like the others, and the snapshot comparison shows it
    // was undone with the rest.
    EXPECT_TRUE(Has(TableWrites(), (cash ? "13" : std::to_string(zentor::kFSTable)) + ".22=-2147483647"));
    EXPECT_EQ(allTables(), before);
  }
  // A field that cannot be read ends the registration before anything is written.
  w.script("ReadTable", {51});
  ClearJournal();
  // The first ReadTable answers 51, so not a single WriteTable call is made.
  EXPECT_THROW(RegisterKKT(Params()), EDriverError);
  EXPECT_FALSE(Has(Calls(), "WriteTable"));
}

// A write failing before the document raises the error without opening or cancelling an FN
// document.
TEST_F(DriverObjectTest, TableFailureBeforeTheDocumentCancelsNothing) {
  zentor::World::instance().script("WriteTable", {51});
  ClearJournal();
  EXPECT_THROW(RegisterKKT(Params()), EDriverError);
  EXPECT_FALSE(Has(Calls(), "FNCancelDocument"));
  EXPECT_FALSE(Has(Calls(), "FNBeginRegistrationReport"));
}

}  // namespace
