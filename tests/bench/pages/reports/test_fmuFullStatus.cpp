/*
 * Tests the full-status dump page against a simulated device. SetUp fixes the clock, the locale
 * and the operation-register script, and it installs a field-name hook, so each test can compare
 * exact memo lines and the driver call journal. The dump reads the status and the model
 * parameters, then each table up to the first missing one, then the cash and operation registers,
 * and it ends on an error code, a scripted failure or the "Прервать" button. The file also checks
 * saving the memo to disk, including a write that fails only when the file is closed.
 */
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <csignal>
#include <sys/resource.h>

#include "TempDir.h"
#include "PageFixture.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"
#include "fmuFullStatus.h"

using namespace zentor;

namespace {

// A space followed by 52 dashes: the line the dump prints between its sections.
const QString kSeparator = " " + QString(52, '-');

// Set while a test wants "Прервать" pressed when the dump reads a field name of table 2.
TfmFullStatus* gInterruptPage = nullptr;

class FullStatusTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Sets the Russian locale, so decimals use a comma, as in the expected "3,05" battery voltage.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    World& w = World::instance();
    // Fixes the device clock, so the Дата and Время lines of the dump can be compared exactly.
    w.device().state<EcrStatus>().dateTime = encodeDateTime(2026, 12, 14, 16, 30, 5);
    // Runs on every read of FieldName. During table 2 it clicks "Прервать" in the middle of the
    // dump, but only while a test has set gInterruptPage.
    w.addReader("FieldName", [](CallContext& c) {
      if (gInterruptPage && c.getInt("TableNumber") == 2) Click(gInterruptPage, "btnInterrupt");
    });
    // A device of three operation registers.
    w.script("GetOperationReg", {0, 0, 0, 51});
    // Each test builds its own page after the scripts and hooks are in place, then clears the
    // journal, so the page's own start-up calls are not counted.
    page = MakePageOnMain<TfmFullStatus>();
    ClearJournal();
  }
  void TearDown() override {
    gInterruptPage = nullptr;
    // Resets the default locale to C, so later tests do not inherit the Russian number format.
    QLocale::setDefault(QLocale::c());
    PageTest::TearDown();
  }
  static EcrStatus& status() { return World::instance().device().state<EcrStatus>(); }
  static void setParam(int n, TVariant v) { modelParams(World::instance().device()).params[n].value = std::move(v); }
  QPlainTextEdit* memo() { return Find<QPlainTextEdit>(page, "Memo"); }
  QStringList lines() { return memo()->toPlainText().split('\n'); }
  // Field values are either integers or strings. The function formats the value the way the dump
  // prints it after the colon.
  static QString fieldText(const FieldValue& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return QString::number(*i);
    return QString::fromStdString(std::get<std::string>(v));
  }
  // Counts the calls with the exact given name in the journal, for example each GetCashReg call.
  static int count(const Strings& calls, const char* name) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }

  TfmFullStatus* page = nullptr;
};

