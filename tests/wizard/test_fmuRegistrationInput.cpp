// The registration input pages (FFD version, OFD settings with their templates, place of
// use), driven on the main window against the emulated register.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <vector>

#include "WizardFixture.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"
#include "fmuFFD.h"
#include "fmuFiscalizationBefore.h"
#include "fmuOFDParams.h"
#include "fmuUserParams.h"
#include "untDriverObject.h"
#include "untOFDTemplates.h"
#include "untWizardControls.h"

namespace {

using zentor::World;

zentor::Table& FSTable() { return *zentor::deviceTables(World::instance().device()).find(zentor::kFSTable); }

// The journal of reading one table field through the logical table number.
Strings ReadField(int table, int row, int field, const char* param = nullptr) {
  Strings s;
  if (param) s = {std::string("ModelParamNumber=") + param, "ReadModelParamValue()"};
  s.insert(s.end(), {"TableNumber=" + std::to_string(table), "RowNumber=" + std::to_string(row),
                     "FieldNumber=" + std::to_string(field), "ReadTable()"});
  return s;
}
Strings operator+(Strings a, const Strings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const Strings kIsCashCore = {"GetDeviceMetrics()", "ModelParamNumber=28", "ReadModelParamValue()"};

class InputPagesTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Start();
    ClearRegParams(Controller().RegParams);
    Controller().RegParams.FirstTime = true;
    Controller().RegParams.OFDEnabled = true;
  }
  QLineEdit* Edit(const char* name) { return OnPage<QLineEdit>(name); }
  QString Edited(const char* name) { return Edit(name)->text(); }
  // Clicks the button; the wizard then shows the page Expected.
  bool Step(QPushButton* button, const char* expected) {
    button->click();
    EXPECT_EQ(ShownClass().toStdString(), expected) << TestDialogs.texts().join("|").toStdString();
    return ShownClass() == expected;
  }

  // The OFD page (OfdPage) or the user page on screen.
  void ShowTextPage(bool OfdPage) {
    if (OfdPage)
      GoTo<TfmOFDParams>();
    else
      GoTo<TfmUserParams>();
  }
  // Its edits filled with values it takes.
  void FillGood(bool OfdPage) {
    const char* const ofd[][2] = {
        {"edtOFDServer", "f1.ofd"}, {"edtOFDPort", "7777"},      {"edtOFDName", "ОФД"},
        {"edtOFDUrl", "example.org"},    {"edtINNOFD", "0012345673"}, {"edtTaxOfficeURL", "www.nalog.gov.ru"},
        {"edtServerKM", "km.ofd"},  {"edtPortKM", "7790"},       {"edtSenderEmail", "k@t.example"}};
    const char* const user[][2] = {{"edtUser", "ООО"},         {"edtOperator", "Иванов"},    {"edtAddress", "Москва"},
                                   {"edtPaymentPlace", "Зал"}, {"edtSenderEmail", "k@t.example"}, {"edtCashierINN", ""}};
    if (OfdPage)
      for (const auto& [edit, value] : ofd) Edit(edit)->setText(QString::fromUtf8(value));
    else
      for (const auto& [edit, value] : user) Edit(edit)->setText(QString::fromUtf8(value));
  }

  // One edit changed from good values; "Далее >" shows the error and stays.
  struct ErrorCase {
    const char* edit;
    const char* value;
    const char* error;
  };
  void ExpectErrors(const std::vector<ErrorCase>& cases, const std::function<void()>& fillGood) {
    const QString page = ShownClass();
    for (const auto& c : cases) {
      fillGood();
      Edit(c.edit)->setText(QString::fromUtf8(c.value));
      TestDialogs.messages.clear();
      ClickNext();
      EXPECT_EQ(TestDialogs.texts(), QStringList{QString::fromUtf8(c.error)}) << c.edit << " " << c.value;
      EXPECT_EQ(ShownClass(), page);
    }
  }
};

