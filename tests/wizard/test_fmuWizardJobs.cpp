// Every job of the wizard from its first page to its last, driving the real main window
// with "Далее >" against the emulated register, outside and inside customer mode. The
// search page is a stand-in that "finds" the register at once; each road compares what
// the wizard shows or saves with what the register recorded.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

#include "Clock.h"
#include "WizardFixture.h"
#include "EmulatorTestTools.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"
#include "behaviours/Wizard.h"
#include "fmuCloseFN.h"
#include "fmuSearchDevice.h"
#include "fmuSelectWorkType.h"
#include "untChecks.h"
#include "untDriverObject.h"
#include "untQ7Files.h"

namespace {

using zentor::World;

// The search page, finding the register on its port at once.
class TStandInSearch : public TfmSearchDevice {
 public:
  void FormShow() override {
    TDisconnectGuard disconnect;
    auto& d = DriverObject();
    CheckDriverResult(d.GetDeviceMetrics());
    Controller().KKTName = d.UDescription();
    CheckDriverResult(d.ReadSerialNumber());
    Controller().KKTSN = d.SerialNumber();
  }
  void Next() override { Controller().NextPageClass = "TfmSelectWorkType"; }
  void Prev() override {}
  void Home() override {}
  void CloseEvent() override {}
};

const std::string kINN = "7701234560";
const std::string kSerial = "0012345678901234";

std::string ReadFile(const QString& name) {
  QFile f(name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll().toStdString();
}

class JobTest : public WizardTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    // A register fresh from the factory: no number, an FN never registered; the OFD has
    // every document.
    zentor::setFactoryNumber(Register(), "");
    zentor::replaceFN(Register(), "9999078900007777");
    // The world's clock, which the test moves on while the operator goes from job to job.
    World::instance().nowMs = [this] { return qx::steadyClockMs() + Later; };
    StartWizard();
  }

  // The program as the user starts it, its search page the stand-in.
  void StartWizard() {
    Start(GetParam());
    auto* real = Main->Pages().PageByClass<TfmSearchDevice>();
    ASSERT_NE(real, nullptr);
    auto* site = real->parentWidget();
    delete real;
    auto* standIn = new TStandInSearch;
    standIn->SetOwner(&Main->Pages());
    standIn->setParent(site);
    standIn->hide();
    site->layout()->addWidget(standIn);
  }

  void Next(const char* expectedAfter) {
    ClickNext();
    ASSERT_EQ(ShownClass().toStdString(), expectedAfter) << TestDialogs.texts().join(" | ").toStdString();
    ExpectWithinScreen();
  }
  // A missing control is reported by Find; the test goes on to its own failures, and the
  // dialog answers it left unused are reported too.
  void Type(const char* edit, const QString& text) {
    if (auto* e = OnPage<QLineEdit>(edit)) e->setText(text);
  }
  QString Memo() { return OnPage<QPlainTextEdit>("Memo")->toPlainText(); }
  int64_t Later = 0;

  // From the first page to the job page, then the job. Meanwhile the OFD has confirmed the
  // documents made so far.
  void ChooseJob(int job) {
    Later += zentor::kOfdConfirmMs;
    if (ShownClass() != "TfmSelectWorkType") {
      ASSERT_EQ(ShownClass(), "TfmConnectDevice");
      Next("TfmSelectPortType");
      Next("TfmSearchDevice");
      Next("TfmSelectWorkType");
    }
    EXPECT_EQ(OnPage<QLabel>("lblDevice")->text(),
              QString::fromStdString(Controller().KKTName + ", зав. номер " + Controller().KKTSN));
    OnPage<QListWidget>("listBox")->setCurrentRow(job);
  }

