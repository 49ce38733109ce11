// The factory number page, the customer-mode pages and the archive closing pages on the
// main window against the emulated register.
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "WizardFixture.h"
#include "WizardJournal.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"
#include "behaviours/Wizard.h"
#include "fmuBeforeCloseFN.h"
#include "fmuEnterSerial.h"
#include "fmuKKTParamsQ7.h"
#include "fmuOpenRegParamsQ7.h"
#include "fmuRegParamsQ7.h"
#include "fmuSelectWorkType.h"
#include "untChecks.h"
#include "untDriverObject.h"
#include "untQ7Files.h"

namespace {

using zentor::World;

const std::string kNoAutomatNumber =
    "В файле задан автоматический режим, но \"Номер автомата\" не указан.\n"
    "Вернитесь на страницу \"Сохранить параметры ФР (Q7)\" и введите номер автомата.";

std::string ReadFileBytes(const QString& name) {
  QFile f(name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll().toStdString();
}

void WriteCustomerFile(const QString& name, const TFileLines& lines) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QByteArray::fromStdString(EncodeCustomerText(lines)));
}

class CustomerPagesTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Start(true);
    ClearRegParams(Controller().RegParams);
  }
  QLineEdit* Edit(const char* name) { return OnPage<QLineEdit>(name); }
  QString Memo() { return OnPage<QPlainTextEdit>("Memo")->toPlainText(); }
  void Key(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
  }
  // The fixture's registration parameter file made out for the register as it leaves the
  // factory (its INN and registration number), with the values Changes names.
  QString RegFile(std::initializer_list<std::pair<std::string, std::string>> Changes = {}) {
    QFile in(QString(QX_TEST_FIXTURES) + "/q7-reg-params-1251.txt");
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    TFileLines lines = DecodeCustomerText(in.readAll().toStdString());
    auto set = [&](const std::string& name, const std::string& value) {
      for (auto& line : lines)
        if (line.rfind(name + ":", 0) == 0) line = name + ": " + value;
    };
    set("ИНН пользователя", zentor::kFactoryInn);
    set("рег. номер ККТ", zentor::kFactoryRnm);
    for (const auto& [name, value] : Changes) set(name, value);
    const QString path = Folder.path() + "/reg-params.txt";
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QByteArray::fromStdString(EncodeCustomerText(lines)));
    return path;
  }
  // From the open-file page with File to the customer page, and on to the preview with a
  // cashier and the FFD version Ffd (FFD 1.05 unless named).
  void OpenFileToThePreview(const QString& File, int Ffd = 2) {
    GoTo<TfmOpenRegParamsQ7>();
    TestDialogs.openFiles.push_back(File);
    ClickNext();
    ASSERT_EQ(ShownClass(), "TfmRegParamsQ7") << TestDialogs.texts().join("|").toStdString();
    Edit("edtCashierName")->setText("Иванов");
    Edit("edtCashierPosition")->setText("Кассир");
    auto* ffd = OnPage<QComboBox>("cbbFFD");
    ffd->setCurrentIndex(ffd->findData(Ffd));
    ClickNext();
    ASSERT_EQ(ShownClass(), "TfmFiscalizationBefore") << TestDialogs.texts().join("|").toStdString();
  }
};

// What neither the file nor the customer pages supply (the OFD's web site; with FFD 1.2 the
// marking code server and port) the registration writes back as the register holds it.
TEST_F(CustomerPagesTest, RegistrationKeepsWhatTheFileDoesNotCarry) {
  auto& P = Controller().RegParams;
  P.FirstTime = true;
  P.OFDEnabled = true;
  zentor::replaceFN(World::instance().device(), "9999078900007777");
  Table(zentor::kFSTable).at(1, 11) = std::string("example.org");
  Table(zentor::kOFDTable).at(1, 5) = std::string("km.example.org");
  Table(zentor::kOFDTable).at(1, 6) = int64_t{7790};
  OpenFileToThePreview(RegFile(), 4);
  const QString memo = OnPage<QPlainTextEdit>("Memo")->toPlainText();
  for (const char* line : {"Сайт ОФД:               : example.org", "Сервер КМ:              : km.example.org",
                           "Порт КМ:                : 7790"})
    EXPECT_TRUE(memo.contains(line)) << line;
  ClearJournal();
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationInfo") << TestDialogs.texts().join("|").toStdString();
  const Strings writes = TableWrites();
  const std::string fs = std::to_string(zentor::kFSTable), ofd = std::to_string(zentor::kOFDTable);
  for (const std::string& write : {fs + ".11=example.org", ofd + ".5=km.example.org", ofd + ".6=7790"})
    EXPECT_TRUE(Has(writes, write)) << write;
  EXPECT_EQ(Table(zentor::kFSTable).strAt(1, 11), "example.org");
  EXPECT_EQ(Table(zentor::kOFDTable).strAt(1, 5), "km.example.org");
  EXPECT_EQ(Table(zentor::kOFDTable).intAt(1, 6), 7790);
}