TEST_F(InputPagesTest, FFDPageAsksBeforeFFD12OnOlderFirmware) {
  World::instance().device().state<zentor::EcrStatus>().softVersion = "C.1";
  ClearJournal();
  GoTo<TfmFFD>();
  EXPECT_EQ(Title(), "Версия ФФД");
  EXPECT_EQ(Actions(), kIsCashCore + ReadField(17, 1, 17) + Strings({"Disconnect()"}));
  auto* combo = OnPage<QComboBox>("cbbFFD");
  EXPECT_EQ(combo->currentText(), "ФФД 1.2");  // the register's table 17 field 17 is 4

  ClearJournal();
  ClickNext();  // the default answer is Cancel
  EXPECT_EQ(Actions(), kIsCashCore + Strings({"GetECRStatus()", "Disconnect()"}));
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(TestDialogs.messages[0].caption, "Внимание!");
  EXPECT_EQ(TestDialogs.messages[0].text,
            "Установленная в ККТ версия прошивки\nскорее всего несовместима ФФД 1.2\nВы уверены, что хотите продолжить?");
  EXPECT_EQ(ShownClass(), "TfmFFD");

  TestDialogs.answers.push_back(QMessageBox::Ok);
  ClickNext();
  EXPECT_EQ(Controller().RegParams.FFD, 4);
  EXPECT_EQ(ShownClass(), "TfmOFDParams");

  // FFD 1.05 and a known firmware pass without a question.
  for (const char* version : {"C.1", "D.7", "C.4"}) {
    World::instance().device().state<zentor::EcrStatus>().softVersion = version;
    GoTo<TfmFFD>();
    OnPage<QComboBox>("cbbFFD")->setCurrentIndex(std::string(version) == "C.1" ? 0 : 1);
    const size_t asked = TestDialogs.messages.size();
    ClickNext();
    EXPECT_EQ(TestDialogs.messages.size(), asked) << version;
    EXPECT_EQ(ShownClass(), "TfmOFDParams") << version;
  }
}

// "< Назад" from the OFD page finds the version the user picked, not the register's again.
TEST_F(InputPagesTest, FFDPickStaysOnTheWayBack) {
  GoTo<TfmFFD>();
  auto* combo = OnPage<QComboBox>("cbbFFD");
  ASSERT_EQ(combo->currentText(), "ФФД 1.2");  // the register's table 17 field 17 is 4
  combo->setCurrentIndex(combo->findData(2));
  ClickNext();
  ASSERT_EQ(ShownClass(), "TfmOFDParams");
  PrevButton()->click();
  ASSERT_EQ(ShownClass(), "TfmFFD");
  EXPECT_EQ(combo->currentText(), "ФФД 1.05");
}

