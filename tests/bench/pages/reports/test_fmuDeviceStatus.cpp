/*
 * Tests the device-status page, whose buttons each call a driver method and write a plain-text
 * report into a read-only memo. The status reports also read model parameters after the status
 * call, and those values decide which extra blocks the report carries. SetUp fixes the Russian
 * locale and the device's date-time before building the page; TearDown puts the C locale back.
 * Reports begin with a newline and a framed heading, so data lines start at index 4 of lines(). A
 * failed driver call leaves the memo empty and puts the error in the result panel.
 */
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "PageFixture.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Status.h"
#include "fmuDeviceStatus.h"

using namespace zentor;

namespace {

// The default register: FN, no cash core, no SKNO, shift closed, on RS-232.
const QString kLongStatus =
    "\n"
    " ----------------------------------------\n"
    " Запрос состояния:\n"
    " ----------------------------------------\n"
    " Режим: \n"
    "  4, Закрытая смена\n"
    " ----------------------------------------\n"
    " Версия ПО                 : C.4\n"
    " Сборка ПО                 : 27310\n"
    " Дата ПО                   : 01.06.2026\n"
    " ----------------------------------------\n"
    " Подрежим                  : 0, Бумага есть\n"
    " Статус режима             : 0\n"
    " Номер ККМ в зале          : 1\n"
    " Номер документа           : 1\n"
    " Интерфейс подключения     : 0, RS-232\n"
    " Последняя закрытая смена  : 0\n"
    " Дата                      : 14.12.2026\n"
    " Время                     : 16:30:05\n"
    " Заводской номер           : 0012345678901234\n"
    " ИНН                       : 7701234560\n"
    " ----------------------------------------\n"
    " Флаги кассовой техники    : 0292h, 658\n"
    " ----------------------------------------\n"
    " Увеличенная точность количества  : [нет]\n"
    " Бумага на выходе из накопителя   : [нет]\n"
    " Бумага на входе в накопитель     : [нет]\n"
    " Денежный ящик открыт             : [нет]\n"
    " Крышка корпуса поднята           : [нет]\n"
    " Рычаг термоголовки чека опущен   : [да]\n"
    " Рычаг термоголовки журнала опущен: [нет]\n"
    " Оптический датчик чека           : [да]\n"
    " Оптический датчик журнала        : [нет]\n"
    " 2 знака после запятой в цене     : [да]\n"
    " Нижний датчик ПД                 : [нет]\n"
    " Верхний датчик ПД                : [нет]\n"
    " Рулон чековой ленты              : [да]\n"
    " Рулон контрольной ленты          : [нет]\n"
    " ----------------------------------------";

// Each test starts from the default register described above kLongStatus, changed only through
// status() and setParam().
class DeviceStatusTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Set before the page is built, so numbers such as the battery voltage come out with a decimal
    // comma ("3,00").
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Matches the "Дата" and "Время" rows of kLongStatus.
    status().dateTime = encodeDateTime(2026, 12, 14, 16, 30, 5);
    page = MakePageOnMain<TfmDeviceStatus>();
    ClearJournal();
  }
  void TearDown() override {
    // Restored so the Russian default does not leak into tests that run after this one.
    QLocale::setDefault(QLocale::c());
    PageTest::TearDown();
  }
  static EcrStatus& status() { return World::instance().device().state<EcrStatus>(); }
  // Replaces the value of model parameter n in the emulated device; the status reports read these
  // to pick which blocks to show.
  static void setParam(int n, TVariant v) { modelParams(World::instance().device()).params[n].value = std::move(v); }
  QPlainTextEdit* memo() { return Find<QPlainTextEdit>(page, "Memo"); }
  QString text() { return memo()->toPlainText(); }
  // Because each report starts with "\n", element 0 is empty and the heading sits at index 2.
  QStringList lines() { return text().split('\n'); }

  TfmDeviceStatus* page = nullptr;
};