// The file names the customer's own activities (excise, games, lottery, a printer in an
// automat); the newer extended modes are the register's. The re-registration writes that
// mix, and the preview lists it.
TEST_F(CustomerPagesTest, ExtendedModesAreTheFilesFlagsAndTheRegistersNewerOnes) {
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = false;
  // Games, which the file clears; marked goods and insurance.
  Table(zentor::kFSTable).at(1, 21) = int64_t{0b01010010};
  // The fixture: excise, lottery and a printer in an automat, no games.
  OpenFileToThePreview(RegFile());
  const std::uint8_t mix = 0b01011101;
  EXPECT_EQ(P.WorkModeEx, mix);
  const QString memo = OnPage<QPlainTextEdit>("Memo")->toPlainText();
  for (const char* mode : {"[Продажа подакцизного товара]", "[Проведение лотереи]", "[Установка принтера в автомате]",
                           "[Торговля маркированными товарами]", "[Страховая деятельность]"})
    EXPECT_TRUE(memo.contains(mode)) << mode;
  for (const char* mode : {"[Проведение азартных игр]", "[Ломбардная деятельность]", "[ККТ с торговым автоматом]"})
    EXPECT_FALSE(memo.contains(mode)) << mode;
  ClearJournal();
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationInfo") << TestDialogs.texts().join("|").toStdString();
  EXPECT_TRUE(Has(TableWrites(), std::to_string(zentor::kFSTable) + ".21=" + std::to_string(mix)));
  EXPECT_EQ(Table(zentor::kFSTable).intAt(1, 21), mix);
}

// A re-registration passes the status page in customer mode too: with the shift closed it
// leads on to the customer's pages; with a shift open it stops there, with the button that
// closes it, and nothing reaches the register.
TEST_F(CustomerPagesTest, ReRegistrationChecksTheShiftFirst) {
  const auto chooseReRegistration = [&] {
    GoTo<TfmSelectWorkType>();
    OnPage<QListWidget>("listBox")->setCurrentRow(1);
    ClickNext();
  };
  chooseReRegistration();
  ASSERT_EQ(ShownClass(), "TFmCheckStatusBeforeReRegistration") << TestDialogs.texts().join("|").toStdString();
  ASSERT_TRUE(NextButton()->isEnabled());
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmKKTParamsQ7");

  ASSERT_EQ(zentor::openShift(Register()), 0);
  const TRegisterTables before = RegistrationTables();
  ClearJournal();
  chooseReRegistration();
  ASSERT_EQ(ShownClass(), "TFmCheckStatusBeforeReRegistration");
  EXPECT_EQ(OnPage<QLabel>("lblOFDStatus")->text(), "Внимание! Смена не закрыта.\nПродолжение невозможно");
  EXPECT_FALSE(NextButton()->isEnabled());
  EXPECT_TRUE(OnPage<QPushButton>("btnCloseSession")->isEnabled());
  EXPECT_FALSE(Has(Calls(), "WriteTable"));
  EXPECT_EQ(RegistrationTables(), before);
}

// A shift opened by another program after the status page: the preview's "Далее >" finds
// it before anything is written.
TEST_F(CustomerPagesTest, PreviewRefusesAShiftOpenedMeanwhile) {
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = false;
  OpenFileToThePreview(RegFile());
  ASSERT_EQ(zentor::openShift(Register()), 0);
  const TRegisterTables before = RegistrationTables();
  ClearJournal();
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmFiscalizationBefore");
  EXPECT_EQ(TestDialogs.texts(),
            QStringList{"Смена не закрыта: при открытой смене регистрация ККТ невозможна.\nЗакройте смену "
                        "(\"Закрыть смену\" на странице \"Проверка состояния\") и нажмите \"Далее\" снова."});
  EXPECT_TRUE(TableWrites().empty());
  EXPECT_FALSE(Has(Calls(), "FNBeginRegistrationReport"));
  EXPECT_EQ(Calls().back(), "Disconnect");
  EXPECT_EQ(RegistrationTables(), before);
}

// The FN refuses the registration report after the tables are written: every field goes
// back to the value it held and the first error is shown; when a field cannot go back, the
// message says the register may keep the new values.
TEST_F(CustomerPagesTest, RefusedRegistrationPutsTheTablesBack) {
  const std::string fs = std::to_string(zentor::kFSTable);
  const struct {
    bool writeBackFails;
    QString text;
  } cases[] = {
      {false, "Ошибка 2, Неверное состояние ФН"},
      {true,
       "Ошибка 2, Неверное состояние ФН\nВернуть прежние значения таблиц ККТ не удалось: в ККТ могут остаться "
       "новые значения."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writeBackFails);
    World::instance().reset();
    auto& P = Controller().RegParams;
    ClearRegParams(P);
    P.FirstTime = false;
    P.NewFN = false;
    OpenFileToThePreview(RegFile());
    const TRegisterTables before = RegistrationTables();
    const std::string user = Table(zentor::kFSTable).strAt(1, 7);
    ASSERT_NE(user, "ООО Ромашка");
    World::instance().replaceBehaviour("FNBuildReregistrationReport", [&c](zentor::CallContext&) {
      if (c.writeBackFails) World::instance().stick("WriteTable", zentor::kBadParam);
      return 2;
    });
    TestDialogs.messages.clear();
    ClearJournal();
    ClickNext();
    EXPECT_EQ(ShownClass(), "TfmFiscalizationBefore");
    EXPECT_EQ(TestDialogs.texts(), QStringList{c.text});
    // The document is cancelled before the tables are written back.
    EXPECT_TRUE(InOrder(Calls(), {"FNBuildReregistrationReport", "FNCancelDocument", "WriteTable", "Disconnect"}));
    if (c.writeBackFails) {
      EXPECT_EQ(Table(zentor::kFSTable).strAt(1, 7), "ООО Ромашка");
      continue;
    }
    EXPECT_TRUE(InOrder(TableWrites(), {fs + ".7=ООО Ромашка", fs + ".7=" + user}));
    EXPECT_EQ(RegistrationTables(), before);
  }
}

