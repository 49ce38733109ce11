/*
 * Tests two pages. On the extended-service page, service buttons write one field of table 10 row 1
 * with the password switched to 0 only for WriteTable and then set back to the user's 30. Print
 * presets write tables 1, 8 and 17 with the user's own password, stopping at the first refused
 * field. Extended commands send raw bytes through ExchangeBytes with binary conversion on. The
 * minimize-EF page maps check boxes to bits of table 17 row 1 field 28 and keeps bits that no box
 * shows.
 */
#include <QCheckBox>
#include <QComboBox>

#include "PageFixture.h"
#include "ServicePassword.h"
#include "behaviours/ExtendedService.h"
#include "behaviours/Tables.h"
#include "fmuExtendedService.h"
#include "fmuMinimizeEF.h"

using namespace zentor;

namespace {

class ExtendedServiceTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmExtendedService>();
    // Set after the page is built so each test can check that 30 is back after a service write.
    Driver().setPassword(30);
    ClearJournal();
  }
  // Reads row 1 of a table field as an integer from the emulated device.
  int64_t field(int table, int f) { return deviceTables(World::instance().device()).find(table)->intAt(1, f); }
  ExtendedService& service() { return World::instance().device().state<ExtendedService>(); }
  static int count(const Strings& s, const std::string& v) { return static_cast<int>(std::count(s.begin(), s.end(), v)); }

  TfmExtendedService* page = nullptr;
};

