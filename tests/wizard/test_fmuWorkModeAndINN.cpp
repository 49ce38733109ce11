// The work mode and INN pages on the main window against the emulated register.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "WizardFixture.h"
#include "behaviours/ExtendedService.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Wizard.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"
#include "fmuINN.h"
#include "fmuUserParams.h"
#include "fmuReasonCodes.h"
#include "fmuSelectWorkType.h"
#include "fmuWorkMode.h"
#include "untChecks.h"
#include "untDriverObject.h"

namespace {

using zentor::World;


class WorkModeTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Start();
    ClearRegParams(Controller().RegParams);
  }
  QCheckBox* Box(const char* name) { return OnPage<QCheckBox>(name); }
  QString Errors() { return TestDialogs.texts().join(" | "); }
};

TEST_F(WorkModeTest, EnableStatesFollowTheFFDAndTheJob) {
  auto& P = Controller().RegParams;
  P.FirstTime = true;
  for (int ffd : {2, 4}) {
    P.FFD = ffd;
    GoTo<TfmINN>();
    ClearJournal();
    GoTo<TfmWorkMode>();
    EXPECT_EQ(Title(), "Тип налогообложения и режим работы ККТ");
    // A first registration reads only the agent sign (not yet set) from the register, and
    // only with FFD 1.05, the one version that registers it.
    const Strings read = {"ModelParamNumber=72", "ReadModelParamValue()", "TableNumber=11", "RowNumber=1",
                          "FieldNumber=16",      "ReadTable()",           "Disconnect()"};
    EXPECT_EQ(Actions(), ffd == 2 ? read : Strings());
    EXPECT_EQ(Box("chkWorkModeEx4")->isEnabled(), ffd == 4);
    EXPECT_EQ(Box("chkWorkMode7")->isEnabled(), ffd == 4);
    EXPECT_EQ(Box("chkAgent0")->isEnabled(), ffd == 2);
    EXPECT_FALSE(OnPage<QLineEdit>("edtReasonCodes")->isEnabled());
    EXPECT_FALSE(OnPage<QComboBox>("cbReasonCode")->isVisible());
  }
  // Checking the automatic mode enables its number and clears the zone.
  auto* zone = OnPage<QComboBox>("cbTimeZone");
  zone->setCurrentIndex(3);
  EXPECT_TRUE(zone->toolTip().startsWith("4-я часовая зона (МСК+2, московское время плюс 2 часа, UTC+5):\n"));
  EXPECT_FALSE(OnPage<QLineEdit>("edtAutomatNumber")->isEnabled());
  Box("chkWorkMode2")->click();
  EXPECT_TRUE(OnPage<QLineEdit>("edtAutomatNumber")->isEnabled());
  EXPECT_EQ(zone->currentIndex(), -1);
  EXPECT_EQ(zone->toolTip(), "Выберите часовой пояс, если необходимо");
  EXPECT_EQ(TimeZoneDescription(1), "1-я часовая зона (МСК-1, московское время минус 1 час, UTC+2):\nКалининградская область");
  EXPECT_TRUE(TimeZoneDescription(2).startsWith("2-я часовая зона (МСК, московское время, UTC+3):\n"));
  EXPECT_EQ(TimeZoneDescription(11),
            "11-я часовая зона (МСК+9, московское время плюс 9 часов, UTC+12): Камчатский край и Чукотский автономный "
            "округ");

  // A re-registration without a new FN shows the register's registration.
  auto& fn = World::instance().device().state<zentor::FiscalStorage>();
  zentor::FnRegistration r;
  r.taxType = 0b100001;
  r.workMode = 0b10;
  fn.registrations.push_back(r);
  Table(zentor::kFSTable).at(1, 21) = int64_t{0b10000001};
  Table(zentor::kAutomatTable).at(1, 1) = std::string("A-17");
  P = {};
  Controller().ClearRegParams();  // a new job
  P.FFD = 2;
  P.OFDEnabled = true;
  GoTo<TfmINN>();
  GoTo<TfmWorkMode>();
  EXPECT_TRUE(TestDialogs.texts().isEmpty()) << Errors().toStdString();
  EXPECT_TRUE(OnPage<QComboBox>("cbReasonCode")->isVisible());
  EXPECT_TRUE(OnPage<QLineEdit>("edtReasonCodes")->isEnabled());
  EXPECT_TRUE(Box("chkTax0")->isChecked());
  EXPECT_TRUE(Box("chkTax5")->isChecked());
  EXPECT_FALSE(Box("chkTax1")->isChecked());
  EXPECT_TRUE(Box("chkWorkMode1")->isChecked());
  EXPECT_TRUE(Box("chkWorkModeEx0")->isChecked());
  EXPECT_FALSE(Box("chkWorkModeEx7")->isChecked());  // bits 4 to 7 only for FFD 1.2
  EXPECT_EQ(OnPage<QLineEdit>("edtAutomatNumber")->text(), "A-17");
}