  // The registration data pages of the roads outside customer mode; OnWorkMode acts on the
  // work mode page before its "Далее >".
  void InputPages(bool firstTime, const std::function<void()>& OnWorkMode = {}) {
    Next("TfmFFD");
    Next("TfmOFDParams");  // the register's firmware runs FFD 1.2: no question
    if (firstTime) {
      Type("edtOFDName", "ООО ОФД-Пример");
      Type("edtOFDUrl", "example.org");
      Type("edtINNOFD", "0012345673");
      Type("edtServerKM", "km.example.org");
      Type("edtPortKM", "7790");
      Type("edtSenderEmail", "kkt@romashka.example");
    }
    Next("TfmUserParams");
    if (firstTime) {
      Type("edtUser", "ООО Ромашка");
      Type("edtOperator", "Иванов И.И.");
      Type("edtSenderEmail", "kkt@romashka.example");
    }
    Next("TfmINN");
    if (firstTime) {
      Type("edtINN", QString::fromStdString(kINN));
      Type("edtRNM", QString::fromStdString(MakeRNM("1", kINN, kSerial)));
    }
    Next("TfmWorkMode");
    OnPage<QCheckBox>("chkTax2")->setChecked(true);
    if (!firstTime) Type("edtReasonCodes", "2147483649");  // bits 0 and 31
    if (OnWorkMode) OnWorkMode();
    OnPage<QComboBox>("cbTimeZone")->setCurrentIndex(2);
    Next("TfmFiscalizationBefore");
  }

  // The registration and its result, compared with what the FN recorded.
  void RegisterAndCompare(const char* heading) {
    EXPECT_TRUE(Memo().contains("ЗН ККТ:                 : " + QString::fromStdString(kSerial)));
    Next("TfmFiscalizationInfo");
    const auto& fn = Register().state<zentor::FiscalStorage>();
    ASSERT_FALSE(fn.registrations.empty());
    const zentor::FnRegistration& r = fn.registrations.back();
    const auto& P = Controller().RegParams;
    EXPECT_EQ(OnPage<QLabel>("lbl1")->text(), heading);
    EXPECT_EQ(P.DocNumber, r.documentNumber);
    EXPECT_EQ(P.FiscalSign, std::to_string(static_cast<uint32_t>(r.fiscalSign)));
    EXPECT_EQ(P.RNM, r.rnm);
    EXPECT_EQ(P.INN, r.inn);
    EXPECT_EQ(P.TaxSystem, r.taxType);
    EXPECT_EQ(P.FNSerial, Register().state<zentor::FiscalStorage>().status.serialNumber);
    const QString memo = Memo();
    for (const std::string& value : {std::to_string(r.documentNumber), P.FiscalSign, r.rnm, r.inn, P.FNSerial})
      EXPECT_TRUE(memo.contains(QString::fromStdString(value))) << value;
    EXPECT_TRUE(memo.contains("[УСН доход минус расход]"));
  }

  void FirstRegistration() {
    ChooseJob(0);
    Next("TFmCheckStatusBeforeRegistration");
    Next("TfmEnterSerial");
    auto* serial = OnPage<QLineEdit>("edtSerial");
    EXPECT_TRUE(serial->isEnabled());
    serial->setText("1;2;" + QString::fromStdString(kSerial));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(serial, &enter);
    EXPECT_EQ(serial->text(), QString::fromStdString(kSerial));
    if (GetParam()) {
      Next("TfmKKTParamsQ7");
      EXPECT_EQ(TestDialogs.texts().last(), "Заводской номер успешно введен!\nПерезагрузите устройство");
      CustomerPages("q7-reg-params-1251.txt");
    } else {
      Next("TfmSelectClientType");
      EXPECT_EQ(TestDialogs.texts().last(), "Заводской номер успешно введен!\nПерезагрузите устройство");
      InputPages(true);
    }
    RegisterAndCompare("Произведена фискализация ККТ со следующими параметрами:");
    EXPECT_EQ(Register().state<zentor::EcrStatus>().serialNumber, kSerial);
    EXPECT_EQ(Table(zentor::kFSTable).strAt(1, 1), kSerial);
  }