class OFDPageTest : public InputPagesTest {
 protected:
  QString Templates() { return TemplatesFolder(); }
  void WriteTemplate(const QString& name, const TOFDTemplate& values) {
    SaveOFDTemplate((Templates() + name).toStdString(), values);
  }
  QStringList ComboItems() {
    QStringList items;
    auto* combo = OnPage<QComboBox>("cbTemplate");
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
  void Choose(int index) {
    auto* combo = OnPage<QComboBox>("cbTemplate");
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  void Fill(const char* server, const char* port, const char* name, const char* url, const char* inn,
            const char* tax, const char* email) {
    const char* values[] = {server, port, name, url, inn, tax, email};
    const char* edits[] = {"edtOFDServer", "edtOFDPort", "edtOFDName", "edtOFDUrl", "edtINNOFD", "edtTaxOfficeURL",
                           "edtSenderEmail"};
    for (int i = 0; i < 7; ++i) Edit(edits[i])->setText(QString::fromUtf8(values[i]));
  }
};

TEST_F(OFDPageTest, FreshInstallStillReadsTheRegister) {
  FSTable().at(1, 10) = std::string("ООО ОФД-Пример");
  Controller().RegParams.FFD = 4;
  ClearJournal();
  GoTo<TfmOFDParams>();
  EXPECT_EQ(Title(), "Настройки ОФД");
  EXPECT_EQ(Actions(), ReadField(12, 1, 1, "73") + ReadField(12, 1, 2, "73") + ReadField(11, 1, 10, "72") +
                           ReadField(11, 1, 11, "72") + ReadField(11, 1, 12, "72") + ReadField(12, 1, 5, "73") +
                           ReadField(12, 1, 6, "73") + ReadField(11, 1, 15, "72") + Strings({"Disconnect()"}));
  EXPECT_EQ(ComboItems(), QStringList{"--Выбрать шаблон--"});
  EXPECT_EQ(Edited("edtOFDServer"), "ofd.example.org");
  EXPECT_EQ(Edited("edtOFDPort"), "7777");
  EXPECT_EQ(Edited("edtOFDName"), "ООО ОФД-Пример");
  EXPECT_EQ(Edited("edtTaxOfficeURL"), "www.nalog.gov.ru");
  EXPECT_EQ(Edited("edtPortKM"), "0");
  EXPECT_TRUE(Edit("edtServerKM")->isEnabled());

  // Values in the registration data win over the register's; without an OFD table its
  // server and port are neither read nor required, and FFD 1.05 has no marking server.
  auto& P = Controller().RegParams;
  Controller().ClearRegParams();  // a new job
  P.OFDEnabled = false;
  P.FFD = 2;
  P.OFDName = "Из данных";
  ClearJournal();
  GoTo<TfmUserParams>();
  GoTo<TfmOFDParams>();
  EXPECT_FALSE(Edit("edtOFDServer")->isEnabled());
  EXPECT_FALSE(Edit("edtServerKM")->isEnabled());
  EXPECT_EQ(Edited("edtOFDName"), "Из данных");
  Fill("", "", "Из данных", "example.org", "0012345673", "www.nalog.gov.ru", "a@b");
  ClickNext();
  EXPECT_TRUE(TestDialogs.texts().isEmpty()) << TestDialogs.texts().join("|").toStdString();
  EXPECT_EQ(ShownClass(), "TfmUserParams");
  EXPECT_EQ(P.OFDPort, 0);
}

TEST_F(OFDPageTest, TemplatesListLoadRestoreAndSave) {
  const TOFDTemplate a = {"a.ofd", "1", "A", "a.test", "0012345673", "www.nalog.gov.ru", "", "", "a@a"};
  const TOFDTemplate viron = {"v.ofd", "2", "В", "v.test", "0012345673", "www.nalog.gov.ru", "", "", "v@v"};
  WriteTemplate("A.xml", a);
  WriteTemplate("ВИРОН (ОФД-В).xml", viron);
  WriteTemplate("Z.xml", a);
  GoTo<TfmOFDParams>();
  EXPECT_EQ(ComboItems(), (QStringList{"--Выбрать шаблон--", "ВИРОН (ОФД-В)", "A", "Z"}));
  const QString shown = Edited("edtOFDServer");
  ClearJournal();
  Choose(1);
  EXPECT_EQ(Edited("edtOFDServer"), "v.ofd");
  EXPECT_EQ(Edited("edtSenderEmail"), "v@v");
  Choose(0);  // back to what the page showed when it opened
  EXPECT_EQ(Edited("edtOFDServer"), shown);
  EXPECT_TRUE(Actions().empty());

  // Saving into a templates folder that is not there yet makes it.
  QDir(Templates()).removeRecursively();
  Edit("edtOFDName")->setText("Новый & <ОФД>");
  TestDialogs.saveFiles.push_back(Templates() + "new");
  OnPage<QPushButton>("btnSaveFile")->click();
  TOFDTemplate saved;
  ASSERT_TRUE(LoadOFDTemplate((Templates() + "new.xml").toStdString(), saved));
  EXPECT_EQ(saved[tfOFDName], "Новый & <ОФД>");
  EXPECT_TRUE(TestDialogs.texts().isEmpty());

  // A broken file and one with another root are reported (the latter by its name) and change
  // nothing, opened or chosen from the list; the list goes on naming what the edits hold.
  QFile broken(Templates() + "broken.xml");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("<OFDParams><OFDName>x</OFDParams>");
  broken.close();
  QFile other(Templates() + "other.xml");
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("<Other><OFDName>x</OFDName></Other>");
  other.close();
  const QString otherRoot =
      "Файл не является шаблоном параметров ОФД (нет корневого элемента \"OFDParams\"): " + Templates() + "other.xml";
  for (const char* name : {"broken.xml", "other.xml"}) {
    TestDialogs.openFiles.push_back(Templates() + name);
    OnPage<QPushButton>("btnOpenFile")->click();
    EXPECT_EQ(Edited("edtOFDName"), "Новый & <ОФД>") << name;
  }
  ASSERT_EQ(TestDialogs.texts().size(), 2);
  EXPECT_TRUE(TestDialogs.texts()[0].startsWith("Ошибка в файле шаблона: "));
  EXPECT_EQ(TestDialogs.texts()[1], otherRoot);

  WriteTemplate("A.xml", a);
  GoTo<TfmUserParams>();
  GoTo<TfmOFDParams>();
  EXPECT_EQ(ComboItems(), (QStringList{"--Выбрать шаблон--", "A", "broken", "new", "other"}));
  Choose(1);
  const QString fromA = Edited("edtOFDName");
  for (int failing : {2, 4}) {
    TestDialogs.messages.clear();
    Choose(failing);
    EXPECT_EQ(TestDialogs.texts().size(), 1) << failing;
    EXPECT_EQ(OnPage<QComboBox>("cbTemplate")->currentText(), "A") << failing;
    EXPECT_EQ(Edited("edtOFDName"), fromA) << failing;
  }
  EXPECT_EQ(TestDialogs.texts(), QStringList{otherRoot});
}

TEST_F(OFDPageTest, NextValidatesAndStores) {
  Controller().RegParams.FFD = 4;
  GoTo<TfmOFDParams>();
  const std::vector<ErrorCase> cases = {
      {"edtOFDServer", "", "Введите значение \"Сервер ОФД\"!"},
      {"edtOFDPort", "", "Введите значение \"Порт сервера ОФД\"!"},
      {"edtOFDName", "", "Введите значение \"Имя ОФД\"!"},
      {"edtOFDUrl", "", "Введите значение \"URL ОФД\"!"},
      {"edtINNOFD", "", "Введите значение \"ИНН ОФД\"!"},
      {"edtTaxOfficeURL", "", "Введите значение \"URL налог. органа\"!"},
      {"edtServerKM", "", "Введите значение \"Сервер KM\"!"},
      {"edtPortKM", "", "Введите значение \"Порт сервера KM\"!"},
      {"edtSenderEmail", "", "Введите значение \"E-mail отправителя\"!"},
      {"edtSenderEmail", "@nobody", "Введен некорректный E-mail отправителя"},
      {"edtINNOFD", "0012345674", "ИНН ОФД не валидный!"},
      {"edtINNOFD", "00123456O3", "Ошибка в ИНН ОФД"},
      {"edtOFDPort", "порт",
       "Некорректное значение поля \"Порт сервера ОФД\": \"порт\"\nНужен номер порта от 1 до 65535"},
      {"edtOFDPort", "70000",
       "Некорректное значение поля \"Порт сервера ОФД\": \"70000\"\nНужен номер порта от 1 до 65535"},
      {"edtPortKM", "0", "Некорректное значение поля \"Порт сервера КМ\": \"0\"\nНужен номер порта от 1 до 65535"},
      {"edtPortKM", "70000",
       "Некорректное значение поля \"Порт сервера КМ\": \"70000\"\nНужен номер порта от 1 до 65535"},
  };
  auto fillGood = [&] {
    Fill("ofd.example.org", "7777", "ОФД-Пример", "example.org", " 0012345673 ", "www.nalog.gov.ru", "kkt@example.org");
    Edit("edtServerKM")->setText("km.example.org");
    Edit("edtPortKM")->setText("7790");
  };
  ExpectErrors(cases, fillGood);
  // Another tax site is asked about; Cancel is an error to correct.
  fillGood();
  Edit("edtTaxOfficeURL")->setText("nalog.example");
  TestDialogs.messages.clear();
  ClickNext();
  EXPECT_EQ(TestDialogs.texts(), (QStringList{"URL налогового органа отличается от \n\"www.nalog.gov.ru\"\nПродолжить?",
                                              "Исправьте URL налогового органа"}));
  TestDialogs.answers.push_back(QMessageBox::Ok);
  ClearJournal();
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmUserParams");
  const auto& P = Controller().RegParams;
  EXPECT_EQ(P.OFDServer, "ofd.example.org");
  EXPECT_EQ(P.OFDPort, 7777);
  EXPECT_EQ(P.OFDINN, " 0012345673 ");
  EXPECT_EQ(P.TaxOfficeURL, "nalog.example");
  EXPECT_EQ(P.ServerKM, "km.example.org");
  EXPECT_EQ(P.PortKM, 7790);
  EXPECT_EQ(P.SenderEmail, "kkt@example.org");

  Controller().IsOFDSettingMode = true;
  GoTo<TfmOFDParams>();
  OFDPageTest::Fill("ofd.example.org", "7777", "ОФД-Пример", "example.org", "0012345673", "www.nalog.gov.ru", "k@t");
  Controller().CurrentPage->Next();
  EXPECT_EQ(Controller().NextPageClass, "TfmSelectNetType");
}

// The link setup job writes the server and port only once both are good: a port the
// register would refuse leaves its server as it was.
TEST_F(OFDPageTest, LinkSetupWritesNothingForAPortOutOfRange) {
  Controller().IsOFDSettingMode = true;
  GoTo<TfmOFDParams>();
  Fill("half.example.org", "70000", "ОФД-Пример", "example.org", "0012345673", "www.nalog.gov.ru", "k@t.example");
  ClearJournal();
  ClickNext();
  EXPECT_EQ(TestDialogs.texts(),
            QStringList{"Некорректное значение поля \"Порт сервера ОФД\": \"70000\"\nНужен номер порта от 1 до 65535"});
  EXPECT_EQ(ShownClass(), "TfmOFDParams");
  EXPECT_TRUE(TableWrites().empty());
  EXPECT_EQ(Table(zentor::kOFDTable).strAt(1, 1), "ofd.example.org");
  EXPECT_EQ(Table(zentor::kOFDTable).intAt(1, 2), 7777);
}

// The edits of the OFD and user pages whose texts the registration writes, and the fields
// it writes them to.
const struct {
  bool ofdPage;
  const char* edit;
  int table, field;
  int size;  // a size for the test, 0: the register's own
} kTextEdits[] = {
    {true, "edtOFDServer", zentor::kOFDTable, 1, 8},    {true, "edtOFDName", zentor::kFSTable, 10, 8},
    {true, "edtOFDUrl", zentor::kFSTable, 11, 8},       {true, "edtTaxOfficeURL", zentor::kFSTable, 13, 8},
    {true, "edtServerKM", zentor::kOFDTable, 5, 8},     {true, "edtSenderEmail", zentor::kFSTable, 15, 8},
    {false, "edtUser", zentor::kFSTable, 7, 8},         {false, "edtOperator", zentor::kFSTable, 8, 8},
    {false, "edtAddress", zentor::kFSTable, 9, 0},      {false, "edtPaymentPlace", zentor::kFSTable, 14, 8},
    {false, "edtSenderEmail", zentor::kFSTable, 15, 8},
};

// Every text the registration writes is measured, in characters, against the register's
// field on the page where it is typed: one too long stays there, naming its field, with
// nothing kept or written (the register's field made 8 characters long, or the address of
// 281 characters against its 256).
TEST_F(InputPagesTest, TextsLongerThanTheRegistersFieldStayOnTheirPage) {
  auto& P = Controller().RegParams;
  P.FFD = 4;
  for (const auto& c : kTextEdits) {
    SCOPED_TRACE(c.edit);
    zentor::TableField& field = Table(c.table).fields[c.field - 1];
    const int own = field.size;
    if (c.size) field.size = c.size;
    const int size = field.size;
    ShowTextPage(c.ofdPage);
    const QString page = ShownClass();
    FillGood(c.ofdPage);
    // Characters, not bytes: Cyrillic as long as the field passes (another tax site is asked about).
    const bool asked = std::string(c.edit) == "edtTaxOfficeURL";
    // An e-mail address is one: Cyrillic on both sides of its "@".
    const auto text = [](int n) { return QString(n - 2, QChar(0x0416)) + "@" + QChar(0x0416); };
    Edit(c.edit)->setText(text(size));
    TestDialogs.messages.clear();
    if (asked) TestDialogs.answers.push_back(QMessageBox::Ok);
    ClickNext();
    EXPECT_NE(ShownClass(), page) << TestDialogs.texts().join("|").toStdString();
    const QString tooLong = text(size + 1);
    ShowTextPage(c.ofdPage);
    FillGood(c.ofdPage);
    Edit(c.edit)->setText(tooLong);
    const TRegParams before = P;
    TestDialogs.messages.clear();
    if (asked) TestDialogs.answers.push_back(QMessageBox::Ok);
    ClearJournal();
    ClickNext();
    ASSERT_EQ(ShownClass(), page);
    ASSERT_FALSE(TestDialogs.texts().isEmpty());
    const QString caption = CaptionOf(Edit(c.edit))->text().chopped(1);
    EXPECT_EQ(TestDialogs.texts().last().toStdString(),
              QString("Некорректное значение поля \"%1\": \"%2\"\nНе более %3 символов")
                  .arg(caption, tooLong)
                  .arg(size)
                  .toStdString());
    EXPECT_TRUE(TableWrites().empty());
    EXPECT_EQ(P.User, before.User);
    EXPECT_EQ(P.OFDServer, before.OFDServer);
    EXPECT_EQ(P.SenderEmail, before.SenderEmail);
    field.size = own;
  }
}

// The register keeps each text on one line: a control character in one (a line feed or a tab
// pasted in, any other below the blank) stays on the page where it is typed, naming the field
// and showing where the character is, with nothing kept or written. Characters the register's
// code page lacks are taken, as before.
TEST_F(InputPagesTest, ControlCharactersStayOnTheirPage) {
  auto& P = Controller().RegParams;
  P.FFD = 4;
  const struct {
    const char* typed;
    const char* shown;
  } controls[] = {{"ООО\nвторая строка", "ООО␊вторая строка"}, {"Зал\t1", "Зал␉1"}, {"\r", "␍"},
                  {"a\x01", "a␁"}, {"\x1F", "␟"}, {"\x7F", "␡"}};
  for (const auto& e : kTextEdits) {
    SCOPED_TRACE(e.edit);
    // Another tax site is asked about before the texts are checked.
    const bool asked = std::string(e.edit) == "edtTaxOfficeURL";
    // An e-mail address is one with each of these before its "@".
    const QString at = QString(e.edit).contains("Email") ? "@t.example" : "";
    for (const auto& c : controls) {
      ShowTextPage(e.ofdPage);
      const QString page = ShownClass();
      FillGood(e.ofdPage);
      Edit(e.edit)->setText(QString::fromUtf8(c.typed) + at);
      const TRegParams before = P;
      TestDialogs.messages.clear();
      if (asked) TestDialogs.answers.push_back(QMessageBox::Ok);
      ClearJournal();
      ClickNext();
      ASSERT_EQ(ShownClass(), page) << c.shown;
      const QString caption = CaptionOf(Edit(e.edit))->text().chopped(1);
      EXPECT_EQ(TestDialogs.texts().last().toStdString(),
                QString("Некорректное значение поля \"%1\": \"%2\"\nБез перевода строки, табуляции и других "
                        "управляющих символов")
                    .arg(caption, QString::fromUtf8(c.shown) + at)
                    .toStdString());
      EXPECT_TRUE(TableWrites().empty());
      EXPECT_EQ(P.User, before.User);
      EXPECT_EQ(P.OFDName, before.OFDName);
      EXPECT_EQ(P.SenderEmail, before.SenderEmail);
    }
    ShowTextPage(e.ofdPage);
    const QString page = ShownClass();
    FillGood(e.ofdPage);
    const QString odd = "ИП Ёлкин №1 «Ёж» € 😀 ԱԲԳ" + at;
    Edit(e.edit)->setText(odd);
    TestDialogs.messages.clear();
    if (asked) TestDialogs.answers.push_back(QMessageBox::Ok);
    ClickNext();
    EXPECT_NE(ShownClass(), page) << TestDialogs.texts().join("|").toStdString();
  }
}

// The register keeps its texts in its code page, where a character it lacks is a "?". Such a
// text is kept as typed, and the preview shows it as the register will keep it, naming the
// fields that lose characters; "Ё" and "№" are the code page's own.
TEST_F(InputPagesTest, PreviewShowsTheTextsAsTheRegisterKeepsThem) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"ИП Ёлкин №1", "ИП Ёлкин №1"}, {"ООО «Ёлка»", "ООО ?Ёлка?"}, {"Цена 5 €", "Цена 5 ?"},
      {"Кафе 😀", "Кафе ?"},           {"ԱԲԳ", "???"},
  };
  auto& P = Controller().RegParams;
  P.FFD = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString typed = QString::fromUtf8(c.typed), kept = QString::fromUtf8(c.kept);
    for (bool ofdPage : {true, false}) {
      ShowTextPage(ofdPage);
      FillGood(ofdPage);
      Edit(ofdPage ? "edtOFDName" : "edtUser")->setText(typed);
      TestDialogs.messages.clear();
      ClickNext();
      ASSERT_NE(ShownClass(), ofdPage ? "TfmOFDParams" : "TfmUserParams")
          << TestDialogs.texts().join("|").toStdString();
    }
    EXPECT_EQ(P.User, c.typed);
    EXPECT_EQ(P.OFDName, c.typed);
    GoTo<TfmFiscalizationBefore>();
    const QStringList lines = OnPage<QPlainTextEdit>("Memo")->toPlainText().split('\n');
    for (const char* label : {"Пользователь:", "Имя ОФД:"})
      EXPECT_TRUE(lines.contains(QString(label).leftJustified(24) + ": " + kept)) << label;
    auto* note = OnPage<QLabel>("lblCodePage");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->isVisible(), typed != kept);
    if (typed != kept) {
      EXPECT_EQ(note->text().toStdString(),
                "В кодировке ККТ нет некоторых символов, вместо них будет записан знак \"?\": Пользователь, Имя ОФД");
    }
  }
}