TEST_F(WorkModeTest, NextChecksAndStores) {
  // A new FN has gone in: it holds no registration to show.
  zentor::replaceFN(World::instance().device(), "9999078900002222");
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = true;
  P.FFD = 4;
  GoTo<TfmWorkMode>();
  // The register's table offers its tax system (ОСН); cleared, no system is chosen.
  ASSERT_TRUE(Box("chkTax0")->isChecked());
  Box("chkTax0")->setChecked(false);
  ClickNext();
  EXPECT_EQ(Errors(), "Внимание!\nВыберите систему налогообложения");
  Box("chkTax1")->setChecked(true);
  Box("chkTax4")->setChecked(true);
  TestDialogs.messages.clear();
  ClickNext();
  EXPECT_EQ(Errors(), "Внимание!\nНе выбрана ни один из расширенных кодов\nпричин изменения сведений о ККТ.\nЕсли "
                      "причины нет в списке, укажите \"32. Иные причины\"");
  for (const char* bad : {"4294967296", "99999999999999999999", ""}) {
    OnPage<QLineEdit>("edtReasonCodes")->setText(bad);
    TestDialogs.messages.clear();
    ClickNext();
    EXPECT_EQ(Errors(), QString("Некорректные расширенные коды причин изменения сведений о ККТ: ") + bad);
  }
  // The reasons dialog edits the mask; bit 31 is kept whole.
  TestDialogs.onExec = [](QDialog* d) {
    static_cast<TfmReasonCodes*>(d)->SetCode(0x80000004u);
    return int(QDialog::Accepted);
  };
  OnPage<QLineEdit>("edtReasonCodes")->setText("1");
  OnPage<QPushButton>("btnSelectReasonCodes")->click();
  EXPECT_EQ(OnPage<QLineEdit>("edtReasonCodes")->text(), "2147483652");

  // A machine mode on an FN without OSU support is asked about; Cancel stays silently.
  World::instance().device().state<zentor::ExtendedService>().osuSupport = 255;
  Box("chkWorkModeEx7")->setChecked(true);
  TestDialogs.messages.clear();
  ClearJournal();
  ClickNext();
  EXPECT_EQ(Actions(), (Strings{"FNGetOSUSupportStatus()", "Disconnect()"}));
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith("ФН не поддерживает ОСУ.\n"));
  EXPECT_EQ(ShownClass(), "TfmWorkMode");

  // OK goes on and writes the chosen zone; the empty twelfth entry writes nothing.
  for (int zone : {2, 11}) {
    OnPage<QComboBox>("cbTimeZone")->setCurrentIndex(zone);
    TestDialogs.answers.push_back(QMessageBox::Ok);
    ClearJournal();
    ClickNext();
    Strings expected = {"FNGetOSUSupportStatus()", "Disconnect()"};
    if (zone == 2)
      expected.insert(expected.end(), {"TableNumber=17", "RowNumber=1", "FieldNumber=66", "GetFieldStruct()",
                                       "ValueOfFieldInteger=3", "WriteTable()", "Disconnect()"});
    // Then the preview page reads the serial numbers.
    expected.insert(expected.end(), {"ReadSerialNumber()", "FNGetSerial()", "Disconnect()"});
    EXPECT_EQ(Actions(), expected) << zone;
    EXPECT_EQ(ShownClass(), "TfmFiscalizationBefore");
    GoTo<TfmWorkMode>();
  }
  EXPECT_EQ(Table(17).intAt(1, 66), 3);
  EXPECT_EQ(P.TaxSystem, 0b10010);
  EXPECT_EQ(P.WorkModeEx, 0b10000000);
  EXPECT_EQ(P.ReasonCodesEx, 0x80000004u);
  EXPECT_EQ(P.ReasonCode, 2);
}