  // The customer pages: the register's parameter file saved, the registration file read.
  void CustomerPages(const char* regFile) {
    Type("edtFactoryCode", "077");
    TestDialogs.saveFiles.push_back(Folder.path() + "/kkt");
    // From the second job on "kkt.txt" is there: the user lets it be replaced.
    if (QFile::exists(Folder.path() + "/kkt.txt")) TestDialogs.answers.push_back(QMessageBox::Yes);
    Next("TfmOpenRegParamsQ7");
    const TFileLines kkt = DecodeCustomerText(ReadFile(Folder.path() + "/kkt.txt"));
    EXPECT_EQ(GetFileValue(kkt, "зав. номер ККТ"), Register().state<zentor::EcrStatus>().serialNumber);
    EXPECT_EQ(GetFileValue(kkt, "зав. номер ФН"), Register().state<zentor::FiscalStorage>().status.serialNumber);
    EXPECT_EQ(GetFileValue(kkt, "Код завода"), "077");
    // The fixture is offered as a copy: nothing the wizard does can reach the source tree.
    const QString copy = Folder.path() + "/" + regFile;
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(QString(QX_TEST_FIXTURES) + "/" + regFile, copy));
    TestDialogs.openFiles.push_back(copy);
    Next("TfmRegParamsQ7");
    Type("edtCashierName", "Иванов И.И.");
    Type("edtCashierPosition", "Кассир");
    OnPage<QComboBox>("cbbFFD")->setCurrentIndex(2);
    Next("TfmFiscalizationBefore");
  }

  // A re-registration (job 1, or job 2 with a new FN) from the job page to its preview; in
  // customer mode the registration file is RegFile.
  void ReRegistration(int job, const char* RegFile, const std::function<void()>& OnWorkMode = {}) {
    ChooseJob(job);
    Next("TFmCheckStatusBeforeReRegistration");
    if (GetParam()) {
      Next("TfmKKTParamsQ7");
      CustomerPages(RegFile);
    } else {
      Next("TfmSelectClientType");
      InputPages(false, OnWorkMode);
    }
  }

  // The customer registration file of the result page, compared with the FN's record.
  void SaveCustomerRegistration(const QString& name = "reg", const char* reason = nullptr) {
    auto* save = OnPage<QPushButton>("btnSaveQ7");
    ASSERT_TRUE(save->isVisible());
    TestDialogs.saveFiles.push_back(Folder.path() + "/" + name);
    save->click();
    const TFileLines lines = DecodeCustomerText(ReadFile(Folder.path() + "/" + name + ".txt"));
    const auto& r = Register().state<zentor::FiscalStorage>().registrations.back();
    EXPECT_EQ(GetFileValue(lines, "рег. номер ККТ"), r.rnm);
    EXPECT_EQ(GetFileValue(lines, "ФП документа"), std::to_string(static_cast<uint32_t>(r.fiscalSign)));
    EXPECT_EQ(GetFileInt(lines, "порядковый номер ФД"), r.documentNumber);
    EXPECT_EQ(GetFileValue(lines, "кассир"), "Кассир Иванов И.И.");
    if (reason) {
      EXPECT_EQ(GetFileValue(lines, "Код причины перерегистрации"), reason);
    }
  }

  void Finish() {
    Next("TfmFinalMessage");
    Next("TfmConnectDevice");
  }
};

TEST_P(JobTest, FirstRegistrationThenReRegistrations) {
  FirstRegistration();
  if (GetParam()) SaveCustomerRegistration();
  EXPECT_EQ(Table(17).intAt(1, 66), GetParam() ? 2 : 3);  // the customer road keeps the zone
  Finish();

  // Re-registration with the same FN.
  ReRegistration(1, "q7-reg-params-utf16.txt");
  EXPECT_TRUE(Memo().contains("Причина перерегистр."));
  RegisterAndCompare("Произведена перерегистрация ККТ со следующими параметрами:");
  const auto& fn = Register().state<zentor::FiscalStorage>();
  EXPECT_EQ(fn.registrations.size(), 2u);
  EXPECT_EQ(fn.registrations.back().reasonCode, 2);
  if (!GetParam()) {
    EXPECT_EQ(fn.registrations.back().reasonCodeEx, static_cast<int>(0x80000001u));
  }
  // Back from the result page, "Далее >" asks before registering again; Cancel stays.
  PrevButton()->click();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationBefore");
  ClickNext();
  EXPECT_EQ(TestDialogs.texts().last(), "Регистрация уже выполнена.\nВыполнить регистрацию повторно?");
  EXPECT_EQ(ShownClass(), "TfmFiscalizationBefore");
  EXPECT_EQ(fn.registrations.size(), 2u);
  GoTo<TfmSelectWorkType>();

  // Re-registration with a new FN.
  zentor::replaceFN(Register(), "9999078900008888");
  ReRegistration(2, "q7-reg-params-1251.txt");
  RegisterAndCompare("Произведена перерегистрация ККТ со следующими параметрами:");
  EXPECT_EQ(Controller().RegParams.FNSerial, "9999078900008888");
  // A file of its own: the new FN's sign differs. Its reason is the FN's replacement.
  if (GetParam()) SaveCustomerRegistration("reg2", "1");
  Finish();
}