TEST_F(InputPagesTest, UserPageFillsValidatesAndStores) {
  auto& P = Controller().RegParams;
  P.FFD = 4;
  P.Cashier = "Петров";
  ClearJournal();
  GoTo<TfmUserParams>();
  EXPECT_EQ(Title(), "Настройки места установки ККТ");
  EXPECT_EQ(Actions(), ReadField(11, 1, 7, "72") + ReadField(11, 1, 9, "72") + ReadField(11, 1, 14, "72") +
                           Strings{"Disconnect()"});
  EXPECT_EQ(Edited("edtUser"), "ООО \"ЭМУЛЯТОР\"");
  EXPECT_EQ(Edited("edtOperator"), "Петров");
  EXPECT_EQ(Edited("edtPaymentPlace"), "Торговый зал");

  const std::vector<ErrorCase> cases = {
      {"edtUser", "", "Введите значение \"Наименование организации\"!"},
      {"edtOperator", "", "Введите значение \"Имя оператора\"!"},
      {"edtAddress", "", "Введите значение \"Адрес организации\"!"},
      {"edtSenderEmail", "", "Введите значение \"E-mail отправителя\"!"},
      {"edtSenderEmail", "kkt@", "Введен некорректный E-mail отправителя"},
      {"edtCashierINN", "500100732258", "Введен невалидный \"ИНН кассира\" !"},
      {"edtCashierINN", "50010073225x", "Введен невалидный \"ИНН кассира\" !"},
  };
  auto fillGood = [&] {
    Edit("edtUser")->setText("ООО Ромашка");
    Edit("edtOperator")->setText("Иванов");
    Edit("edtAddress")->setText("г. Москва");
    Edit("edtPaymentPlace")->setText("Зал");
    Edit("edtSenderEmail")->setText("kkt@romashka.example");
    Edit("edtCashierINN")->setText("500100732259");
  };
  ExpectErrors(cases, fillGood);
  // An empty payment place is asked about; Cancel makes it required.
  fillGood();
  Edit("edtPaymentPlace")->clear();
  TestDialogs.messages.clear();
  TestDialogs.answers.push_back(QMessageBox::Cancel);
  ClickNext();
  EXPECT_EQ(TestDialogs.texts(),
            (QStringList{"Не введено место расчета\nПродолжить?\n", "Введите значение \"Место расчетов\"!"}));
  // With neither address nor place the question and the address check are skipped.
  Edit("edtAddress")->clear();
  TestDialogs.messages.clear();
  ClearJournal();
  ClickNext();
  EXPECT_TRUE(TestDialogs.texts().isEmpty());
  EXPECT_EQ(ShownClass(), "TfmINN");
  EXPECT_EQ(P.User, "ООО Ромашка");
  EXPECT_EQ(P.Cashier, "Иванов");
  EXPECT_EQ(P.Address, "");
  EXPECT_EQ(P.CashierINN, "500100732259");
  EXPECT_EQ(P.SenderEmail, "kkt@romashka.example");
}

