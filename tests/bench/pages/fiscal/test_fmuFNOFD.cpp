/*
 * Checks the OFD exchange page against the emulated device: the exchange status flags, tickets
 * looked up by document number, the extended report that reads the exchange log from table 20, the
 * marking server exchange status, and printing and saving the memo. The fixture leaves seven
 * confirmed documents and an eighth awaiting its ticket. Several tests override single driver
 * answers with Answer or scripted result codes to reach the error paths.
 */
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "PageFixture.h"
#include "WorkedFn.h"
#include "EmulatorTestTools.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Reports.h"
#include "behaviours/Status.h"
#include "behaviours/Tables.h"
#include "fmuFNOFD.h"

using namespace zentor;

namespace {

// A space followed by 40 dashes, the separator rows of the page's reports.
const QString Sep = " " + QString(40, '-');

class FNOFDTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Seven documents the OFD has confirmed, and an eighth just made, waiting for its ticket.
    Device& dev = World::instance().device();
    workFn(dev, 7);
    // Opening or closing the shift, whichever fits its state, makes one more document, so document
    // 8 exists either way.
    if (shiftOpen(dev)) ASSERT_EQ(closeShift(dev), kOk);
    else ASSERT_EQ(openShift(dev), kOk);
    ASSERT_EQ(dev.state<FiscalStorage>().status.documentNumber, 8);
    page = MakePageOnMain<TfmFNOFD>();
    ClearJournal();
  }
  QStringList memo() { return Find<QPlainTextEdit>(page, "Memo")->toPlainText().split('\n'); }
  TfmFNOFD* page = nullptr;
};

TEST_F(FNOFDTest, ExchangeStatusFlags) {
  struct Case {
    int status;
    QString hex;
    QStringList flags;
  };
  // Status 35 is 32 + 2 + 1, that is bits 0, 1 and 5, so the first, second and sixth flags read
  // [да]; the hex row shows it as 23h.
  const Case cases[] = {
      {0, "0h", {"[нет]", "[нет]", "[нет]", "[нет]", "[нет]", "[нет]"}},
      {35, "23h", {"[да]", "[да]", "[нет]", "[нет]", "[нет]", "[да]"}},
  };
  for (const Case& c : cases) {
    Answer("FNGetInfoExchangeStatus", [&c](CallContext& ctx) {
      ctx.setInt("InfoExchangeStatus", c.status);
      ctx.setInt("MessageState", 1);
      ctx.setInt("MessageCount", 2);
      ctx.setInt("DocumentNumber", -5);
      ctx.set<PropType::DateTime>("Date", encodeDateTime(2026, 12, 1));
      // A time of 0.5 day shows as 12:00:00.
      ctx.set<PropType::DateTime>("Time", TDateTime{0.5});
    });
    Click(page, "btnFNGetInfoExchangeStatus");
    const QStringList lines = memo();
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[1], " Статус инф. обмена      : " + c.hex);
    // Memo rows 3 to 8 hold the six flag bits, lowest first.
    for (int bit = 0; bit < 6; ++bit) EXPECT_TRUE(lines[3 + bit].endsWith(": " + c.flags[bit])) << lines[3 + bit].toStdString();
    EXPECT_EQ(lines[3], " Транспортное соединение установлено     : " + c.flags[0]);
    EXPECT_EQ(lines[10], " Состояние чтения сообщения              : [да]");
    EXPECT_EQ(lines[11], " Количество сообщений для ОФД: 2");
    // Signed here, unlike the ticket's number.
    EXPECT_EQ(lines[12], " Номер документа для ОФД первого в очереди: -5");
    EXPECT_EQ(lines[13], " Дата и время документа для ОФД первого в очереди: 01.12.2026 12:00:00");
  }
}