TEST_F(ExtendedServiceTest, ServiceWritesUsePasswordZeroAndPutTheOwnBack) {
  const struct {
    const char* button;
    int field, value;
  } cases[] = {
      {"btnSetNarrowTape", 7, 1},
      {"btnSetWideTape", 7, 0},
      {"btnSetFNTimeout2sec", 10, 2},
      {"btnSetFNTimeout30sec", 10, 30},
      {"btnDecreaseReceiptSensorSensitive", 11, 50},
      {"btnResetReceiptSensorSensitive", 11, 130},
      {"btnEnableWorkaroundBugFN", 14, 1},
      {"DisableWorkaroundBugFN", 14, 0},
      {"btnSetLogging", 15, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    ClearJournal();
    Click(page, c.button);
    // Password=0 appears only just before WriteTable and is followed by Password=30;
    // GetFieldStruct runs under the user's password.
    EXPECT_EQ(Actions(), (Strings{"TableNumber=10", "RowNumber=1", "FieldNumber=" + std::to_string(c.field),
                                  "ValueOfFieldInteger=" + std::to_string(c.value), "GetFieldStruct()", "Password=0",
                                  "WriteTable()", "Password=30"}));
    EXPECT_EQ(field(10, c.field), c.value);
    EXPECT_EQ(Driver().Password(), 30);
  }
}

TEST_F(ExtendedServiceTest, AFailedServiceWriteStillRestoresThePassword) {
  // The selected index becomes the logging value, so index 3 is written as 3.
  Find<QComboBox>(page, "cbLogSettings")->setCurrentIndex(3);
  World::instance().script("WriteTable", {51});
  Click(page, "btnSetLogging");
  const Strings a = Actions();
  EXPECT_EQ(a[3], "ValueOfFieldInteger=3");
  EXPECT_EQ(a.back(), "Password=30");
  EXPECT_EQ(Driver().Password(), 30);
  // The refused write leaves field 15 at 0.
  EXPECT_EQ(field(10, 15), 0);
  EXPECT_EQ(PanelText("edtResult").left(4), "(51)");

  // Even when the write stops earlier at GetFieldStruct, the password is restored and no message
  // box appears.
  World::instance().script("GetFieldStruct", {93});
  Click(page, "btnSetNarrowTape");
  EXPECT_EQ(Driver().Password(), 30);
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(ExtendedServiceTest, PrintFormPresets) {
  Click(page, "bntEnableCompactPrint");
  Strings a = Actions();
  // 28 fields, each preceded by its own GetFieldStruct.
  EXPECT_EQ(count(a, "WriteTable()"), 28);
  EXPECT_EQ(count(a, "GetFieldStruct()"), 28);
  EXPECT_EQ((Strings{a.begin(), a.begin() + 6}), (Strings{"TableNumber=1", "RowNumber=1", "FieldNumber=16",
                                                          "ValueOfFieldInteger=3", "GetFieldStruct()", "WriteTable()"}));
  EXPECT_EQ(field(1, 29), 2);
  EXPECT_EQ(field(17, 18), 6);
  EXPECT_EQ(field(17, 56), 6);
  const int64_t compact[] = {1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4, 5, 5, 5, 5, 5, 5};
  for (int f = 1; f <= 24; ++f) EXPECT_EQ(field(8, f), compact[f - 1]) << f;
  // Presets never switch to password 0.
  EXPECT_FALSE(count(a, "Password=0"));

  Click(page, "bntEnableClassicPrint");
  EXPECT_EQ(field(1, 16), 1);
  EXPECT_EQ(field(1, 29), 4);
  // The classic preset writes 1 to every table 8 field except 18 (2) and 24 (5).
  for (int f = 1; f <= 24; ++f) EXPECT_EQ(field(8, f), f == 18 ? 2 : f == 24 ? 5 : 1) << f;

  // The run stops at the first field the device refuses.
  World::instance().script("WriteTable", {0, 0, 0, 0, 0, 51});
  ClearJournal();
  Click(page, "bntEnableCompactPrint");
  EXPECT_EQ(count(Actions(), "WriteTable()"), 6);
  EXPECT_EQ(field(8, 1), 1);
  // Table 8 field 2 keeps its classic 1 instead of the compact 5, so no write after the refusal
  // took place.
  EXPECT_EQ(field(8, 2), 1);
}

TEST_F(ExtendedServiceTest, ExtendedCommands) {
  const struct {
    const char* button;
    const char* bytes;
  } cases[] = {
      {"btnEnable100Mbit", "FE 0E 01 01 00 00"}, {"btnDisable100Mbit", "FE 0E 01 00 00 00"},
      {"btnFormatSD", "FE 04 00 00 00 00"},      {"btnSetDFU", "FE ED 00 00 00 00"},
      {"SetLastFDDate", "FE E2 5A 17 C3 08"},    {"btnGetFwVersion", "FE EB 00 00 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    ClearJournal();
    Click(page, c.button);
    // Each button sets binary conversion, loads its bytes and sends them in one exchange.
    EXPECT_EQ(Actions(), (Strings{"BinaryConversion=1", std::string("TransferBytes=") + c.bytes, "ExchangeBytes()"}));
  }
  // The state reflects the later button of each pair: 100 Mbit is disabled and DFU stays on.
  EXPECT_FALSE(service().ethernet100);
  EXPECT_TRUE(service().dfuMode);
  EXPECT_EQ(service().lastFDDateSets, 1);
  EXPECT_EQ(Edit(page, "edtFwVersion")->text(), "QX-BOARD 2.4.17");
}

TEST_F(ExtendedServiceTest, LastDocumentDateCarriesThePasswordOfTheSetting) {
  // The setting's four hex bytes become the tail of the command.
  OpenParamsKey(true)->setValue(kServicePasswordSetting, "01 02 03 04");
  ClearJournal();
  Click(page, "SetLastFDDate");
  EXPECT_EQ(Actions(), (Strings{"BinaryConversion=1", "TransferBytes=FE E2 01 02 03 04", "ExchangeBytes()"}));
  // The emulated device does not count this request, so the counter stays at 0.
  EXPECT_EQ(service().lastFDDateSets, 0);
  // A setting that is no password sends nothing and says which setting is wrong.
  OpenParamsKey(true)->setValue(kServicePasswordSetting, "01 02");
  ClearJournal();
  Click(page, "SetLastFDDate");
  EXPECT_TRUE(Actions().empty());
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.contains("ServicePassword"));
}

TEST_F(ExtendedServiceTest, FirmwareVersionInTheWindowsCodePage) {
  service().boardFirmware = "\xC2\xE5\xF0\x98 2";  // 0x98 has no character in the page
  Click(page, "btnGetFwVersion");
  // The byte with no character becomes "?".
  EXPECT_EQ(Edit(page, "edtFwVersion")->text(), "Вер? 2");
}

TEST_F(ExtendedServiceTest, FailedFirmwareQueryShowsNothing) {
  World::instance().script("ExchangeBytes", {55});
  Click(page, "btnGetFwVersion");
  EXPECT_EQ(Edit(page, "edtFwVersion")->text(), "");
  EXPECT_EQ(PanelText("edtResult").left(4), "(55)");
}

TEST_F(ExtendedServiceTest, OsuSupport) {
  // The known values 0, 1 and 255 are shown in hex; any other value is shown in decimal with
  // "Неизвестное значение".
  EXPECT_EQ(TfmExtendedService::OsuSupportValueToString(0), "0x00, ФН поддерживает ОСУ, режим ОСУ не активен");
  EXPECT_EQ(TfmExtendedService::OsuSupportValueToString(1), "0x01, ФН поддерживает ОСУ и ОСУ активна");
  EXPECT_EQ(TfmExtendedService::OsuSupportValueToString(255), "0xFF, ФН не поддерживает ОСУ");
  EXPECT_EQ(TfmExtendedService::OsuSupportValueToString(7), "7, Неизвестное значение");
  service().osuSupport = 255;
  Click(page, "btnFNOSUSupport");
  EXPECT_EQ(Actions(), (Strings{"FNGetOSUSupportStatus()"}));
  EXPECT_EQ(Edit(page, "edtOSUSupport")->text(), "0xFF, ФН не поддерживает ОСУ");
  World::instance().script("FNGetOSUSupportStatus", {51});
  Click(page, "btnFNOSUSupport");
  // A failed status query clears the field.
  EXPECT_EQ(Edit(page, "edtOSUSupport")->text(), "");
}

class MinimizeEFTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmMinimizeEF>();
    ClearJournal();
  }
  // Table 17 row 1 field 28, held as a variant whose integer is read with std::get<int64_t>.
  FieldValue& mask() { return deviceTables(World::instance().device()).find(17)->at(1, 28); }
  TfmMinimizeEF* page = nullptr;
};