// What the user left on the OFD page stays on the way back and forward; the marking code
// server follows the FFD chosen further back, and the registration data gets what it shows.
TEST_F(OFDPageTest, KeepsWhatTheUserLeft) {
  auto pickFFD = [&](int code) {
    auto* ffd = OnPage<QComboBox>("cbbFFD");
    ffd->setCurrentIndex(ffd->findData(code));
  };
  GoTo<TfmFFD>();
  pickFFD(4);
  ASSERT_TRUE(Step(NextButton(), "TfmOFDParams"));
  Edit("edtOFDName")->setText("ООО ОФД-Пример");
  Edit("edtServerKM")->setText("km.example.org");
  Edit("edtPortKM")->setText("7790");
  ASSERT_TRUE(Step(PrevButton(), "TfmFFD"));
  ASSERT_TRUE(Step(NextButton(), "TfmOFDParams"));
  EXPECT_EQ(Edited("edtOFDName"), "ООО ОФД-Пример");
  EXPECT_EQ(Edited("edtServerKM"), "km.example.org");
  // FFD 1.05 withholds the marking code server; FFD 1.2 offers the user's again.
  ASSERT_TRUE(Step(PrevButton(), "TfmFFD"));
  pickFFD(2);
  ASSERT_TRUE(Step(NextButton(), "TfmOFDParams"));
  EXPECT_FALSE(Edit("edtServerKM")->isEnabled());
  EXPECT_EQ(Edited("edtServerKM"), "");
  EXPECT_EQ(Edited("edtOFDName"), "ООО ОФД-Пример");
  ASSERT_TRUE(Step(PrevButton(), "TfmFFD"));
  pickFFD(4);
  ASSERT_TRUE(Step(NextButton(), "TfmOFDParams"));
  EXPECT_TRUE(Edit("edtServerKM")->isEnabled());
  EXPECT_EQ(Edited("edtServerKM"), "km.example.org");
  EXPECT_EQ(Edited("edtPortKM"), "7790");
  Edit("edtOFDUrl")->setText("ofd.example.org");
  Edit("edtINNOFD")->setText("0012345673");
  Edit("edtSenderEmail")->setText("kkt@example.org");
  ASSERT_TRUE(Step(NextButton(), "TfmUserParams"));
  const auto& P = Controller().RegParams;
  EXPECT_EQ(P.OFDName, "ООО ОФД-Пример");
  EXPECT_EQ(P.ServerKM, "km.example.org");
  EXPECT_EQ(P.PortKM, 7790);
}