TEST_F(DeviceStatusTest, ControlsCarryTheirMethods) {
  EXPECT_TRUE(memo()->isReadOnly());
  EXPECT_EQ(memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(memo()->font().pixelSize(), 13);
  EXPECT_EQ(Find<QPushButton>(page, "btnEcrStatus")->text(), "Длинный запрос");
  EXPECT_EQ(Find<QPushButton>(page, "btnEcrStatus")->toolTip(), "GetECRStatus");
  EXPECT_EQ(Find<QPushButton>(page, "btnTables")->toolTip(), "ShowTablesDlg");
  EXPECT_EQ(Find<QPushButton>(page, "btnSerial")->text(), "Заводской номер");
}

TEST_F(DeviceStatusTest, LongStatusOfADeviceWithAnFN) {
  Click(page, "btnEcrStatus");
  // After GetECRStatus, the page reads parameters 71, 28 and 57 in that order, each as a number
  // assignment followed by a read.
  EXPECT_EQ(Actions(), (Strings{"GetECRStatus()", "ModelParamNumber=71", "ReadModelParamValue()",
                                "ModelParamNumber=28", "ReadModelParamValue()", "ModelParamNumber=57",
                                "ReadModelParamValue()"}));
  EXPECT_EQ(text(), kLongStatus);
  // The caret is at the top with nothing selected, so the report is shown from its first line.
  const QTextCursor caret = memo()->textCursor();
  EXPECT_EQ(caret.position(), 0);
  EXPECT_FALSE(caret.hasSelection());
}

TEST_F(DeviceStatusTest, LongStatusWithoutAnFNShowsTheFiscalMemoryCashCoreAndSKNO) {
  // Parameter 71 false gives the fiscal-memory rows, 28 true the cash-core block and 57 true the
  // SKNO block, as the expectations below show.
  setParam(71, TVariant(false));
  setParam(28, TVariant(true));
  setParam(57, TVariant(true));
  status().fmFlags = 0x91;  // 24 hours over, battery low, FM1
  // These two bits turn into "[да]" on the "Режим АСПД" and "Повреждена запись фискализации" rows.
  status().fmFlagsEx = (1 << kIsASPDMode) | (1 << kIsCorruptedFiscalizationInfo);
  status().lastFMRecordType = 0;
  status().sknoStatus = 0x0881;  // busy, shift open, SKNO sound
  status().ecrFlags |= 1 << kEKLZIsPresent;
  // Port 4 is outside the known range, so the interface row reads "4, неизвестный тип".
  status().portNumber = 4;
  Click(page, "btnEcrStatus");
  const QStringList l = lines();
  // Checked with contains() because these rows are spread through the report and only their
  // presence matters here.
  for (const char* line : {" Версия ПО ФП              : F.1", " Сборка ПО ФП              : 1012",
                           " Дата ПО ФП                : 17.03.2025", " Количество фискализаций   : 1",
                           " Осталось фискализаций     : 3", " Свободных записей в ФП    : 2100",
                           " Интерфейс подключения     : 4, неизвестный тип",
                           " ЭКЛЗ почти заполнена             : [нет]", " ЭКЛЗ есть                        : [да]",
                           " Флаги ФП                  : 91h, 145"})
    EXPECT_TRUE(l.contains(line)) << line;
  // The fiscal memory's flags, the cash core's block and the SKNO bits, in order.
  const int fm = l.indexOf(" 24 часа в ФП кончились           : [да]");
  // ASSERT so mid() is never called with the -1 that indexOf returns for a missing line.
  ASSERT_GT(fm, 0);
  // The 17 lines are 7 FM flag rows, a separator, 4 cash-core rows, the last-record type (type 0),
  // a separator and the first three SKNO lines.
  EXPECT_EQ(l.mid(fm, 17), (QStringList{
                               " 24 часа в ФП кончились           : [да]",
                               " Смена в ФП открыта               : [нет]",
                               " Последняя запись в ФП повреждена : [нет]",
                               " Батарея ФП заряжена более 80 %   : [нет]",
                               " Переполнение ФП                  : [нет]",
                               " ФП2 есть                         : [нет]",
                               " ФП1 есть                         : [да]",
                               " ----------------------------------------",
                               " Режим АСПД                       : [да]",
                               " Блокировка ККТ по неверному паролю НИ: [нет]",
                               " Повреждены 3 или более записей   : [нет]",
                               " Повреждена запись фискализации   : [да]",
                               " Тип последней записи ФП   : Фиск./активиз. ЭКЛЗ",
                               " ----------------------------------------",
                               "Статус СКНО: 0881h",
                               "Занят: [да]",
                               "СКЗИ: [нет]",
                           }));
  // The SKNO block ends the report; its remaining bits come between the lines checked above and
  // this one.
  EXPECT_EQ(l.last(), "СКНО исправно: [да]");
  EXPECT_TRUE(l.contains("Смена открыта: [да]"));
}

TEST_F(DeviceStatusTest, CashCoreWithAnFNShowsOnlyItsTwoRows) {
  // Parameter 71 keeps its default here, so the report keeps the FN form and no line mentions the
  // fiscal memory.
  setParam(28, TVariant(true));
  Click(page, "btnEcrStatus");
  const QStringList l = lines();
  const int core = l.indexOf(" Режим АСПД                       : [нет]");
  ASSERT_GT(core, 0);
  // Reading from core + 1 to the end shows that the lock row and the closing separator are the
  // last lines of the report.
  EXPECT_EQ(l.mid(core + 1), (QStringList{" Блокировка ККТ по неверному паролю НИ: [нет]",
                                          " ----------------------------------------"}));
  EXPECT_FALSE(text().contains("ФП"));
}

TEST_F(DeviceStatusTest, FailedStatusLeavesTheMemoEmpty) {
  // The memo is filled first so the test proves a failure clears it instead of leaving old text.
  memo()->setPlainText("old");
  World::instance().script("GetECRStatus", {-1});
  Click(page, "btnEcrStatus");
  EXPECT_EQ(text(), "");
  // Only GetECRStatus is called; no parameter is read after a failed status.
  EXPECT_EQ(Calls(), (Strings{"GetECRStatus"}));
  EXPECT_EQ(PanelText("edtResult"), "(-1) Нет связи");
  World::instance().script("GetShortECRStatus", {51});
  Click(page, "btnShortEcrStatus");
  EXPECT_EQ(text(), "");
}

TEST_F(DeviceStatusTest, AFailedCapabilityReadKeepsTheLinesSoFar) {
  // The first parameter read (71) fails, so the report keeps what was written before it and stops
  // there.
  World::instance().script("ReadModelParamValue", {51});
  Click(page, "btnEcrStatus");
  // "Дата ПО" is the last line before the separator of kLongStatus, so everything after that point
  // is missing.
  EXPECT_EQ(lines().last(), " Дата ПО                   : 01.06.2026");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_TRUE(Find<QPushButton>(page, "btnEcrStatus")->isEnabled());
  // The update is closed: the next action shows its lines.
  Click(page, "btnEcrStatus");
  // The scripted failure is used up, so this click yields the full default report again.
  EXPECT_EQ(text(), kLongStatus);
}

TEST_F(DeviceStatusTest, ShortStatus) {
  // With the Russian locale this shows as "3,00".
  status().batteryVoltage = 3.0;
  Click(page, "btnShortEcrStatus");
  // The short report reads parameters 32, 50 and 71.
  EXPECT_EQ(Actions(), (Strings{"GetShortECRStatus()", "ModelParamNumber=32", "ReadModelParamValue()",
                                "ModelParamNumber=50", "ReadModelParamValue()", "ModelParamNumber=71",
                                "ReadModelParamValue()"}));
  const QStringList l = lines();
  EXPECT_EQ(l.mid(0, 15), (QStringList{"", " ----------------------------------------", " Краткий запрос состояния:",
                                       " ----------------------------------------", " Режим: ", " 4, Закрытая смена",
                                       " ----------------------------------------",
                                       " Подрежим                  : 0, Бумага есть",
                                       " Статус режима             : 0",
                                       " Количество операций в чеке: 0",
                                       " Напряжение батареи, В     : 3,00",
                                       " Напряжение источника, В   : 24,20",
                                       " Предыдущий режим ККТ      : 4",
                                       " Температура ТПГ           : 27",
                                       " Результат последней печати: 0"}));
  EXPECT_EQ(l.mid(15, 3), (QStringList{" ----------------------------------------",
                                       " Флаги кассовой техники    : 0292h, 658",
                                       " ----------------------------------------"}));
  EXPECT_EQ(l.last(), " ----------------------------------------");
  // 15 state lines, a flags heading of 3 lines, the 14 flag rows of the default register and a
  // closing separator: 33 lines.
  EXPECT_EQ(l.size(), 15 + 3 + 14 + 1);
  EXPECT_EQ(memo()->textCursor().position(), 0);
}

TEST_F(DeviceStatusTest, KeyUpdateRowsOnlyForModel254) {
  // With parameter 32 set to 254 and 50 false, three key-update rows sit at index 14 in place of
  // the last-print row.
  setParam(32, TVariant(int64_t{254}));
  setParam(50, TVariant(false));
  struct Case {
    int code, status;
    QStringList rows;
  };
  // Each case gives an error code and a status with the rows expected for them. Statuses 12 and 0
  // have no text, so their rows end in ", ".
  const Case cases[] = {
      {0, 12,
       {" Код ошибки при обновлении ключей: 0, ОБНОВЛЕНО КЛЮЧЕЙ: 3, ОШИБОК НЕТ",
        " Статус обновления ключей  : 12, ", " Кол-во обновленных ключей : 3"}},
      {254, 6,
       {" Код ошибки при обновлении ключей: 254, Обновление не производилось, потому что не требуется",
        " Статус обновления ключей  : 6, Требуется срочное обновление", " Кол-во обновленных ключей : 1"}},
      {255, 1,
       {" Код ошибки при обновлении ключей: 255, Нет связи с сервером АС ОКП",
        " Статус обновления ключей  : 1, Требуется обновление", " Кол-во обновленных ключей : 0"}},
      {3, 0,
       {" Код ошибки при обновлении ключей: 3, Отказ ФН", " Статус обновления ключей  : 0, ",
        " Кол-во обновленных ключей : 0"}},
  };
  for (const Case& c : cases) {
    status().updateKeysResultCode = c.code;
    status().updateKeysStatus = c.status;
    Click(page, "btnShortEcrStatus");
    const QStringList l = lines();
    // The code labels which case failed.
    EXPECT_EQ(l.mid(14, 3), c.rows) << c.code;
    EXPECT_FALSE(text().contains("Результат последней печати"));
  }
}

TEST_F(DeviceStatusTest, PortNumberTexts) {
  // Values outside 0..3, negative ones included, fall back to "неизвестный тип".
  const std::pair<int, const char*> cases[] = {{0, "RS-232"},
                                               {1, "USB vCOM"},
                                               {2, "TCP сокет (RNDIS, Ethernet, WI-FI, ppp)"},
                                               {3, "I2C (Основная плата)"},
                                               {4, "неизвестный тип"},
                                               {-1, "неизвестный тип"}};
  for (const auto& [port, text] : cases) EXPECT_EQ(TfmDeviceStatus::PortNumToStr(port), text) << port;
  EXPECT_EQ(TfmDeviceStatus::FMRecordTypeToStr(1), "Сменный итог");
}

TEST_F(DeviceStatusTest, DeviceMetrics) {
  Click(page, "btnDeviceMetrics");
  EXPECT_EQ(Actions(), (Strings{"GetDeviceMetrics()"}));
  EXPECT_EQ(text(),
            "\n"
            " ----------------------------------------\n"
            " Параметры принтера:\n"
            " ----------------------------------------\n"
            " Кодовая страница    : 2, Русский\n"
            " Описание устройства : ККТ ЭМУЛЯТОР-Ф\n"
            " Версия протокола    : 1\n"
            " Подверсия протокола : 12\n"
            " Тип устройства      : 0\n"
            " Подтип устройства   : 4\n"
            " Модель устройства   : 100");
  // A failed metrics call clears the memo.
  World::instance().script("GetDeviceMetrics", {-1});
  Click(page, "btnDeviceMetrics");
  EXPECT_EQ(text(), "");
}

TEST_F(DeviceStatusTest, ModelParametersListEveryParameterUntilOneFails) {
  Click(page, "btnGetModelParams");
  const size_t count = modelParams(World::instance().device()).params.size();
  const Strings a = Actions();
  // One leading action, then an index assignment and a read for each parameter.
  ASSERT_EQ(a.size(), 1 + 2 * count);
  EXPECT_EQ(a[1], "ModelParamIndex=0");
  EXPECT_EQ(a[2], "ReadModelParam()");
  const QStringList l = lines();
  // Four heading lines plus one line per parameter; the number is the index plus one,
  // right-aligned to five characters.
  ASSERT_EQ(l.size(), 4 + static_cast<int>(count));
  EXPECT_EQ(l[2], " Параметры Модели:");
  EXPECT_EQ(l[4].toStdString(), "    1. Датчик контрольной ленты              : [нет]");
  EXPECT_EQ(l.last().toStdString(), "   75. Номер таблицы автомата                : 24");

  // The third read fails, so only the first two parameters are listed.
  World::instance().script("ReadModelParam", {0, 0, 51});
  Click(page, "btnGetModelParams");
  EXPECT_EQ(lines().size(), 4 + 2);
}

TEST_F(DeviceStatusTest, ErrorTextsRunToCodeFF) {
  Click(page, "btnErrorList");
  const QStringList l = lines();
  // Four heading lines plus one line per code 00..FF, so code c sits at index 4 + c with two hex
  // digits.
  ASSERT_EQ(l.size(), 4 + 256);
  EXPECT_EQ(l[2], " Описания ошибок");
  EXPECT_EQ(l[4], " 00: Ошибок нет");
  EXPECT_EQ(l[4 + 0x33], " 33: Некорректный параметр в команде");
  EXPECT_EQ(l.last(), " FF: Неизвестная ошибка");

  // The fourth description read fails, so codes 00..02 are listed and nothing after them.
  World::instance().script("ReadErrorDescription", {0, 0, 0, 5});
  Click(page, "btnErrorList");
  EXPECT_EQ(lines().size(), 4 + 3);
}

TEST_F(DeviceStatusTest, DriverVersionReadsPropertiesOnly) {
  Click(page, "btnDriverVersion");
  // The version comes from driver properties alone, so no device method is called.
  EXPECT_TRUE(Calls().empty());
  TDriver& d = Driver();
  // Pads the name to 14 characters, as in the page's rows.
  const auto row = [](const char* name, const QString& value) { return " " + QString(name).leftJustified(14) + ": " + value; };
  EXPECT_EQ(lines(), (QStringList{"", " ----------------------------------------", " Версия драйвера:",
                                  " ----------------------------------------",
                                  row("Версия", QString::number(d.DriverMajorVersion())),
                                  row("Подверсия", QString::number(d.DriverMinorVersion())),
                                  row("Релиз", QString::number(d.DriverRelease())),
                                  row("Сборка", QString::number(d.DriverBuild())),
                                  row("Полная версия", QString::fromStdString(d.DriverVersion()))}));
  // A literal check so the test does not depend only on the lambda's idea of the width.
  EXPECT_EQ(lines()[4], " Версия        : " + QString::number(d.DriverMajorVersion()));
}

TEST_F(DeviceStatusTest, SerialNumberResetAndTables) {
  memo()->setPlainText("old");
  Click(page, "btnSerial");
  EXPECT_EQ(Actions(), (Strings{"ReadSerialNumber()"}));
  // Unlike other reports, the serial line has no leading newline or heading.
  EXPECT_EQ(text(), " Заводской номер           : 0012345678901234");
  status().serialNumber.clear();
  Click(page, "btnSerial");
  // An empty serial number is shown as "не введен".
  EXPECT_EQ(text(), " Заводской номер           : не введен");

  ClearJournal();
  Click(page, "btnResetPrinter");
  Click(page, "btnTables");
  const Strings a = Actions();
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0], "ResetECR()");
  // rfind with position 0 is a prefix test; the window handle differs from run to run.
  EXPECT_EQ(a[1].rfind("ParentWnd=", 0), 0u);
  EXPECT_EQ(a[2], "ShowTablesDlg()");
  // Reset and the tables dialog leave the memo as it was.
  EXPECT_EQ(text(), " Заводской номер           : не введен");

  // A failed read shows no number, not what the property held from another call.
  Driver().setSerialNumber("9999000011112222");
  World::instance().script("ReadSerialNumber", {-1});
  Click(page, "btnSerial");
  EXPECT_EQ(text(), "");
}

}  // namespace