TEST_F(FullStatusTest, DumpOfADeviceWithAnFNEndsAfterTheLastOperationRegister) {
  // The device keeps the FN defaults, so the dump goes through the FN path.
  Click(page, "btnFullEcrStatus");
  const Strings a = Actions();
  ASSERT_GE(a.size(), 8u);
  EXPECT_EQ(Strings(a.begin(), a.begin() + 8),
            (Strings{"GetDeviceMetrics()", "GetECRStatus()", "ModelParamNumber=28", "ReadModelParamValue()",
                     "ModelParamNumber=71", "ReadModelParamValue()", "GetDeviceMetrics()", "GetShortECRStatus()"}));
  const QStringList l = lines();
  EXPECT_EQ(l.mid(0, 12), (QStringList{"", kSeparator, " Полное состояние", kSeparator, "", kSeparator,
                                       " Запрос состояния:", kSeparator, " Режим: ", " 4, Закрытая смена", kSeparator,
                                       " Версия ПО               : C.4"}));
  for (const char* line : {" Дата ПО                 : 01.06.2026", " Интерфейс подключения   : 0",
                           " Дата                    : 14.12.2026", " Время                   : 16:30:05",
                           " ИНН                     : 7701234560", " Флаги                   : 0292h, 658",
                           " Напряжение батареи, В   : 3,05", " Напряжение источника, В : 24,2",
                           " Кодовая страница    : 2", " 30.02. Имя:СИС. АДМИНИСТРАТОР", " ДЕНЕЖНЫЕ РЕГИСТРЫ:",
                           " ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"})
    EXPECT_TRUE(l.contains(line)) << line;
  Table& t = deviceTables(World::instance().device()).tables.at(1);
  // Builds the header line from table 1's own name, row count and field count, so the test follows
  // whatever table the device defines.
  const int table1 = l.indexOf(QString(" ТАБЛИЦА 1. %1. Рядов:%2 Полей:%3")
                                   .arg(QString::fromStdString(t.name))
                                   .arg(t.rows)
                                   .arg(t.fields.size()));
  ASSERT_GT(table1, 0);
  // After the header come the column legend and a separator. Then comes row 1 field 1, written
  // "01.01." with two digits each, followed by the field name and its value.
  EXPECT_EQ(l.mid(table1 + 1, 3),
            (QStringList{" Ряд.Поле. Наименование:Значение", kSeparator,
                         " 01.01. " + QString::fromStdString(t.fields[0].name) + ":" + fieldText(t.at(1, 1))}));
  // No fiscal-memory lines and no serial number on a device with an FN.
  for (const char* text : {"ФП", "ЭКЛЗ", "Режим АСПД"}) EXPECT_FALSE(memo()->toPlainText().contains(text)) << text;
  EXPECT_FALSE(l.contains(" Заводской номер         : 0012345678901234"));
  // Every table up to the first missing one, each field read once.
  const Strings calls = Calls();
  // Cash registers 0 to 255 are each read once, which gives 256 calls.
  EXPECT_EQ(count(calls, "GetCashReg"), 256);
  // Under the SetUp script the first three reads succeed and the fourth returns 51, so operation
  // registers 0 to 2 are printed.
  EXPECT_EQ(count(calls, "GetOperationReg"), 4);
  EXPECT_EQ(l.at(l.indexOf(" ДЕНЕЖНЫЕ РЕГИСТРЫ:") + 1), " " + QString(54, '-'));
  // " %3d.%-44s : %s" of number, name and amount.
  const QString cash0 = l.at(l.indexOf(" ДЕНЕЖНЫЕ РЕГИСТРЫ:") + 2);
  // The format " %3d." gives a leading space, then "  0", then the dot, which is five characters.
  // The 44-character name follows, so " : " starts at column 49.
  EXPECT_EQ(cash0.left(5), "   0.");
  EXPECT_EQ(cash0.mid(49, 3), " : ");
  EXPECT_EQ(l.last(), "Operation aborted");
  EXPECT_EQ(l.at(l.size() - 2).left(5), "   2.");
  EXPECT_EQ(l.at(l.size() - 2).mid(49, 3), " : ");
  // The last six lines are the heading, the separator, registers 0 to 2 and "Operation aborted".
  EXPECT_EQ(l.mid(l.size() - 6, 2), (QStringList{" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:", kSeparator}));
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_TRUE(Find<QPushButton>(page, "btnFullEcrStatus")->isEnabled());
  // After the dump the memo cursor is back at the top.
  EXPECT_EQ(memo()->textCursor().position(), 0);
}