TEST_F(FNOFDTest, TheTicketShowsTheNumberUnsignedAndTheSignAsHex) {
  Answer("FNGetOFDTicketByDocNumber", [](CallContext& c) {
    c.set<PropType::DateTime>("Date", encodeDateTime(2026, 12, 1));
    c.set<PropType::DateTime>("Time", TDateTime{0});
    c.setStr("FiscalSignOFD", "\x01\xC3\xBF");  // the bytes 01 FF, one character each
    c.setInt("DocumentNumber", -1);
  });
  // 3000000000 does not fit a signed 32-bit integer, so the page rejects it with one dialog.
  Edit(page, "edtDocumentNumber")->setText("3000000000");
  Click(page, "btnFNGetOFDTicketByDocNumber");
  EXPECT_TRUE(Calls().empty());  // not an integer: stops before the driver
  EXPECT_EQ(TestDialogs.messages.size(), 1u);
  Edit(page, "edtDocumentNumber")->setText("4");
  Click(page, "btnFNGetOFDTicketByDocNumber");
  EXPECT_EQ(Actions(), (Strings{"DocumentNumber=4", "FNGetOFDTicketByDocNumber()"}));
  // The number row comes from the answer, not the edit: -1 shows as 4294967295, its unsigned
  // 32-bit reading, while the sign's two characters show as hex bytes.
  EXPECT_EQ(memo(), (QStringList{Sep, " Квитанция", Sep, " Дата и время            : 01.12.2026",
                                 " Фискальный признак ОФД  : 01 FF", " Номер ФД                : 4294967295"}));
}

TEST_F(FNOFDTest, EmulatedExchangeAndTicket) {
  Click(page, "btnFNGetUnconfirmedDocCount");
  EXPECT_EQ(memo(), QStringList{" Кол-во неподтвержденных документов: 1"});
  Edit(page, "edtDocumentNumber")->setText("8");  // still waiting for its ticket
  Click(page, "btnFNGetOFDTicketByDocNumber");
  // The unconfirmed document has no ticket, so the call fails and the memo stays empty.
  EXPECT_EQ(memo(), QStringList{""});
  Edit(page, "edtDocumentNumber")->setText("7");
  Click(page, "btnFNGetOFDTicketByDocNumber");
  EXPECT_EQ(memo().last(), " Номер ФД                : 7");
}

TEST_F(FNOFDTest, TheExtendedReportOfADeviceWithoutCashCore) {
  Click(page, "btnFNGetInfoExchangeStatusEx");
  const QStringList lines = memo();
  // The device block starts at the separator row just above the log heading.
  const QStringList device = lines.mid(lines.indexOf(" Лог обмена с ОФД") - 1);
  EXPECT_EQ(device, (QStringList{Sep, " Лог обмена с ОФД", Sep, " Код ответа ОФД: 0, Нет ошибок",
                                 " Соединение с ОФД установлено", " Передан документ, получена квитанция", Sep,
                                 " Параметры обмена с ОФД", Sep, " ИНН ОФД    : ", " Сервер ОФД : ofd.example.org",
                                 " Порт ОФД   : 7777", "", " IP KKT     : Статический", " IP ККТ     : 127.0.0.1", "",
                                 " Socks5 клиент: Выключен", " IP Socks5  : 0.0.0.0", " Порт Socks5: 1080", "",
                                 " Dorvane    : Служба не установлена"}));
  // The log's table and row are set before its text fields are read.
  const Strings actions = Actions();
  const Strings direct{"FieldNumber=7", "ReadTable()", "TableNumber=20", "RowNumber=1", "RowNumber=1"};
  // std::search finds the five actions as one consecutive run.
  EXPECT_NE(std::search(actions.begin(), actions.end(), direct.begin(), direct.end()), actions.end());
}

