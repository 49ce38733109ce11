/*
 * Drives the firmware-update page through the emulated register and checks which questions it asks
 * and which driver calls it makes. The clock is the fixture's now, so a test moves time by adding
 * to it and then calls TimerTimer itself. A click reads the status (and table 14 on port 3), then
 * the FN version, then the status again. Each step may raise a warning, and only Ok lets the run
 * go on to UpdateFirmware. After that the timer polls progress until a final state stops it.
 */
#include <QComboBox>
#include <QTimer>
#include <gmock/gmock.h>

#include "TempDir.h"
#include "PageFixture.h"
#include "behaviours/Firmware.h"
#include "behaviours/Tables.h"
#include "fmuFirmwareUpdate.h"

using namespace zentor;

namespace {

// Asked for port 0, as in the "rs232" and "all" cases, and still asked when XMODEM is the chosen
// method.
const QString kRs232Warning =
    "Данный тип подключения не поддерживает прошивку по dfu.\r\nВыберите xmodem или подключите аппарат по "
    "USB.\r\nВсе равно продолжить?";
// Port 3 gets this text when table 14 row 1 field 1 is 1, and also when ReadTable returns a
// positive code.
const QString kWifiWarning =
    "Данный тип подключения не поддерживает прошивку по dfu.\r\nСледует подключиться к УМ напрямую по MicroUSB\r\nили "
    "установите карту памяти\r\nи прошейте через меню \"10. Сервис - SD-Карта\".\r\nВсе равно продолжить?";
// Port 3 gets this text only when the table read succeeds with the card field at 0.
const QString kWifiNoCardWarning =
    "Данный тип подключения не поддерживает прошивку по dfu.\r\nПрошейте через меню \"10. Сервис - SD-Карта\r\nили "
    "подключите напрямую к УМ кабель MicroUSB\r\nВсе равно продолжить?";
// Asked when the FN software version lacks the exact lower-case markers IsFNCompatibleToFFD12
// looks for, so "FN_V_1_2" and "fn 1.1" both trigger it.
const QString kFnWarning =
    "Установленная в ККТ версия ФН скорее всего\r\nнесовместима c прошивкой для ФФД 1.2.\r\nЕсли вы пытаетесь "
    "установить прошивку \r\nдля ФФД 1.2, то это может привести к \r\nблокировке ККТ.\r\nВы уверены, что хотите "
    "продолжить?";
// Asked for modes 2 and 8 in the cases below, and never for mode 4.
const QString kShiftWarning = "Смена не закрыта. Продолжить?";

class FirmwarePageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The page's clock reads the fixture's now, so progress depends only on how far a test moves
    // now.
    World::instance().nowMs = [this] { return now; };
    file = dir.path("upd_app.bin");
    writeAll(file, "firmware image");
    // The image exists before the page is made, and the file field names it, so StartActions can
    // expect FileName=file.
    page = MakePage<TfmFirmwareUpdate>();
    Edit(page, "edtFileName")->setText(QString::fromStdString(file));
    // A register on USB, FN ready for FFD 1.2, shift closed: no question at all.
    setStatus(4, 2);
  }
  // A fresh status of the register: this mode, this port.
  static void setStatus(int mode, int port) {
    // Assigning a fresh EcrStatus drops every field an earlier case set, so only mode and port
    // carry over.
    EcrStatus& status = World::instance().device().state<EcrStatus>();
    status = {};
    status.ecrMode = mode;
    status.portNumber = port;
  }
  QTimer* timer() { return Find<QTimer>(page, "Timer"); }
  // The last three actions of a start. method is the combo index: 0 is DFU and 1 is XMODEM.
  Strings StartActions(int method = 0) {
    return {"UpdateFirmwareMethod=" + std::to_string(method), "FileName=" + file, "UpdateFirmware()"};
  }

  // Starts at 1000 ms. Each +1500 ms step moves the emulated update from 50% to done, as the
  // polling test shows.
  int64_t now = 1000;
  TempDir dir;
  std::string file;
  TfmFirmwareUpdate* page = nullptr;
};