TEST_F(FullStatusTest, DeviceWithoutAnFNAndWithACashCore) {
  // Parameter 71 is false and parameter 28 is true, which makes the dump print the fiscal-memory
  // and EKLZ lines checked below.
  setParam(71, TVariant(false));
  setParam(28, TVariant(true));
  // Only the ASPD bit is set in the extended flags, so only the "Режим АСПД" line reads [да] among
  // the flag lines.
  status().fmFlagsEx = 1 << kIsASPDMode;
  status().fmResultCode = 2;
  Click(page, "btnFullEcrStatus");
  const QStringList l = lines();
  for (const char* line : {" Версия ПО ФП            : F.1", " Заводской номер         : 0012345678901234",
                           " Флаги ФП                : 01h, 1", " Доп. Флаги ФП           : 04h, 4",
                           " ЭКЛЗ есть                        : [нет]", " Ошибка ФП               : 2",
                           " Ошибка ЭКЛЗ             : 0"})
    EXPECT_TRUE(l.contains(line)) << line;
  // The ASPD line sits between the "ФП1 есть" line and the two damage lines, and a separator
  // closes the group.
  const int core = l.indexOf(" Режим АСПД                       : [да]");
  ASSERT_GT(core, 0);
  EXPECT_EQ(l.at(core - 1), " ФП1 есть                         : [да]");
  EXPECT_EQ(l.mid(core + 1, 3), (QStringList{" Повреждены 3 или более записей   : [нет]",
                                             " Повреждена запись фискализации   : [нет]", kSeparator}));
}

TEST_F(FullStatusTest, InterruptDuringTheTablesStopsAtTheNextField) {
  // The hook clicks "Прервать" while the name of table 2's first field is being read. That field
  // is still read and printed, and the dump stops before the next field.
  gInterruptPage = page;
  Click(page, "btnFullEcrStatus");
  const QStringList l = lines();
  EXPECT_EQ(l.last(), "<Прервано пользователем>");
  EXPECT_EQ(l.at(l.size() - 2), " 01.01. Пароль:1");
  const Strings calls = Calls();
  // The read in progress finishes and no read follows it, so the registers are never reached.
  EXPECT_EQ(calls.back(), "ReadTable");
  EXPECT_EQ(count(calls, "GetCashReg"), 0);
  // A new dump starts with the flag cleared.
  gInterruptPage = nullptr;
  // The flag is cleared at the start of each dump, so this run goes to its normal end.
  Click(page, "btnFullEcrStatus");
  EXPECT_EQ(lines().last(), "Operation aborted");
}

TEST_F(FullStatusTest, EmptyTableAndATableError) {
  Tables& tables = deviceTables(World::instance().device());
  const int last = tables.tables.rbegin()->first;
  // Adds a table with zero rows and one field right after the last table, so the dump prints its
  // header with no rows. The next number is missing, so the table loop stops there.
  tables.add(last + 1, "Пустая", 0).addIntField("Поле", 1, 0, 1);
  Click(page, "btnFullEcrStatus");
  QStringList l = lines();
  const int empty = l.indexOf(QString(" ТАБЛИЦА %1. Пустая. Рядов:0 Полей:1").arg(last + 1));
  ASSERT_GT(empty, 0);
  // An empty table prints only its legend, a separator and a blank line. The cash-register heading
  // follows straight after.
  EXPECT_EQ(l.mid(empty + 1, 3), (QStringList{" Ряд.Поле. Наименование:Значение", kSeparator, ""}));
  EXPECT_EQ(l.at(empty + 4), " ДЕНЕЖНЫЕ РЕГИСТРЫ:");

  // Any other failure than "no such table" ends the dump before the registers.
  World::instance().script("ReadTable", {0, 0, 5});
  ClearJournal();
  Click(page, "btnFullEcrStatus");
  l = lines();
  EXPECT_EQ(l.last(), "Operation aborted");
  // The second field read without its value, then the third failed.
  EXPECT_TRUE(l.at(l.size() - 2).startsWith(" 01.02. ")) << l.at(l.size() - 2).toStdString();
  EXPECT_EQ(count(Calls(), "GetCashReg"), 0);
}