TEST_P(JobTest, SettlementReport) {
  // A register in use: its FN registered.
  Register().state<zentor::FiscalStorage>().status = zentor::FnStatus{};
  Register().state<zentor::FiscalStorage>() = zentor::FiscalStorage{Register()};
  ChooseJob(3);
  Next("TfmCalculationStateReport");
  const size_t paper = Register().paper.size();
  Next("TfmSelectWorkType");
  EXPECT_EQ(TestDialogs.texts().last(), "Отчет успешно распечатан");
  std::vector<std::string> printed(Register().paper.begin() + static_cast<long>(paper), Register().paper.end());
  EXPECT_NE(std::find(printed.begin(), printed.end(), "ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ"), printed.end());
}

TEST_P(JobTest, ArchiveClosingAfterTheShiftIsClosed) {
  FirstRegistration();
  Finish();
  ASSERT_EQ(zentor::openShift(Register()), 0);  // a shift was opened since
  ChooseJob(4);
  Next("TFmCheckStatusBeforeCloseFN");
  EXPECT_FALSE(NextButton()->isEnabled());
  OnPage<QPushButton>("btnCloseSession")->click();  // the Z report closes it
  // Its closing report waits for the OFD's ticket; a few seconds later the check passes.
  EXPECT_FALSE(NextButton()->isEnabled());
  Later += zentor::kOfdConfirmMs;
  OnPage<QPushButton>("btnUpdataState")->click();
  ASSERT_TRUE(NextButton()->isEnabled());
  Next("TfmBeforeCloseFN");
  Next("TfmBeforeCloseFN");
  EXPECT_EQ(TestDialogs.texts().last(), "Введите имя и должность кассира");
  Type("edtCashier", "Кассир Петров");
  Next("TfmCloseFN");
  EXPECT_EQ(Table(2).strAt(30, 2), "Кассир Петров");
  EXPECT_EQ(OnPage<QLabel>("lblStatus")->text(), "Архив ФН успешно закрыт ");
  EXPECT_EQ(Register().state<zentor::FiscalStorage>().status.lifeState, 7);
  auto* save = OnPage<QPushButton>("btnSaveQ7");
  EXPECT_EQ(save->isVisible(), GetParam());
  if (GetParam()) {
    Type("edtQ7FactoryCode", "077");
    TestDialogs.saveFiles.push_back(Folder.path() + "/close");
    save->click();
    const TFileLines lines = DecodeCustomerText(ReadFile(Folder.path() + "/close.txt"));
    zentor::FnDocumentInfo doc;
    ASSERT_TRUE(zentor::fnDocument(Register(), Register().state<zentor::FiscalStorage>().status.documentNumber, doc));
    EXPECT_EQ(doc.type, 6);
    EXPECT_EQ(GetFileInt(lines, "порядковый номер ФД"), doc.number);
    EXPECT_EQ(GetFileValue(lines, "ФП документа"), std::to_string(doc.fiscalSign));
    EXPECT_EQ(GetFileValue(lines, "дата, время"), RegDateTimeToStr(doc.date));
    EXPECT_EQ(GetFileValue(lines, "зав. номер ККТ"), kSerial);
    EXPECT_EQ(GetFileValue(lines, "кассир"), "Кассир Иванов И.И.");  // the registered one
  }
  // The archive closes once: shown again, the page reports the FN's refusal.
  Next("TfmSelectWorkType");
  GoTo<TfmCloseFN>();
  EXPECT_EQ(OnPage<QLabel>("lblStatus")->text(), "Ошибка при закрытии архива ФН: 2, Неверное состояние ФН");
  EXPECT_FALSE(OnPage<QPushButton>("btnSaveQ7")->isVisible());
}

TEST_P(JobTest, OfdLinkSetupLeadsToTheNetworkPages) {
  ChooseJob(5);
  Next("TfmOFDParams");
  Type("edtOFDName", "ООО ОФД-Пример");
  Type("edtOFDUrl", "example.org");
  Type("edtINNOFD", "0012345673");
  Type("edtServerKM", "km.example.org");
  Type("edtPortKM", "7790");
  Type("edtSenderEmail", "kkt@romashka.example");
  Next("TfmSelectNetType");
  EXPECT_EQ(Controller().RegParams.OFDServer, "ofd.example.org");
  EXPECT_TRUE(Controller().IsOFDSettingMode);
}