TEST_F(CustomerPagesTest, FactoryNumberIsWrittenOnce) {
  zentor::setFactoryNumber(World::instance().device(), "0000");
  ClearJournal();
  GoTo<TfmEnterSerial>();
  EXPECT_EQ(Title(), "Введите заводской номер");
  EXPECT_EQ(Actions(), (Strings{"ReadSerialNumber()", "Disconnect()"}));
  auto* edit = Edit("edtSerial");
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_FALSE(OnPage<QLabel>("lblInfo")->isVisible());
  // Keys a scanner sends pass, others are dropped; Enter keeps the third field only.
  edit->setFocus();
  for (const char* ch : {"1", ";", "a", "-", ";", "7", "7", "+", " ", "*"}) Key(edit, 0, QString::fromUtf8(ch));
  EXPECT_EQ(edit->text(), "1;a-;77");
  Key(edit, Qt::Key_Return, "\r");
  EXPECT_EQ(edit->text(), "77");
  EXPECT_EQ(edit->cursorPosition(), 2);
  EXPECT_EQ(ShownClass(), "TfmEnterSerial");  // Enter in the edit does not press "Далее >"

  ClearJournal();
  ClickNext();
  // Then the parameter page reads the register's automat number (table 24, no cash core).
  EXPECT_EQ(Actions(), (Strings{"ReadSerialNumber()", "Disconnect()", "ReadSerialNumber()", "SerialNumber=77",
                                "SetSerialNumber()", "Disconnect()", "GetDeviceMetrics()", "ModelParamNumber=28",
                                "ReadModelParamValue()", "ModelParamNumber=75", "ReadModelParamValue()",
                                "TableNumber=24", "RowNumber=1", "FieldNumber=1", "ReadTable()", "Disconnect()"}));
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Заводской номер успешно введен!\nПерезагрузите устройство"});
  EXPECT_EQ(ShownClass(), "TfmKKTParamsQ7");
  EXPECT_EQ(World::instance().device().state<zentor::EcrStatus>().serialNumber, "77");

  // Shown again, the page shows the number it just read, greyed.
  GoTo<TfmEnterSerial>();
  EXPECT_FALSE(Edit("edtSerial")->isEnabled());
  EXPECT_EQ(Edit("edtSerial")->text(), "77");
  EXPECT_TRUE(OnPage<QLabel>("lblInfo")->isVisible());
  // The register refuses a second number, whoever asks.
  auto& d = DriverObject();
  d.setSerialNumber("88");
  EXPECT_EQ(d.SetSerialNumber(), zentor::kBadParam);
  d.ReadSerialNumber();
  EXPECT_EQ(d.SerialNumber(), "77");
}

TEST_F(CustomerPagesTest, ParameterFilePageReadsTheRegisterAndCancelStays) {
  Controller().NextPageClass = "TfmKKTParamsQ7";
  GoTo<TfmKKTParamsQ7>();
  Edit("edtFactoryCode")->setText("0/7");
  Edit("edtAutomatNumber")->setText("12");
  OnPage<QComboBox>("cbbModelFN")->setCurrentIndex(2);
  ClearJournal();
  ClickNext();  // the save dialog is cancelled
  // The automat number measured against the register's field first (table 24, no cash core).
  EXPECT_EQ(Actions(),
            (Strings{"GetDeviceMetrics()", "ModelParamNumber=28", "ReadModelParamValue()", "ModelParamNumber=75",
                     "ReadModelParamValue()", "TableNumber=24", "RowNumber=1", "FieldNumber=1", "GetFieldStruct()",
                     "ReadSerialNumber()", "GetDeviceMetrics()", "FNGetSerial()", "Disconnect()"}));
  EXPECT_EQ(ShownClass(), "TfmKKTParamsQ7");
  EXPECT_TRUE(TestDialogs.texts().isEmpty());
  EXPECT_EQ(Controller().RegParams.Q7FactoryCode, "0/7");
  EXPECT_EQ(Controller().RegParams.AutomatNumber, "12");
  // One the register cannot hold stops the page before the file is offered.
  Edit("edtAutomatNumber")->setText(QString(21, '7'));
  ClickNext();
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Некорректное значение поля \"Номер автомата\": \"" + QString(21, '7') +
                                             "\"\nНе более 20 символов"});
  EXPECT_EQ(Controller().RegParams.AutomatNumber, "12");
}