TEST_F(FullStatusTest, FailedCashRegisterNamesTheError) {
  // The third cash read, for register 2, fails with 51. The dump ends with the code and its
  // description, and operation registers are never read.
  World::instance().script("GetCashReg", {0, 0, 51});
  Click(page, "btnFullEcrStatus");
  const QStringList l = lines();
  EXPECT_EQ(l.last(), "<Прервано в результате ошибки: 51 Некорректный параметр в команде>");
  EXPECT_EQ(l.at(l.size() - 2).left(5), "   1.");
  EXPECT_EQ(count(Calls(), "GetOperationReg"), 0);
}

TEST_F(FullStatusTest, FirstStatusFailureEndsTheDumpAtOnce) {
  // The first status request fails, so only the title block and "Operation aborted" are printed.
  // Only two driver calls are made.
  World::instance().script("GetECRStatus", {-1});
  Click(page, "btnFullEcrStatus");
  EXPECT_EQ(lines(), (QStringList{"", kSeparator, " Полное состояние", kSeparator, "Operation aborted"}));
  EXPECT_EQ(Calls(), (Strings{"GetDeviceMetrics", "GetECRStatus"}));
}

TEST_F(FullStatusTest, SaveWritesTheMemoInTheAnsiCodePage) {
  TempDir dir;
  const QString file = QString::fromStdString(dir.path("status.txt"));
  // Before any dump the file is empty; an existing file is replaced.
  writeAll(dir.path("status.txt"), "old content");
  // Each queued name answers one save dialog. An empty list means the dialog is cancelled.
  TestDialogs.saveFiles = {file};
  Click(page, "btnSaveToFile");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // An empty memo writes an empty file, and the previous content is gone.
  EXPECT_EQ(f.readAll(), QByteArray());
  f.close();

  // A failing status request gives a short memo that is known in advance.
  World::instance().script("GetECRStatus", {-1});
  Click(page, "btnFullEcrStatus");
  TestDialogs.saveFiles = {file};
  Click(page, "btnSaveToFile");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray data = f.readAll();
  // Each line ends in CR LF, including the last one, and the Cyrillic text is written as single
  // bytes of the ANSI code page.
  EXPECT_EQ(data, "\r\n" + kSeparator.toLatin1() + "\r\n \xCF\xEE\xEB\xED\xEE\xE5 \xF1\xEE\xF1\xF2\xEE\xFF\xED\xE8\xE5\r\n" +
                      kSeparator.toLatin1() + "\r\nOperation aborted\r\n");
  EXPECT_TRUE(Actions().size() == 2u);  // saving calls no driver method

  // A cancelled dialog writes nothing; a file that cannot be written is an error box.
  Click(page, "btnSaveToFile");
  const QString missing = QString::fromStdString(dir.path("missing/status.txt"));
  TestDialogs.saveFiles = {missing};
  // The directory does not exist, so the write fails with exactly one message box, which begins
  // with the standard write-failed text for that path.
  Click(page, "btnSaveToFile");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith(WriteFailedText(missing)));
}

TEST_F(FullStatusTest, AWriteThatDoesNotReachTheDiskIsAnErrorAndKeepsTheOldFile) {
  TempDir dir;
  const std::string file = dir.path("status.txt");
  writeAll(file, "old content");
  World::instance().script("GetECRStatus", {-1});
  Click(page, "btnFullEcrStatus");
  TestDialogs.saveFiles = {QString::fromStdString(file)};
  // Files may not grow past 4 bytes now, as on a full disk: the data stays in the buffer
  // until the file is closed, and only then does the write fail.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny = old;
  tiny.rlim_cur = 4;
  // Limits the files this process may write to 4 bytes. The limit is put back straight after the
  // click, before any assertion can return early.
  setrlimit(RLIMIT_FSIZE, &tiny);
  Click(page, "btnSaveToFile");
  setrlimit(RLIMIT_FSIZE, &old);
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith(WriteFailedText(file)))
      << TestDialogs.messages[0].text.toStdString();
  // The target keeps its old bytes, so a failed save never leaves a truncated file behind.
  EXPECT_EQ(readAll(file), "old content");
}

}  // namespace