// What the user left on the user page stays when the OFD page is passed again unchanged; a new
// sender e-mail given there shows here.
TEST_F(OFDPageTest, UserPageKeepsWhatTheUserLeft) {
  Controller().RegParams.FFD = 2;
  GoTo<TfmOFDParams>();
  Fill("ofd.example.org", "7777", "ООО ОФД-Пример", "ofd.example.org", "0012345673", "www.nalog.gov.ru",
       "kkt@example.org");
  ASSERT_TRUE(Step(NextButton(), "TfmUserParams"));
  EXPECT_EQ(Edited("edtSenderEmail"), "kkt@example.org");
  Edit("edtUser")->setText("ООО Ромашка");
  Edit("edtOperator")->setText("Иванов");
  Edit("edtSenderEmail")->setText("shop@example.org");
  ASSERT_TRUE(Step(PrevButton(), "TfmOFDParams"));
  EXPECT_EQ(Edited("edtSenderEmail"), "kkt@example.org");
  ASSERT_TRUE(Step(NextButton(), "TfmUserParams"));
  EXPECT_EQ(Edited("edtUser"), "ООО Ромашка");
  EXPECT_EQ(Edited("edtSenderEmail"), "shop@example.org");
  ASSERT_TRUE(Step(PrevButton(), "TfmOFDParams"));
  Edit("edtSenderEmail")->setText("ofd@example.org");
  ASSERT_TRUE(Step(NextButton(), "TfmUserParams"));
  EXPECT_EQ(Edited("edtSenderEmail"), "ofd@example.org");
  EXPECT_EQ(Edited("edtUser"), "ООО Ромашка");
  EXPECT_EQ(Edited("edtOperator"), "Иванов");
  ASSERT_TRUE(Step(NextButton(), "TfmINN"));
  const auto& P = Controller().RegParams;
  EXPECT_EQ(P.User, "ООО Ромашка");
  EXPECT_EQ(P.Cashier, "Иванов");
  EXPECT_EQ(P.SenderEmail, "ofd@example.org");
}

}  // namespace