// The parameter page shows the register's automat number, so the file the customer gets
// carries it: left as shown, a file in automatic mode registers it again. Emptied, the file
// page stops before anything is written and sends the user back to the number.
TEST_F(CustomerPagesTest, AutomatNumberIsTheRegistersUnlessChanged) {
  Table(zentor::kAutomatTable).at(1, 1) = std::string("AUTO-3");
  const QString file = RegFile({{"автоматический режим", "1"}});
  auto& P = Controller().RegParams;
  for (bool emptied : {false, true}) {
    SCOPED_TRACE(emptied ? "emptied" : "as shown");
    TestDialogs.messages.clear();
    Controller().ClearRegParams();  // a new job
    P.FirstTime = false;
    P.NewFN = false;
    P.OFDEnabled = true;
    GoTo<TfmKKTParamsQ7>();
    EXPECT_EQ(Edit("edtAutomatNumber")->text(), "AUTO-3");
    if (emptied) Edit("edtAutomatNumber")->clear();
    TestDialogs.saveFiles.push_back(Folder.path() + (emptied ? "/kkt2" : "/kkt"));
    ClickNext();
    ASSERT_EQ(ShownClass(), "TfmOpenRegParamsQ7") << TestDialogs.texts().join("|").toStdString();
    const TFileLines kkt = DecodeCustomerText(ReadFileBytes(Folder.path() + (emptied ? "/kkt2.txt" : "/kkt.txt")));
    EXPECT_EQ(GetFileValue(kkt, "Номер автомата"), emptied ? "" : "AUTO-3");
    ClearJournal();
    if (emptied) {
      TestDialogs.openFiles.push_back(file);
      ClickNext();
      EXPECT_EQ(TestDialogs.texts().join("|").toStdString(), kNoAutomatNumber);
      EXPECT_EQ(ShownClass(), "TfmOpenRegParamsQ7");
    } else {
      OpenFileToThePreview(file);
      ClickNext();
      ASSERT_EQ(ShownClass(), "TfmFiscalizationInfo") << TestDialogs.texts().join("|").toStdString();
      EXPECT_TRUE(Has(TableWrites(), std::to_string(zentor::kAutomatTable) + ".1=AUTO-3"));
    }
    EXPECT_EQ(Table(zentor::kAutomatTable).strAt(1, 1), "AUTO-3");
  }
  EXPECT_TRUE(TableWrites().empty());
}

TEST_F(CustomerPagesTest, RegistrationFileErrorsKeepThePage) {
  GoTo<TfmOpenRegParamsQ7>();
  ClearJournal();
  ClickNext();  // cancelled
  EXPECT_EQ(ShownClass(), "TfmOpenRegParamsQ7");
  EXPECT_TRUE(Actions().empty());
  QFile f(Folder.path() + "/bad.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xED\xE0\xE8\xEC\xE5\xED\xEE\xE2\xE0\xED\xE8\xE5 \xEF\xEE\xEB\xFC\xE7\xEE\xE2\xE0\xF2\xE5\xEB\xFF: X\r\n");
  f.close();
  TestDialogs.openFiles.push_back(f.fileName());
  ClickNext();
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Не найден атрибут файла: Адрес"});
  EXPECT_EQ(Controller().RegParams.User, "X");  // read before the failure
  EXPECT_EQ(ShownClass(), "TfmOpenRegParamsQ7");
  EXPECT_TRUE(Actions().empty());
}