INSTANTIATE_TEST_SUITE_P(Wizard, JobTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CustomerMode" : "Plain"; });

// The roads of the work mode page, outside customer mode.
class PlainJobTest : public JobTest {
 protected:
  QCheckBox* Box(const char* name) { return OnPage<QCheckBox>(name); }
};

// A re-registration in automatic mode leaves the automat number and the extended modes in
// the register; the next run's work mode page shows them and its registration writes them
// again, the user having changed nothing.
TEST_P(PlainJobTest, AutomatNumberAndExtendedModesOutliveTheProgram) {
  const QString number = "AUTOMAT-123456789012";
  const int modes = 0b00100010;  // gambling and pawn
  const std::string fs = std::to_string(zentor::kFSTable), automat = std::to_string(zentor::kAutomatTable);
  FirstRegistration();
  Finish();
  ReRegistration(1, nullptr, [&] {
    Box("chkWorkMode2")->click();
    Type("edtAutomatNumber", number);
    Box("chkWorkModeEx1")->setChecked(true);
    Box("chkWorkModeEx5")->setChecked(true);
  });
  // Back from the preview the page shows what the user chose, not the register's values.
  PrevButton()->click();
  ASSERT_EQ(ShownClass(), "TfmWorkMode");
  EXPECT_EQ(OnPage<QLineEdit>("edtAutomatNumber")->text(), number);
  EXPECT_TRUE(Box("chkWorkModeEx5")->isChecked());
  Next("TfmFiscalizationBefore");
  Next("TfmFiscalizationInfo");
  Finish();
  EXPECT_EQ(Table(zentor::kAutomatTable).strAt(1, 1), number.toStdString());
  EXPECT_EQ(Table(zentor::kFSTable).intAt(1, 21), modes);

  // A new run of the program.
  Main.reset();
  Controller() = TController();
  StartWizard();
  ReRegistration(1, nullptr, [&] {
    EXPECT_TRUE(Box("chkWorkMode2")->isChecked());
    EXPECT_EQ(OnPage<QLineEdit>("edtAutomatNumber")->text(), number);
    for (int bit = 0; bit < 8; ++bit)
      EXPECT_EQ(Box(("chkWorkModeEx" + std::to_string(bit)).c_str())->isChecked(), ((modes >> bit) & 1) != 0) << bit;
  });
  ClearJournal();
  Next("TfmFiscalizationInfo");
  const Strings writes = TableWrites();
  EXPECT_TRUE(Has(writes, fs + ".21=" + std::to_string(modes)));
  EXPECT_TRUE(Has(writes, automat + ".1=" + number.toStdString()));
  EXPECT_EQ(Table(zentor::kAutomatTable).strAt(1, 1), number.toStdString());
  EXPECT_EQ(Table(zentor::kFSTable).intAt(1, 21), modes);
}

// With FFD 1.2 no agent sign is registered, so none is offered or listed: not on the work
// mode page, the preview, the result or its printout, though the register still holds the
// signs of an earlier FFD 1.05 registration.
TEST_P(PlainJobTest, NoAgentSignsWithFFD12) {
  FirstRegistration();
  Finish();
  Table(zentor::kFSTable).at(1, 16) = int64_t{0b101};
  ReRegistration(1, nullptr, [&] {
    for (int bit = 0; bit < 7; ++bit) {
      const std::string box = "chkAgent" + std::to_string(bit);
      EXPECT_FALSE(Box(box.c_str())->isChecked()) << box;
      EXPECT_FALSE(Box(box.c_str())->isEnabled()) << box;
    }
  });
  const QString none = "Признак агента\n Нет";
  EXPECT_TRUE(Memo().endsWith(none)) << Memo().toStdString();
  ClearJournal();
  Next("TfmFiscalizationInfo");
  EXPECT_FALSE(Has(TableWrites(), std::to_string(zentor::kFSTable) + ".16=5"));
  EXPECT_TRUE(Memo().endsWith(none)) << Memo().toStdString();
  const size_t paper = Register().paper.size();
  OnPage<QPushButton>("btnPrintReceipt")->click();
  const std::vector<std::string> printed(Register().paper.begin() + static_cast<long>(paper), Register().paper.end());
  EXPECT_NE(std::find(printed.begin(), printed.end(), "Признак агента"), printed.end());
  for (const std::string& line : printed) EXPECT_EQ(line.find("агент]"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Wizard, PlainJobTest, ::testing::Values(false),
                         [](const auto&) { return "Plain"; });

}  // namespace