// Automatic mode takes an automat number the register can hold: an empty one, one too long or
// one with a control character stays on the page, naming the field, before the page writes
// the time zone.
TEST_F(WorkModeTest, AutomatNumberTheRegisterCannotTakeWritesNothing) {
  auto& P = Controller().RegParams;
  P.FirstTime = true;
  P.FFD = 2;
  Table(zentor::kAutomatTable).fields[0].size = 8;
  GoTo<TfmWorkMode>();
  Box("chkTax0")->setChecked(true);
  Box("chkWorkMode2")->click();
  const struct {
    const char* number;
    const char* error;
  } cases[] = {
      {"", "Введите значение \"Номер автомата\"!"},
      {"  ", "Введите значение \"Номер автомата\"!"},
      {"AUTOMAT-1", "Некорректное значение поля \"Номер автомата\": \"AUTOMAT-1\"\nНе более 8 символов"},
      {"AUTO\t1",
       "Некорректное значение поля \"Номер автомата\": \"AUTO␉1\"\nБез перевода строки, табуляции и других "
       "управляющих символов"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    OnPage<QComboBox>("cbTimeZone")->setCurrentIndex(2);
    OnPage<QLineEdit>("edtAutomatNumber")->setText(c.number);
    TestDialogs.messages.clear();
    ClearJournal();
    ClickNext();
    EXPECT_EQ(Errors().toStdString(), c.error);
    ASSERT_EQ(ShownClass(), "TfmWorkMode");
    EXPECT_TRUE(TableWrites().empty());
    EXPECT_EQ(P.AutomatNumber, "");
    EXPECT_EQ(P.WorkMode, RegNotSet);
  }
  OnPage<QLineEdit>("edtAutomatNumber")->setText("AUTOMAT1");
  OnPage<QComboBox>("cbTimeZone")->setCurrentIndex(2);
  TestDialogs.messages.clear();
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmFiscalizationBefore") << Errors().toStdString();
  EXPECT_EQ(P.AutomatNumber, "AUTOMAT1");
}

// What the user left on the boxes is theirs for the rest of the job: back on the page it is
// there again. A box the chosen FFD disables is cleared; offered again, it has the user's
// value once more.
TEST_F(WorkModeTest, BackAndForwardKeepsTheBoxesTheUserLeft) {
  auto& fn = World::instance().device().state<zentor::FiscalStorage>();
  zentor::FnRegistration r;
  r.taxType = 0b1;    // ОСН
  r.workMode = 0b10;  // autonomous
  fn.registrations.push_back(r);
  Table(zentor::kFSTable).at(1, 21) = int64_t{0b00100010};  // gambling and pawn
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = false;
  P.FFD = 4;
  GoTo<TfmINN>();
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmWorkMode") << Errors().toStdString();
  ASSERT_TRUE(Box("chkTax0")->isChecked());
  ASSERT_TRUE(Box("chkWorkModeEx5")->isChecked());
  Box("chkTax0")->setChecked(false);
  Box("chkTax1")->setChecked(true);
  Box("chkWorkMode3")->setChecked(true);
  Box("chkWorkModeEx5")->setChecked(false);
  Box("chkWorkModeEx6")->setChecked(true);
  const struct {
    const char* box;
    bool checked;
  } left[] = {{"chkTax0", false},       {"chkTax1", true},         {"chkWorkMode1", true}, {"chkWorkMode3", true},
              {"chkWorkModeEx1", true}, {"chkWorkModeEx5", false}, {"chkWorkModeEx6", true}};
  auto backAndForward = [&](int ffd) {
    PrevButton()->click();
    P.FFD = ffd;  // as the FFD page further back would
    ClickNext();
    EXPECT_EQ(ShownClass(), "TfmWorkMode") << Errors().toStdString();
    return ShownClass() == "TfmWorkMode";
  };
  ASSERT_TRUE(backAndForward(4));
  for (const auto& b : left) EXPECT_EQ(Box(b.box)->isChecked(), b.checked) << b.box;
  // FFD 1.05: the FFD 1.2 boxes are disabled and cleared.
  ASSERT_TRUE(backAndForward(2));
  EXPECT_FALSE(Box("chkWorkModeEx6")->isEnabled());
  EXPECT_FALSE(Box("chkWorkModeEx6")->isChecked());
  EXPECT_TRUE(Box("chkAgent0")->isEnabled());
  // FFD 1.2 again: the user's choice, not the register's.
  ASSERT_TRUE(backAndForward(4));
  for (const auto& b : left) EXPECT_EQ(Box(b.box)->isChecked(), b.checked) << b.box;
  OnPage<QLineEdit>("edtReasonCodes")->setText("4");
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationBefore") << Errors().toStdString();
  EXPECT_EQ(P.TaxSystem, 0b10);
  EXPECT_EQ(P.WorkMode, 0b1010);
  EXPECT_EQ(P.WorkModeEx, 0b01000010);
}

// Job 1 with FFD 1.05 to the preview, back to the FFD page for FFD 1.2 and forward again
// without touching a box: the register's FFD 1.2 modes, offered only now, are shown and
// registered as the register holds them; the client type chosen on the way stays chosen.
TEST_F(WorkModeTest, ChangingTheFFDOnTheWayBackKeepsTheRegistersModes) {
  // A register in use: its OFD, its sender and its extended modes, gambling and pawn.
  auto& fs = Table(zentor::kFSTable);
  fs.at(1, 10) = std::string("ООО ОФД-Пример");
  fs.at(1, 11) = std::string("example.org");
  fs.at(1, 12) = std::string("0012345673");
  fs.at(1, 15) = std::string("kkt@example.org");
  fs.at(1, 21) = int64_t{34};
  Table(zentor::kOFDTable).at(1, 5) = std::string("km.example.org");
  Table(zentor::kOFDTable).at(1, 6) = int64_t{7790};
  auto step = [&](QPushButton* button, const char* expected) {
    button->click();
    EXPECT_EQ(ShownClass().toStdString(), expected) << Errors().toStdString();
    return ShownClass() == expected;
  };
  GoTo<TfmSelectWorkType>();
  OnPage<QListWidget>("listBox")->setCurrentRow(1);
  ASSERT_TRUE(step(NextButton(), "TFmCheckStatusBeforeReRegistration"));
  ASSERT_TRUE(step(NextButton(), "TfmSelectClientType"));
  OnPage<QListWidget>("listBox")->setCurrentRow(1);  // an individual entrepreneur
  ASSERT_TRUE(step(NextButton(), "TfmFFD"));
  auto* ffd = OnPage<QComboBox>("cbbFFD");
  ffd->setCurrentIndex(ffd->findData(2));
  for (const char* page : {"TfmOFDParams", "TfmUserParams", "TfmINN", "TfmWorkMode"})
    ASSERT_TRUE(step(NextButton(), page));
  EXPECT_TRUE(Box("chkWorkModeEx1")->isChecked());
  EXPECT_FALSE(Box("chkWorkModeEx5")->isEnabled());
  EXPECT_FALSE(Box("chkWorkModeEx5")->isChecked());
  ASSERT_TRUE(step(NextButton(), "TfmFiscalizationBefore"));
  for (const char* page : {"TfmWorkMode", "TfmINN", "TfmUserParams", "TfmOFDParams", "TfmFFD"})
    ASSERT_TRUE(step(PrevButton(), page));
  ffd->setCurrentIndex(ffd->findData(4));
  ASSERT_TRUE(step(PrevButton(), "TfmSelectClientType"));
  EXPECT_EQ(OnPage<QListWidget>("listBox")->currentRow(), 1);
  for (const char* page : {"TfmFFD", "TfmOFDParams", "TfmUserParams", "TfmINN", "TfmWorkMode"})
    ASSERT_TRUE(step(NextButton(), page));
  EXPECT_FALSE(Controller().Yur);
  EXPECT_TRUE(Box("chkWorkModeEx1")->isChecked());
  EXPECT_TRUE(Box("chkWorkModeEx5")->isEnabled());
  EXPECT_TRUE(Box("chkWorkModeEx5")->isChecked());
  OnPage<QLineEdit>("edtReasonCodes")->setText("4");
  ASSERT_TRUE(step(NextButton(), "TfmFiscalizationBefore"));
  ClearJournal();
  ASSERT_TRUE(step(NextButton(), "TfmFiscalizationInfo"));
  EXPECT_TRUE(Has(TableWrites(), std::to_string(zentor::kFSTable) + ".21=34"));
  EXPECT_EQ(Table(zentor::kFSTable).intAt(1, 21), 34);
}

// A new FN holds no registration to read the modes and tax systems from; the register's table
// keeps what it was registered with. Shown as the other boxes are, and registered again as the
// register holds them when the user leaves them.
TEST_F(WorkModeTest, NewFNShowsAndKeepsTheRegistersModesAndTaxSystems) {
  auto& fs = Table(zentor::kFSTable);
  fs.at(1, 5) = int64_t{6};   // УСН доход, УСН доход минус расход
  fs.at(1, 6) = int64_t{12};  // automatic mode, services
  Table(zentor::kAutomatTable).at(1, 1) = std::string("AUTO-3");
  zentor::replaceFN(World::instance().device(), "9999078900002222");
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = true;
  P.OFDEnabled = true;
  P.FFD = 2;
  GoTo<TfmINN>();
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmWorkMode") << Errors().toStdString();
  QStringList checked;
  for (auto* box : Shown()->findChildren<QCheckBox*>())
    if (box->isChecked()) checked << box->objectName();
  checked.sort();
  EXPECT_EQ(checked.join(" ").toStdString(), "chkTax1 chkTax2 chkWorkMode2 chkWorkMode3");
  EXPECT_EQ(OnPage<QLineEdit>("edtAutomatNumber")->text().toStdString(), "AUTO-3");
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationBefore") << Errors().toStdString();
  ClearJournal();
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationInfo") << Errors().toStdString();
  EXPECT_TRUE(InOrder(Actions(), {"TaxType=6", "WorkMode=12", "FNBuildRegistrationReport()"}));
  const auto& reg = World::instance().device().state<zentor::FiscalStorage>().registrations.back();
  EXPECT_EQ(reg.taxType, 6);
  EXPECT_EQ(reg.workMode, 12);
  EXPECT_EQ(fs.intAt(1, 5), 6);
  EXPECT_EQ(fs.intAt(1, 6), 12);
  EXPECT_EQ(Table(zentor::kAutomatTable).strAt(1, 1), "AUTO-3");
}

// A cash core keeps its automat number in a field of its own, the one the registration
// writes: the page shows that one, not table 24's.
TEST_F(WorkModeTest, CashCoreShowsTheAutomatNumberItWrites) {
  zentor::modelParams(World::instance().device()).params[28].value = zentor::TVariant(true);
  while (Table(13).fields.size() < 22) Table(13).addIntField("Резерв", 4, 0, zentor::kU32);
  // Its table 16 holds the number, not the network settings.
  Table(16) = zentor::Table{"Параметры автомата", 1, {}, {}};
  Table(16).addStrField("Номер автомата", 20, "CASH-16");
  Table(zentor::kAutomatTable).at(1, 1) = std::string("TABLE-24");
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.OFDEnabled = true;
  P.FFD = 2;
  GoTo<TfmWorkMode>();
  EXPECT_EQ(OnPage<QLineEdit>("edtAutomatNumber")->text().toStdString(), "CASH-16") << Errors().toStdString();
}

class INNPageTest : public WorkModeTest {};

TEST_F(INNPageTest, ReRegistrationShowsTheRegistersValuesGreyed) {
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = false;
  ClearJournal();
  GoTo<TfmINN>();
  EXPECT_EQ(Actions(), (Strings{"ModelParamNumber=72", "ReadModelParamValue()", "TableNumber=11", "RowNumber=1",
                                "FieldNumber=2", "ReadTable()", "ModelParamNumber=72", "ReadModelParamValue()",
                                "TableNumber=11", "RowNumber=1", "FieldNumber=3", "ReadTable()", "Disconnect()"}));
  EXPECT_EQ(OnPage<QLineEdit>("edtINN")->text(), zentor::kFactoryInn);
  EXPECT_EQ(OnPage<QLineEdit>("edtRNM")->text(), zentor::kFactoryRnm);
  EXPECT_FALSE(OnPage<QLineEdit>("edtINN")->isEnabled());
  EXPECT_TRUE(OnPage<QLabel>("lblInfo")->isVisible());
  OnPage<QLineEdit>("edtINN")->setText("7701234567");
  ClickNext();  // still checked though greyed: a wrong check digit
  EXPECT_EQ(Errors(), "Введен некорректный ИНН!");

  P.NewFN = true;
  Controller().Yur = true;
  GoTo<TfmWorkMode>();
  GoTo<TfmINN>();
  EXPECT_TRUE(OnPage<QLineEdit>("edtINN")->isEnabled());
  EXPECT_FALSE(OnPage<QLabel>("lblInfo")->isVisible());
  EXPECT_EQ(OnPage<QLineEdit>("edtINN")->maxLength(), 10);
}

// A register registered to an individual entrepreneur keeps its 12-digit INN through a
// re-registration without a new FN, though "Юридическое лицо" (10 digits) is left selected.
TEST_F(INNPageTest, ReRegistrationKeepsTheRegistersTwelveDigitINN) {
  Table(zentor::kFSTable).at(1, 2) = std::string("770555111216");
  Table(zentor::kFSTable).at(1, 3) = std::string("0000000002006484");
  Controller().Yur = true;
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = false;
  P.FFD = 2;
  GoTo<TfmINN>();
  EXPECT_EQ(OnPage<QLineEdit>("edtINN")->text().toStdString(), "770555111216");
  ClickNext();  // the number belongs to the register's INN: no question
  ASSERT_EQ(ShownClass(), "TfmWorkMode") << Errors().toStdString();
  EXPECT_EQ(P.INN, "770555111216");
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationBefore") << Errors().toStdString();
  ClearJournal();
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationInfo") << Errors().toStdString();
  EXPECT_TRUE(Has(Actions(), "INN=770555111216"));
  EXPECT_EQ(World::instance().device().state<zentor::FiscalStorage>().registrations.back().inn, "770555111216");
}

// A new INN typed for an FN replacement is the user's for the rest of the job: Back and
// forward find it on the page, not the register's.
TEST_F(INNPageTest, NewINNForAnFNReplacementSurvivesBackAndForward) {
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = true;
  P.FFD = 2;
  P.SenderEmail = "kkt@example.org";
  const QString inn = "500100732259";
  const QString rnm = QString::fromStdString(MakeRNM("7", inn.toStdString(), zentor::kFactorySerial));
  GoTo<TfmUserParams>();
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmINN") << Errors().toStdString();
  EXPECT_EQ(OnPage<QLineEdit>("edtINN")->text(), zentor::kFactoryInn);
  OnPage<QLineEdit>("edtINN")->setText(inn);
  OnPage<QLineEdit>("edtRNM")->setText(rnm);
  PrevButton()->click();
  ASSERT_EQ(ShownClass(), "TfmUserParams");
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmINN") << Errors().toStdString();
  EXPECT_EQ(OnPage<QLineEdit>("edtINN")->text(), inn);
  EXPECT_EQ(OnPage<QLineEdit>("edtRNM")->text(), rnm);
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmWorkMode") << Errors().toStdString();
  PrevButton()->click();
  ASSERT_EQ(ShownClass(), "TfmINN");
  EXPECT_EQ(OnPage<QLineEdit>("edtINN")->text(), inn);
  EXPECT_EQ(OnPage<QLineEdit>("edtRNM")->text(), rnm);
  EXPECT_EQ(P.INN, inn.toStdString());
}

TEST_F(INNPageTest, NextChecksTheNumbers) {
  auto& P = Controller().RegParams;
  P.FirstTime = true;
  GoTo<TfmINN>();
  EXPECT_EQ(OnPage<QLineEdit>("edtINN")->maxLength(), 12);
  auto* inn = OnPage<QLineEdit>("edtINN");
  auto* rnm = OnPage<QLineEdit>("edtRNM");
  inn->setText("500100732258");
  ClickNext();
  inn->setText("500100732259");
  ClickNext();
  EXPECT_EQ(Errors(), "Введен некорректный ИНН! | Введите РНМ!");
  // A number that does not belong to this register is asked about.
  rnm->setText("0000000001000000");
  TestDialogs.messages.clear();
  ClearJournal();
  ClickNext();
  EXPECT_EQ(Actions(), (Strings{"ReadSerialNumber()", "Disconnect()"}));
  EXPECT_EQ(Errors(), "Введен некорректный РНМ для данной ККТ\nВсе равно продолжить?");
  EXPECT_EQ(ShownClass(), "TfmINN");
  TestDialogs.answers.push_back(QMessageBox::Ok);
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmWorkMode");
  EXPECT_EQ(P.RNM, "0000000001000000");
  // The right number passes without a question.
  GoTo<TfmINN>();
  OnPage<QLineEdit>("edtINN")->setText("500100732259");
  OnPage<QLineEdit>("edtRNM")->setText(QString::fromStdString(MakeRNM("7", "500100732259", "0012345678901234")));
  TestDialogs.messages.clear();
  ClickNext();
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(ShownClass(), "TfmWorkMode");
}

}  // namespace