// The customer's file gets the checks the pages give values typed by hand, when it is
// opened: a value the registration could not take keeps the wizard on the page, with the
// message the hand-typed value gets, before anything is written.
TEST_F(CustomerPagesTest, RegistrationFileValuesAreCheckedWhenOpened) {
  const TFileLines good = DecodeCustomerText(ReadFileBytes(QString(QX_TEST_FIXTURES) + "/q7-reg-params-1251.txt"));
  // The file with the line of Name (as the file writes it) set to Value.
  const auto with = [&](const char* name, const std::string& value) {
    TFileLines lines = good;
    for (auto& line : lines)
      if (line.rfind(std::string(name) + ":", 0) == 0) line = std::string(name) + ": " + value;
    return lines;
  };
  const std::string otherINN = "7705551112";
  TFileLines twice = good;
  twice.push_back("ИНН пользователя: " + otherINN);
  const struct {
    const char* what;
    int job;  // 0 a registration, 1 a re-registration without a new FN
    TFileLines lines;
    std::string error;
  } cases[] = {
      {"INN check digit", 0, with("ИНН пользователя", "7701234567"),
       "Некорректное значение атрибута файла \"ИНН пользователя\": 7701234567\nВведен некорректный ИНН!"},
      {"no RNM", 0, with("рег. номер ККТ", ""), "Введите РНМ!"},
      // The INN page's edit takes digits only, 20 at the most.
      {"RNM with letters", 0, with("рег. номер ККТ", "00000000010542AB"),
       "Некорректное значение атрибута файла \"рег. номер ККТ\": 00000000010542AB"},
      {"RNM too long", 0, with("рег. номер ККТ", std::string(21, '1')),
       "Некорректное значение атрибута файла \"рег. номер ККТ\": не более 20 символов"},
      {"another INN on the same FN", 1, with("ИНН пользователя", otherINN),
       "Внимание! Менять ИНН и РНМ при перерегистрации без замены ФН нельзя!\nВ файле: ИНН " + otherINN +
           ", РНМ 0000000001054296\nВ ККТ: ИНН 7701234560, РНМ 0000000001054296"},
      {"OFD INN", 0, with("ИНН ОФД", "0012345674"),
       "Некорректное значение атрибута файла \"ИНН ОФД\": 0012345674\nИНН ОФД не валидный!"},
      {"port", 0, with("Порт", "70000"),
       "Некорректное значение атрибута файла \"Порт\": 70000\nНужен номер порта от 1 до 65535"},
      {"address", 0, with("АДРЕС", QString(257, QChar(0x0416)).toStdString()),
       "Некорректное значение атрибута файла \"Адрес\": не более 256 символов"},
      {"OFD server", 0, with("Сервер ОФД", std::string(65, 'w')),
       "Некорректное значение атрибута файла \"Сервер ОФД\": не более 64 символов"},
      {"a tab inside a value", 0, with("наименование ОФД", "ООО\tОФД-Пример"),
       "Некорректное значение атрибута файла \"наименование ОФД\": ООО␉ОФД-Пример\nбез перевода строки, табуляции "
       "и других управляющих символов"},
      {"a name twice", 0, twice, "Атрибут файла указан более одного раза: ИНН пользователя"},
      // The automat number is the parameter page's: empty there, the file's automatic mode
      // could not be registered.
      {"automatic mode without a number", 0, with("автоматический режим", "1"), kNoAutomatNumber},
  };
  auto& P = Controller().RegParams;
  const QString file = Folder.path() + "/params.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    P.FirstTime = c.job == 0;
    P.NewFN = false;
    P.OFDEnabled = true;
    WriteCustomerFile(file, c.lines);
    GoTo<TfmOpenRegParamsQ7>();
    TestDialogs.messages.clear();
    TestDialogs.openFiles.push_back(file);
    ClearJournal();
    ClickNext();
    EXPECT_EQ(TestDialogs.texts().join("|").toStdString(), c.error);
    EXPECT_EQ(ShownClass(), "TfmOpenRegParamsQ7");
    EXPECT_TRUE(TableWrites().empty());
  }

  // A registration number that does not belong to the INN and the factory number is asked
  // about, as on the INN page: Cancel stays, OK goes on.
  P.FirstTime = true;
  WriteCustomerFile(file, with("рег. номер ККТ", "0000000001000000"));
  TestDialogs.messages.clear();
  TestDialogs.openFiles.push_back(file);
  ClickNext();
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Введен некорректный РНМ для данной ККТ\nВсе равно продолжить?"});
  EXPECT_EQ(ShownClass(), "TfmOpenRegParamsQ7");
  TestDialogs.openFiles.push_back(file);
  TestDialogs.answers.push_back(QMessageBox::Ok);
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmRegParamsQ7");

  // Blanks and tabs around the values are the file's layout: none reaches the registration.
  TFileLines padded = good;
  for (auto& line : padded)
    if (const auto colon = line.find(':'); colon != std::string::npos) line.insert(colon + 1, "\t ").append(" \t");
  WriteCustomerFile(file, padded);
  GoTo<TfmOpenRegParamsQ7>();
  TestDialogs.messages.clear();
  TestDialogs.openFiles.push_back(file);
  ClickNext();
  EXPECT_TRUE(TestDialogs.texts().isEmpty()) << TestDialogs.texts().join("|").toStdString();
  EXPECT_EQ(ShownClass(), "TfmRegParamsQ7");
  EXPECT_EQ(P.User, "ООО Ромашка");
  EXPECT_EQ(P.Address, "г. Москва, ул. Тестовая, д. 1");
  EXPECT_EQ(P.OFDName, "ООО ОФД-Пример");
  EXPECT_EQ(P.OFDServer, "ofd.example.org");
}