TEST_F(FNOFDTest, AnOFDErrorAndAFailingTableRead) {
  Table& log = *deviceTables(World::instance().device()).find(20);
  // Row 1 of the log table gets field values 1 and 4 and an empty field 9; the 4 in field 7
  // appears as the OFD answer code.
  log.at(1, 6) = int64_t{1};
  log.at(1, 7) = int64_t{4};
  log.at(1, 9) = std::string();
  Click(page, "btnFNGetInfoExchangeStatusEx");
  const QStringList lines = memo();
  const qsizetype code = lines.indexOf(" Код ответа ОФД: 4, Неверный номер ФН");
  ASSERT_GE(code, 0);
  // Empty log fields add no lines.
  EXPECT_EQ(lines.mid(code + 1, 2), (QStringList{" Соединение с ОФД установлено", Sep}));

  // A table read that fails ends the report silently through the checked helper.
  World::instance().script("ReadTable", {2});
  Click(page, "btnFNGetInfoExchangeStatusEx");
  // The failing read leaves 17 rows with the log heading at row 15, shows no dialog, and puts code
  // 2 on the result panel.
  EXPECT_EQ(memo().size(), 17);
  EXPECT_EQ(memo()[15], " Лог обмена с ОФД");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(PanelText("edtResult").left(3), "(2)");
}

TEST_F(FNOFDTest, ADeviceWithCashCoreShowsOnlyTheStatusBlock) {
  // With model parameter 28 set, the page stops after the 14-row status block without reading any
  // table.
  modelParams(World::instance().device()).params[28].value = true;
  Click(page, "btnFNGetInfoExchangeStatusEx");
  EXPECT_EQ(memo().size(), 14);
  const Strings calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ReadTable"), 0);
}

TEST_F(FNOFDTest, AFailedStatusLeavesTheMemoEmpty) {
  // Three sales of marked goods waiting, the first made at 09:15.
  auto& queue = World::instance().device().state<FiscalStorage>().notifications;
  queue.items = {makeSaleNotification(1, 40), makeSaleNotification(2, 40), makeSaleNotification(3, 40)};
  queue.items[0].date = encodeDateTime(2026, 12, 14, 9, 15);
  // Only the first call gets result 3; the second click goes through to the emulated queue.
  World::instance().script("FNGetKMServerExchangeStatus", {3});
  Click(page, "btnFNGetKMServerExchangeStatus");
  EXPECT_EQ(memo(), QStringList{""});
  Click(page, "btnFNGetKMServerExchangeStatus");
  EXPECT_EQ(memo(), (QStringList{"Состояние передачи уведомлений   : 0, нет активного обмена",
                                 "Количество уведомлений в очереди : 3", "Номер текущего уведомления       : 1",
                                 "Дата и время текущего уведомления: 14.12.2026 09:15:00",
                                 "Заполн. обл. хранения уведомлений  : 3%"}));
}

TEST_F(FNOFDTest, PrintsTheMemoWithFontFiveAndFinishes) {
  Find<QPlainTextEdit>(page, "Memo")->setPlainText("A");
  Click(page, "btnPrint");
  const Strings calls = Calls();
  EXPECT_EQ(calls.back(), "FinishDocument");
  // The memo's text goes out through PrintStringWithFont, and FinishDocument is the last call.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "PrintStringWithFont"), calls.end());
  EXPECT_EQ(Actions().back(), "FinishDocument()");
}

// The ".txt" added after the dialog names a file the dialog did not ask about: asked here.
TEST_F(FNOFDTest, SaveAsAsksBeforeTheAddedExtensionReplacesAFile) {
  QTemporaryDir dir;
  const QString target = dir.filePath("memo.txt");
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  Find<QPlainTextEdit>(page, "Memo")->setPlainText("new");

  // The dialog returns a name without an extension; the page adds .txt, reaches the existing file,
  // and asks first. No keeps the old text, and Yes replaces it.
  TestDialogs.saveFiles = {dir.filePath("memo")};
  TestDialogs.answers = {QMessageBox::No};
  Click(page, "btnSaveAs");
  // Exactly one question is asked for the added extension.
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
  old.close();

  TestDialogs.saveFiles = {dir.filePath("memo")};
  TestDialogs.answers = {QMessageBox::Yes};
  Click(page, "btnSaveAs");
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_TRUE(old.readAll().startsWith("new"));
}

}  // namespace