TEST_F(FirmwarePageTest, ControlsAndDefaults) {
  auto* method = Find<QComboBox>(page, "cbUpdateMethod");
  ASSERT_EQ(method->count(), 2);
  EXPECT_EQ(method->currentIndex(), 0);
  EXPECT_EQ(method->itemText(0), "DFU (подключение по USB)");
  EXPECT_EQ(method->itemText(1), "XMODEM (подключение по RS-232)");
  EXPECT_TRUE(Edit(page, "edtFWUpdateStatus")->isReadOnly());
  EXPECT_EQ(Find<QPushButton>(page, "btnUpdateFirmware")->toolTip(), "UpdateFirmware");
  // Polls every 300 ms, but only after a start. A fresh page has the timer off.
  EXPECT_EQ(timer()->interval(), 300);
  EXPECT_FALSE(timer()->isActive());
}

TEST_F(FirmwarePageTest, UsbReadyFnClosedShiftStartsWithoutQuestionsAndPollsToTheEnd) {
  Click(page, "btnUpdateFirmware");
  // Two status reads bracket the FN version read. Port 2 reads no table.
  Strings expected = {"GetECRStatus()", "FNGetVersion()", "GetECRStatus()"};
  for (auto& a : StartActions()) expected.push_back(a);
  EXPECT_EQ(Actions(), expected);
  EXPECT_TRUE(TestDialogs.messages.empty());
  ASSERT_TRUE(timer()->isActive());

  // 1500 ms after the start the status line reads code 1 with 50%, and the timer keeps running.
  now += 1500;
  page->TimerTimer();
  EXPECT_EQ(Edit(page, "edtFWUpdateStatus")->text(), "1, Идет обновление прошивки: 50%");
  EXPECT_TRUE(timer()->isActive());
  now += 1500;
  page->TimerTimer();
  // State 2 is final, so this poll also stops the timer.
  EXPECT_EQ(Edit(page, "edtFWUpdateStatus")->text(), "2, Прошивка обновлена");
  EXPECT_FALSE(timer()->isActive());
}