TEST_F(CustomerPagesTest, CustomerRegistrationPageChecksTheCashier) {
  auto& P = Controller().RegParams;
  for (bool newFN : {true, false}) {
    P.FirstTime = false;
    P.NewFN = newFN;
    GoTo<TfmOpenRegParamsQ7>();
    GoTo<TfmRegParamsQ7>();
    EXPECT_EQ(OnPage<QComboBox>("cbbReasonCode")->isVisible(), !newFN);
    EXPECT_EQ(OnPage<QLabel>("lblReasonCode")->isVisible(), !newFN);
  }
  EXPECT_EQ(Edit("edtFNSSite")->text(), "www.nalog.gov.ru");
  struct Case {
    const char* name;
    const char* position;
    const char* inn;
    const char* error;
  } cases[] = {
      {"", "Кассир", "", "Введите ФИО кассира!"},
      {"Иванов", "", "", "Введите должность кассира!"},
      {"Иванов", "Кассир", "500100732258", "Некорректный ИНН кассира!"},
      {"Иванов", "Кассир", "5001007322", "Некорректный ИНН кассира!"},
      // Position, a blank and name are the register's cashier (64 characters).
      {"Иванов Иван Иванович, старший смены торгового зала", "Старший кассир", "",
       "Некорректное значение поля \"Должность кассира + ФИО кассира\": \"Старший кассир Иванов Иван Иванович, "
       "старший смены торгового зала\"\nНе более 64 символов"},
      // The register keeps the cashier on one line.
      {"Иванов\tИван", "Кассир", "",
       "Некорректное значение поля \"Должность кассира + ФИО кассира\": \"Кассир Иванов␉Иван\"\nБез перевода "
       "строки, табуляции и других управляющих символов"},
  };
  for (const auto& c : cases) {
    Edit("edtCashierName")->setText(c.name);
    Edit("edtCashierPosition")->setText(c.position);
    Edit("edtCashierINN")->setText(c.inn);
    TestDialogs.messages.clear();
    ClickNext();
    EXPECT_EQ(TestDialogs.texts(), QStringList{c.error}) << c.error;
  }
  Edit("edtCashierName")->setText("Иванов");
  Edit("edtCashierPosition")->setText("Кассир");
  // The other texts the registration writes are measured too; nothing is kept.
  Edit("edtFNSSite")->setText(QString(65, 'w'));
  TestDialogs.messages.clear();
  ClickNext();
  EXPECT_EQ(TestDialogs.texts(),
            QStringList{"Некорректное значение поля \"Сайт ФНС\": \"" + QString(65, 'w') + "\"\nНе более 64 символов"});
  EXPECT_EQ(P.Cashier, "");
  Edit("edtFNSSite")->setText("www.nalog.gov.ru");
  Edit("edtCashierINN")->setText("500100732259");
  OnPage<QComboBox>("cbbFFD")->setCurrentIndex(2);
  OnPage<QComboBox>("cbbReasonCode")->setCurrentIndex(2);
  Edit("edtSenderEmail")->setText("a@b.example");
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmFiscalizationBefore");
  EXPECT_EQ(P.Cashier, "Кассир Иванов");
  EXPECT_EQ(P.CashierINN, "500100732259");
  EXPECT_EQ(P.FFD, 2);
  EXPECT_EQ(P.ReasonCode, 4);
  EXPECT_EQ(P.SenderEmail, "a@b.example");
  EXPECT_EQ(P.TaxOfficeURL, "www.nalog.gov.ru");
}

// FFD 1.2 needs a marking server and port, and a re-registration with it an extended reason,
// as on the pages of the other roads; the customer's file carries none of them, so the
// customer page offers them, the server and port as the register holds them.
TEST_F(CustomerPagesTest, CustomerRegistrationWithFFD12TakesMarkingServerAndReasons) {
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = true;
  Table(zentor::kOFDTable).at(1, 5) = std::string("km.example.org");
  Table(zentor::kOFDTable).at(1, 6) = int64_t{7790};
  GoTo<TfmRegParamsQ7>();
  auto* server = Find<QLineEdit>("edtServerKM", Shown());
  auto* port = Find<QLineEdit>("edtPortKM", Shown());
  auto* reasons = Find<QLineEdit>("edtReasonCodes", Shown());
  ASSERT_TRUE(server && port && reasons);
  EXPECT_EQ(server->text(), "km.example.org");
  EXPECT_EQ(port->text(), "7790");
  EXPECT_TRUE(reasons->isVisible());
  Edit("edtCashierName")->setText("Иванов");
  Edit("edtCashierPosition")->setText("Кассир");
  auto* ffd = OnPage<QComboBox>("cbbFFD");
  ffd->setCurrentIndex(ffd->findData(4));
  const struct {
    const char* server;
    const char* port;
    const char* reasons;
    QString error;
  } cases[] = {
      {"", "7790", "1", "Введите значение \"Сервер KM\"!"},
      {"km.example.org", "", "1", "Введите значение \"Порт сервера KM\"!"},
      {"km.example.org", "70000", "1",
       "Некорректное значение поля \"Порт сервера КМ\": \"70000\"\nНужен номер порта от 1 до 65535"},
      {"km.example.org", "7790", "0",
       "Внимание!\nНе выбрана ни один из расширенных кодов\nпричин изменения сведений о ККТ.\nЕсли причины нет в "
       "списке, укажите \"32. Иные причины\""},
  };
  for (const auto& c : cases) {
    server->setText(c.server);
    port->setText(c.port);
    reasons->setText(c.reasons);
    TestDialogs.messages.clear();
    ClearJournal();
    ClickNext();
    EXPECT_EQ(TestDialogs.texts(), QStringList{c.error});
    EXPECT_EQ(ShownClass(), "TfmRegParamsQ7");
    EXPECT_TRUE(TableWrites().empty());
  }
  reasons->setText("2147483649");
  TestDialogs.messages.clear();
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationBefore") << TestDialogs.texts().join("|").toStdString();
  EXPECT_EQ(P.ServerKM, "km.example.org");
  EXPECT_EQ(P.PortKM, 7790);
  EXPECT_EQ(P.ReasonCodesEx, 0x80000001u);
  EXPECT_TRUE(Memo().contains("Сервер КМ:              : km.example.org")) << Memo().toStdString();

  // A first registration asks for no reason; FFD 1.05 for no marking server.
  P.FirstTime = true;
  GoTo<TfmRegParamsQ7>();
  EXPECT_FALSE(reasons->isVisible());
  ffd->setCurrentIndex(ffd->findData(2));
  EXPECT_FALSE(server->isEnabled());
  server->clear();
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmFiscalizationBefore") << TestDialogs.texts().join("|").toStdString();
}