TEST_F(MinimizeEFTest, ReadShowsTheWholeMaskAndWriteKeepsTheBitsWithoutABox) {
  // Bits 0, 2, 11, 20 and 31 give 0x80100805.
  mask() = int64_t{(1u << 0) | (1u << 2) | (1u << 11) | (1u << 20) | 0x80000000u};
  Click(page, "btnReadValue");
  EXPECT_EQ(Actions(), (Strings{"RowNumber=1", "TableNumber=17", "FieldNumber=28", "ReadTable()"}));
  EXPECT_EQ(Edit(page, "edtValue")->text(), QString::number(0x80100805u));
  // Only boxes 0, 2 and 11 are checked; bits 20 and 31 have no box here.
  for (int bit : {0, 1, 2, 3, 4, 5, 10, 11, 12})
    EXPECT_EQ(Find<QCheckBox>(page, ("chkBit" + std::to_string(bit)).c_str())->isChecked(), bit == 0 || bit == 2 || bit == 11)
        << bit;

  // Box 2 cleared: bits 20 and 31, which no box shows, go back as they were read.
  Find<QCheckBox>(page, "chkBit2")->click();
  // Clearing bit 2 subtracts 4: 0x80100805 becomes 0x80100801.
  EXPECT_EQ(Edit(page, "edtValue")->text(), QString::number(0x80100801u));
  ClearJournal();
  Click(page, "btnWriteValue");
  EXPECT_EQ(Actions(), (Strings{"TableNumber=17", "RowNumber=1", "FieldNumber=28",
                                "ValueOfFieldInteger=" + std::to_string(static_cast<int>(0x80100801u)), "WriteTable()"}));
  EXPECT_EQ(static_cast<uint32_t>(std::get<int64_t>(mask())), 0x80100801u);
}

TEST_F(MinimizeEFTest, ClickingABoxRecomputesTheValue) {
  Find<QCheckBox>(page, "chkBit12")->click();
  // From 0, bit 12 gives 4096; adding bit 1 gives 4098, with no driver call.
  EXPECT_EQ(Edit(page, "edtValue")->text(), "4096");
  Find<QCheckBox>(page, "chkBit1")->click();
  EXPECT_EQ(Edit(page, "edtValue")->text(), "4098");
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(Find<QCheckBox>(page, "chkBit0")->text(), "Не формировать тег 1048  \"Наименование пользователя\"");
}

TEST_F(MinimizeEFTest, AFailedReadChangesNothing) {
  Find<QCheckBox>(page, "chkBit3")->click();
  World::instance().script("ReadTable", {51});
  Click(page, "btnReadValue");
  // The failed read keeps the value 8 from box 3, and the box stays checked.
  EXPECT_EQ(Edit(page, "edtValue")->text(), "8");
  EXPECT_TRUE(Find<QCheckBox>(page, "chkBit3")->isChecked());
}

}  // namespace