// Each warning is asked only for its own condition, with its own text, caption and buttons.
TEST_F(FirmwarePageTest, EachWarningForItsOwnCondition) {
  struct Case {
    const char* name;
    int port;
    int sdCard;       // table 14 row 1 field 1
    int readTable;    // ReadTable's code
    const char* fn;
    int mode;
    QStringList warnings;
  };
  // Ports used here: 0 is RS-232, 3 reads the card field, and 2 and 128 raise no port warning.
  // "all" combines port 0, an old FN and mode 8.
  const std::vector<Case> cases = {
      {"rs232", 0, 0, 0, "fn_v_1_2", 4, {kRs232Warning}},
      {"wifi sd", 3, 1, 0, "fn_v_1_2", 4, {kWifiWarning}},
      {"wifi table error", 3, 0, 5, "fn_v_1_2", 4, {kWifiWarning}},
      {"wifi no sd", 3, 0, 0, "fn_v_1_2", 4, {kWifiNoCardWarning}},
      {"tcp", 128, 0, 0, "fn 1.2 debug", 4, {}},
      {"upper-case fn", 2, 0, 0, "FN_V_1_2", 4, {kFnWarning}},
      {"open shift", 2, 0, 0, "fn_v_1_2", 2, {kShiftWarning}},
      {"all", 0, 0, 0, "fn 1.1", 8, {kRs232Warning, kFnWarning, kShiftWarning}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // reset also drops the clock hook, so it is set again for each case.
    World::instance().reset();
    World::instance().nowMs = [this] { return now; };
    setStatus(c.mode, c.port);
    deviceTables(World::instance().device()).find(14)->at(1, 1) = int64_t{c.sdCard};
    // A positive ReadTable code (5) gives the same warning as a card that is present, as "wifi
    // table error" expects.
    if (c.readTable) World::instance().script("ReadTable", {c.readTable});
    World::instance().device().state<FnVersion>().softVersion = c.fn;
    TestDialogs.messages.clear();
    // One Ok per expected warning, so every case reaches UpdateFirmware.
    TestDialogs.answers.assign(c.warnings.size(), QMessageBox::Ok);

    Click(page, "btnUpdateFirmware");
    EXPECT_EQ(TestDialogs.texts(), c.warnings);
    for (const auto& m : TestDialogs.messages) {
      EXPECT_EQ(m.caption, "Внимание!");
      EXPECT_EQ(m.icon, QMessageBox::Warning);
    }
    const Strings calls = Calls();
    // Only port 3 reads the table, once per click.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ReadTable"), c.port == 3 ? 1 : 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "UpdateFirmware");
  }
}

TEST_F(FirmwarePageTest, TableIsReadAsTable14Row1Field1) {
  setStatus(4, 3);
  TestDialogs.answers = {QMessageBox::Ok};
  Click(page, "btnUpdateFirmware");
  const Strings a = Actions();
  // Table number, row and field are all set before ReadTable, and the first status read comes
  // before them.
  ASSERT_GE(a.size(), 5u);
  EXPECT_EQ(Strings(a.begin(), a.begin() + 5),
            (Strings{"GetECRStatus()", "TableNumber=14", "RowNumber=1", "FieldNumber=1", "ReadTable()"}));
}

TEST_F(FirmwarePageTest, CancelAtAWarningEndsWithoutUpdate) {
  setStatus(2, 0);  // RS-232 and an open shift
  // Ok to the port warning and Cancel to the shift warning. The shift question follows the second
  // status read, and Cancel ends the run there with no UpdateFirmware.
  TestDialogs.answers = {QMessageBox::Ok, QMessageBox::Cancel};
  Click(page, "btnUpdateFirmware");
  EXPECT_EQ(TestDialogs.texts(), (QStringList{kRs232Warning, kShiftWarning}));
  EXPECT_EQ(Calls(), (Strings{"GetECRStatus", "FNGetVersion", "GetECRStatus"}));
  EXPECT_FALSE(timer()->isActive());
  // The default button is Cancel.
  TestDialogs.messages.clear();
  ClearJournal();
  // With the answers used up, the first warning gets its default answer and the run ends after the
  // single status read.
  Click(page, "btnUpdateFirmware");
  EXPECT_EQ(TestDialogs.texts(), (QStringList{kRs232Warning}));
  EXPECT_EQ(Calls(), (Strings{"GetECRStatus"}));
}

TEST_F(FirmwarePageTest, Rs232WarningEvenWithXmodem) {
  setStatus(4, 0);
  // Index 1 is XMODEM. The RS-232 question is still asked, and method 1 reaches the driver.
  Find<QComboBox>(page, "cbUpdateMethod")->setCurrentIndex(1);
  TestDialogs.answers = {QMessageBox::Ok};
  Click(page, "btnUpdateFirmware");
  EXPECT_EQ(TestDialogs.texts(), (QStringList{kRs232Warning}));
  const Strings a = Actions();
  EXPECT_EQ(Strings(a.end() - 3, a.end()), StartActions(1));
}

TEST_F(FirmwarePageTest, PositiveStatusCodeSkipsBothStatusChecks) {
  setStatus(2, 0);  // would warn twice
  // Both status reads return 5. A positive code skips the port and shift checks but does not stop
  // the run, so UpdateFirmware follows with no question.
  World::instance().script("GetECRStatus", {5, 5});
  Click(page, "btnUpdateFirmware");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(Calls(), (Strings{"GetECRStatus", "FNGetVersion", "GetECRStatus", "UpdateFirmware"}));
}

TEST_F(FirmwarePageTest, PositiveFnCodeSkipsTheFnCheck) {
  World::instance().device().state<FnVersion>().softVersion = "fn 1.1";
  // A positive FN code skips the FN check even for "fn 1.1", and the run goes on.
  World::instance().script("FNGetVersion", {3});
  Click(page, "btnUpdateFirmware");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(Calls().back(), "UpdateFirmware");
}

TEST_F(FirmwarePageTest, NegativeCodesEndSilently) {
  struct Case {
    const char* method;
    std::vector<int> codes;
    Strings calls;
  };
  // Unlike positive codes, a negative code ends the run at that call, with no message and no
  // timer.
  const std::vector<Case> cases = {
      {"GetECRStatus", {-1}, {"GetECRStatus"}},
      {"FNGetVersion", {-2}, {"GetECRStatus", "FNGetVersion"}},
      {"GetECRStatus", {0, -1}, {"GetECRStatus", "FNGetVersion", "GetECRStatus"}},
  };
  for (const Case& c : cases) {
    World::instance().reset();
    setStatus(4, 2);
    World::instance().script(c.method, c.codes);
    Click(page, "btnUpdateFirmware");
    EXPECT_EQ(Calls(), c.calls) << c.method;
    EXPECT_TRUE(TestDialogs.messages.empty());
    EXPECT_FALSE(timer()->isActive());
  }
  // Negative table read on WiFi.
  World::instance().reset();
  setStatus(4, 3);
  // A negative ReadTable code ends the run before FNGetVersion is called.
  World::instance().script("ReadTable", {-3});
  Click(page, "btnUpdateFirmware");
  EXPECT_EQ(Calls(), (Strings{"GetECRStatus", "ReadTable"}));
  EXPECT_TRUE(TestDialogs.messages.empty());
}

TEST_F(FirmwarePageTest, FailedStartIsPolledOnceAndStops) {
  // On the main window the result panel shows the driver's code. A start that fails with -34 still
  // turns the timer on, and one poll reads state 4 and stops it.
  auto* onMain = MakePageOnMain<TfmFirmwareUpdate>();
  onMain->findChild<QLineEdit*>("edtFileName")->setText("/nonexistent/upd_app.bin");
  Click(onMain, "btnUpdateFirmware");
  EXPECT_EQ(PanelText("edtResult"), "(-34) Ошибка открытия файла");
  EXPECT_TRUE(onMain->findChild<QTimer*>("Timer")->isActive());
  onMain->TimerTimer();
  EXPECT_EQ(onMain->findChild<QLineEdit*>("edtFWUpdateStatus")->text(),
            "4, Ошибка обновления прошивки: файл не найден или пуст");
  EXPECT_FALSE(onMain->findChild<QTimer*>("Timer")->isActive());
}

TEST_F(FirmwarePageTest, CancelButtonCancelsTheRunningUpdate) {
  Click(page, "btnUpdateFirmware");
  ClearJournal();
  Click(page, "btnCancelFirmwareUpdate");
  EXPECT_EQ(Actions(), (Strings{"CancelFirmwareUpdate()"}));
  // After CancelFirmwareUpdate, the next poll reads state 3 and stops the timer.
  page->TimerTimer();
  EXPECT_EQ(Edit(page, "edtFWUpdateStatus")->text(), "3, Обновление прошивки прервано");
  EXPECT_FALSE(timer()->isActive());
}

TEST_F(FirmwarePageTest, ALongChosenPathGoesToTheDriverWhole) {
  // Two 60-character folder names push the path past 130 characters. FileName must carry it whole.
  const std::string folder = dir.path(std::string(60, 'd') + "/" + std::string(60, 'e'));
  std::filesystem::create_directories(folder);
  file = folder + "/upd_app.bin";
  writeAll(file, "firmware image");
  ASSERT_GT(file.size(), 130u);
  TestDialogs.openFiles = {QString::fromStdString(file)};
  Click(page, "btnOpenFile");
  ClearJournal();
  Click(page, "btnUpdateFirmware");
  const Strings actions = Actions();
  EXPECT_NE(std::ranges::find(actions, "FileName=" + file), actions.end());
}

TEST_F(FirmwarePageTest, OpenFileDialog) {
  // The dialog returns a name without an extension, and the page adds ".bin". The second click
  // finds no queued file, so it counts as cancelled and the field is kept.
  TestDialogs.openFiles = {"/data/fw/new_app"};
  Click(page, "btnOpenFile");
  EXPECT_EQ(Edit(page, "edtFileName")->text(), "/data/fw/new_app.bin");
  Click(page, "btnOpenFile");  // cancelled
  EXPECT_EQ(Edit(page, "edtFileName")->text(), "/data/fw/new_app.bin");
  EXPECT_TRUE(Actions().empty());
}

// The markers "fn 1.2" and "fn_v_1_2" are matched as substrings and case-sensitively, so "FN 1.2"
// and the empty string fail.
TEST(IsFNCompatibleToFFD12, MarkersInExactCase) {
  EXPECT_TRUE(IsFNCompatibleToFFD12("fn 1.2"));
  EXPECT_TRUE(IsFNCompatibleToFFD12("xx fn_v_1_2_5"));
  EXPECT_FALSE(IsFNCompatibleToFFD12("FN 1.2"));
  EXPECT_FALSE(IsFNCompatibleToFFD12("fn_v_1_1"));
  EXPECT_FALSE(IsFNCompatibleToFFD12(""));
}

}  // namespace