// Each FFD entry writes the code whose name it shows; the entry first selected is the
// version the register runs, so the preview shows what will be written.
TEST_F(CustomerPagesTest, FFDListWritesTheVersionItNames) {
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = false;
  // FFD 1.2 takes the register's marking server and a reason.
  Table(zentor::kOFDTable).at(1, 5) = std::string("km.example.org");
  Table(zentor::kOFDTable).at(1, 6) = int64_t{7790};
  for (int running : {4, 2}) {
    SCOPED_TRACE(running);
    Controller().ClearRegParams();  // each pass a job of its own: no version picked yet
    P.FirstTime = false;
    P.NewFN = false;
    Table(17).at(1, 17) = int64_t{running};
    ClearJournal();
    GoTo<TfmRegParamsQ7>();
    EXPECT_TRUE(InOrder(Actions(), {"TableNumber=17", "FieldNumber=17", "ReadTable()", "Disconnect()"}));
    auto* ffd = OnPage<QComboBox>("cbbFFD");
    QStringList names;
    for (int i = 0; i < ffd->count(); ++i) {
      names << ffd->itemText(i);
      EXPECT_EQ(ffd->itemText(i).toStdString(), FFDName(ffd->itemData(i).toInt()));
    }
    EXPECT_EQ(names, (QStringList{"ФФД 1.0 beta", "ФФД 1.0 new", "ФФД 1.05", "ФФД 1.1", "ФФД 1.2"}));
    EXPECT_EQ(ffd->currentText().toStdString(), FFDName(running));
    Edit("edtCashierName")->setText("Иванов");
    Edit("edtCashierPosition")->setText("Кассир");
    Edit("edtReasonCodes")->setText("1");
    ClickNext();
    ASSERT_EQ(ShownClass(), "TfmFiscalizationBefore") << TestDialogs.texts().join("|").toStdString();
    EXPECT_EQ(P.FFD, running);
    EXPECT_TRUE(OnPage<QPlainTextEdit>("Memo")->toPlainText().contains(": " + QString::fromStdString(FFDName(running))));
  }
}

// "< Назад" from the preview finds the version the user picked, not the register's again.
TEST_F(CustomerPagesTest, FFDPickStaysOnTheWayBackFromThePreview) {
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = false;
  Table(17).at(1, 17) = int64_t{4};
  GoTo<TfmRegParamsQ7>();
  auto* ffd = OnPage<QComboBox>("cbbFFD");
  ASSERT_EQ(ffd->currentData().toInt(), 4);
  ffd->setCurrentIndex(ffd->findData(2));
  Edit("edtCashierName")->setText("Иванов");
  Edit("edtCashierPosition")->setText("Кассир");
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationBefore");
  PrevButton()->click();
  ASSERT_EQ(ShownClass(), "TfmRegParamsQ7");
  EXPECT_EQ(ffd->currentData().toInt(), 2);
  ClickNext();
  EXPECT_EQ(P.FFD, 2);
}

// Back to the file page and forward again: the version and the marking code server the user
// left on the customer page stay, and the preview shows them.
TEST_F(CustomerPagesTest, CustomerPageKeepsTheVersionAndServerOnTheWayBack) {
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = false;
  P.OFDEnabled = true;  // the file page gives the register's marking code server
  Table(17).at(1, 17) = int64_t{2};
  Table(zentor::kOFDTable).at(1, 5) = std::string("km.example.org");
  Table(zentor::kOFDTable).at(1, 6) = int64_t{7790};
  auto open = [&] {
    TestDialogs.openFiles.push_back(RegFile());
    ClickNext();
    EXPECT_EQ(ShownClass(), "TfmRegParamsQ7") << TestDialogs.texts().join("|").toStdString();
    return ShownClass() == "TfmRegParamsQ7";
  };
  GoTo<TfmOpenRegParamsQ7>();
  ASSERT_TRUE(open());
  auto* ffd = OnPage<QComboBox>("cbbFFD");
  ASSERT_EQ(ffd->currentData().toInt(), 2);
  ASSERT_EQ(Edit("edtServerKM")->text(), "km.example.org");
  ffd->setCurrentIndex(ffd->findData(4));
  Edit("edtServerKM")->setText("km2.example.org");
  Edit("edtPortKM")->setText("7791");
  PrevButton()->click();
  ASSERT_EQ(ShownClass(), "TfmOpenRegParamsQ7");
  ASSERT_TRUE(open());
  EXPECT_EQ(ffd->currentData().toInt(), 4);
  EXPECT_TRUE(Edit("edtServerKM")->isEnabled());
  EXPECT_EQ(Edit("edtServerKM")->text(), "km2.example.org");
  EXPECT_EQ(Edit("edtPortKM")->text(), "7791");
  Edit("edtCashierName")->setText("Иванов");
  Edit("edtCashierPosition")->setText("Кассир");
  Edit("edtReasonCodes")->setText("1");
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmFiscalizationBefore") << TestDialogs.texts().join("|").toStdString();
  EXPECT_TRUE(Memo().contains("km2.example.org"));
  EXPECT_EQ(P.FFD, 4);
  EXPECT_EQ(P.PortKM, 7791);
}

// A name saved without an extension gets ".txt"; an existing file of that name is replaced
// only when the user says so.
TEST_F(CustomerPagesTest, ParameterFileAsksBeforeReplacingTheTxtFile) {
  const QString name = Folder.path() + "/kkt";
  {
    QFile old(name + ".txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  auto contents = [&] {
    QFile f(name + ".txt");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  GoTo<TfmKKTParamsQ7>();
  Edit("edtFactoryCode")->setText("077");
  TestDialogs.saveFiles.push_back(name);
  ClickNext();  // the default answer keeps the file
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(TestDialogs.messages[0].caption, "Подтвердить сохранение в виде");
  EXPECT_EQ(TestDialogs.messages[0].text, name + ".txt уже существует.\nВы хотите заменить его?");
  EXPECT_EQ(ShownClass(), "TfmKKTParamsQ7");
  EXPECT_EQ(contents(), "old");
  TestDialogs.saveFiles.push_back(name);
  TestDialogs.answers.push_back(QMessageBox::Yes);
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmOpenRegParamsQ7");
  EXPECT_NE(contents(), "old");
  EXPECT_FALSE(QFile::exists(name));
}

// The open dialog opens the file chosen, extension or none.
TEST_F(CustomerPagesTest, RegistrationFileWithoutAnExtension) {
  const QString name = Folder.path() + "/regparams-noext";
  ASSERT_TRUE(QFile::copy(QString(QX_TEST_FIXTURES) + "/q7-reg-params-1251.txt", name));
  GoTo<TfmOpenRegParamsQ7>();
  TestDialogs.openFiles.push_back(name);
  ClickNext();
  EXPECT_TRUE(TestDialogs.texts().isEmpty()) << TestDialogs.texts().join("|").toStdString();
  EXPECT_EQ(ShownClass(), "TfmRegParamsQ7");
  EXPECT_EQ(Controller().RegParams.User, "ООО Ромашка");
  EXPECT_FALSE(QFile::exists(name + ".txt"));
}

TEST_F(CustomerPagesTest, CashierBeforeTheArchiveClosing) {
  GoTo<TfmBeforeCloseFN>();
  // A name as long as a usual "position and name" (25 characters) fits the register.
  const QString cashier = "Старший кассир Сидорова А";
  ASSERT_EQ(cashier.size(), 25);
  Edit("edtCashier")->setText(cashier);
  ClearJournal();
  Shown()->Next();
  EXPECT_EQ(Actions(), (Strings{"TableNumber=2", "RowNumber=30", "FieldNumber=2",
                                "ValueOfFieldString=" + cashier.toStdString(), "WriteTable()", "Disconnect()"}));
  EXPECT_EQ(Controller().NextPageClass, "TfmCloseFN");
  EXPECT_EQ(Table(2).strAt(30, 2), cashier.toStdString());
  // The edit takes what the register's field holds; a refusal says what was refused.
  EXPECT_EQ(Edit("edtCashier")->maxLength(), 64);
  Edit("edtCashier")->setText(QString(64, QChar(0x0416)));
  Shown()->Next();
  EXPECT_EQ(Table(2).strAt(30, 2), QString(64, QChar(0x0416)).toStdString());
  // The register prints it on one line: a control character is refused before the write.
  Edit("edtCashier")->setText("Кассир\nСидорова");
  ClearJournal();
  ClickNext();
  EXPECT_EQ(TestDialogs.texts().last().toStdString(),
            "Некорректное значение поля \"Имя и должность кассира\": \"Кассир␊Сидорова\"\nБез перевода строки, "
            "табуляции и других управляющих символов");
  EXPECT_TRUE(Actions().empty());
  Edit("edtCashier")->setText(QString(64, QChar(0x0416)));
  World::instance().script("WriteTable", {zentor::kBadParam});
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmBeforeCloseFN");
  EXPECT_EQ(TestDialogs.texts().last(),
            "ККТ не приняла имя и должность кассира:\nОшибка 51, Некорректный параметр в команде");
}

// Between the page's look at the register and its write, someone else gave it a number:
// the message names the number the register holds now.
TEST_F(CustomerPagesTest, FactoryNumberAlreadyEnteredNamesTheRegistersNumber) {
  auto& w = World::instance();
  zentor::setFactoryNumber(w.device(), "0000");
  GoTo<TfmEnterSerial>();
  Edit("edtSerial")->setText("77");
  DriverObject().setValueOfFieldString("старое значение");
  const auto latency = w.latency;
  int reads = 0;
  w.latency = [&](zentor::CallContext& ctx, std::string_view method) {
    if (method == "ReadSerialNumber" && ++reads == 2) zentor::setFactoryNumber(w.device(), "0012345678901234");
    return latency ? latency(ctx, method) : 0;
  };
  ClickNext();
  w.latency = latency;
  EXPECT_EQ(TestDialogs.texts(), QStringList{"Заводской номер уже введен!\n0012345678901234"});
  EXPECT_EQ(w.device().state<zentor::EcrStatus>().serialNumber, "0012345678901234");
}

}  // namespace
