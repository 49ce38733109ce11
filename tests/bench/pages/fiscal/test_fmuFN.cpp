/*
 * Tests the FN page, which runs fiscal storage queries on the emulated register and prints each
 * result into the memo as padded label-and-value lines. The fixture sets a Russian default locale,
 * builds the page on the main window, and exposes the emulated storage state through fn() so tests
 * can change what the driver reports. Answer replaces a call's outputs, script makes a call return
 * the given codes on successive calls, and TestDialogs records message boxes and supplies answers
 * and file names. The free decoding functions are tested directly at the end.
 */
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <functional>

#include "PageFixture.h"
#include "ServicePassword.h"
#include "behaviours/FiscalStorage.h"
#include "fmuFN.h"

using namespace zentor;

namespace {

class FNPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Set before the page is built, so dates print as 14.12.2026.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    page = MakePageOnMain<TfmFN>();
    ClearJournal();
  }
  QString memo() { return Find<QPlainTextEdit>(page, "Memo")->toPlainText(); }
  // Direct access to the emulated fiscal storage; changing its fields changes the next driver
  // answer without going through the page.
  FiscalStorage& fn() { return World::instance().device().state<FiscalStorage>(); }
  TfmFN* page = nullptr;
};

TEST_F(FNPageTest, StatusBlock) {
  // FNLifeState 3 has its two low bits set, so its expansion below shows the first two flags as
  // [да] and the other two as [нет]. Warning flags 0x1A print as "1Ah, 26".
  Answer("FNGetStatus", [](CallContext& c) {
    c.setInt("FNLifeState", 3);
    c.setInt("FNCurrentDocument", 1);
    c.setInt("FNDocumentData", 0);
    c.setInt("FNSessionState", 1);
    c.setInt("FNWarningFlags", 0x1A);
    c.set<PropType::DateTime>("Date", encodeDateTime(2026, 12, 14));
    // Built on 1899-12-30, the zero day of TDateTime, so this value carries only a time of day.
    // The page joins it to the Date value to print 14.12.2026 10:30:05.
    c.set<PropType::DateTime>("Time", TDateTime{encodeDateTime(1899, 12, 30, 10, 30, 5).value});
    c.setStr("SerialNumber", "9999078900001234");
    // Printed as 4294967295, so the document number is shown as an unsigned 32-bit value.
    c.setInt("DocumentNumber", -1);
  });
  Click(page, "btnFNGetStatus");
  EXPECT_EQ(Calls(), (Strings{"FNGetStatus"}));
  const QString sep = " " + QString(40, '-');
  EXPECT_EQ(memo(), QStringList({
                        sep,
                        " Состояние фазы жизни    : 03h, 3",
                        sep,
                        "   Проведена настройка ФН: [да]",
                        "   Открыт фискальный режим: [да]",
                        "   Закрыт фискальный режим: [нет]",
                        "   Закончена передача фискальных данных в ОФД: [нет]",
                        sep,
                        " Текущий документ        : 01h, Отчет о регистрации",
                        " Данные документа        : 00h, Нет данных документа",
                        " Состояние смены         : 01h, Смена открыта",
                        " Флаги предупреждения    : 1Ah, 26",
                        " Дата и время ФН         : 14.12.2026 10:30:05",
                        " Номер ФН                : 9999078900001234",
                        " Номер последнего ФД     : 4294967295",
                    }).join('\n'));
}

// A checked call that returns 2 leaves the memo empty and shows no message box. Only the result
// panel reports the code.
TEST_F(FNPageTest, AFailedCheckedCallEndsSilently) {
  Find<QPlainTextEdit>(page, "Memo")->setPlainText("old");
  World::instance().script("FNGetSerial", {2});
  Click(page, "btnFNGetSerial");
  EXPECT_EQ(memo(), "");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(PanelText("edtResult").left(3), "(2)");
}

// With no Answer, the emulated FN's own state is shown: its serial, expiry date and 30
// reregistrations left.
TEST_F(FNPageTest, QueriesOfTheEmulatedFN) {
  Click(page, "btnFNGetSerial");
  EXPECT_EQ(memo(), " Номер ФН                : 9999078900001234");
  Click(page, "btnFNGetExpirationTime");
  EXPECT_EQ(memo(),
            " Срок действия ФН        : 30.06.2028\n"
            " Кол-во оставшихся отчетов о перерегистрации: 30\n"
            " Выполнено отчетов о перерегистрации: 0");
  // A resource above the signed 32-bit range still prints as 4000000000. With
  // markingFillPercentage at -1, no third line appears.
  fn().fiveYearResource = 4000000000u;
  fn().markingFillPercentage = -1;
  Click(page, "btnFNGetFreeMemoryResource");
  EXPECT_EQ(memo(),
            " Ресурс данных 5 летнего хранения: 4000000000 документов\n"
            " Ресурс данных 30 дневного хранения: 512 Кб");
}

// The first call is scripted to return 55 and prints nothing. The second call runs normally and
// prints the emulated FN's implementation.
TEST_F(FNPageTest, UncheckedQueriesShowNothingOnAnError) {
  World::instance().script("FNGetImplementation", {55});
  Click(page, "btnFNGetImplementation");
  EXPECT_EQ(memo(), "");
  Click(page, "btnFNGetImplementation");
  EXPECT_EQ(memo(), " Исполнение ФН:          : ФН-1.2 исп. 15");
}

TEST_F(FNPageTest, OSUSupportIsShownWithItsCode) {
  Answer("FNGetOSUSupportStatus", [](CallContext& c) { c.setInt("FNOSUSupportStatus", 255); });
  Click(page, "btnFNGetOSUSupportStatus");
  EXPECT_EQ(memo(), " Статус поддержки ОСУ:   : 255, ФН не поддерживает ОСУ");
}

// The typed request type is written before FNResetState is called.
TEST_F(FNPageTest, ResetWritesTheRequestTypeFirst) {
  Edit(page, "edtRequestType")->setText("7");
  Click(page, "btnFNResetState");
  EXPECT_EQ(Actions(), (Strings{"RequestType=7", "FNResetState()"}));
}

// An empty document number fails integer conversion. A message box reports it and no property is
// written.
TEST_F(FNPageTest, AMalformedNumberStopsBeforeTheDriver) {
  Edit(page, "edtDocumentNumber")->setText("");
  Click(page, "btnFNFindDocument");
  EXPECT_TRUE(Actions().empty());
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.contains("не является допустимым целым числом"));
}

// Type 41 has no detail block: only the type line and the OFD ticket line are printed.
TEST_F(FNPageTest, AnUnknownDocumentTypeShowsOnlyTypeAndTicket) {
  Answer("FNFindDocument", [](CallContext& c) {
    c.setInt("DocumentType", 41);
    c.setBool("OFDTicketReceived", true);
  });
  Edit(page, "edtDocumentNumber")->setText("12");
  Click(page, "btnFNFindDocument");
  EXPECT_EQ(Actions(), (Strings{"DocumentNumber=12", "FNFindDocument()"}));
  const QStringList lines = memo().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(" Тип фиск. документа     : 41, "));
  EXPECT_EQ(lines[1], " Получена ли квитанция из ОФД: [да]");
}

// Type 11 prints the common fields and then its reasons. TaxType 0x21 prints as 33 with one flag
// line per listed system. The extended reason 0x80000001 prints unsigned as 2147483649, and its
// two set bits, 0 and 31, give exactly the two lines after it.
TEST_F(FNPageTest, AReregistrationDocumentListsItsReasons) {
  Answer("FNFindDocument", [](CallContext& c) {
    c.setInt("DocumentType", 11);
    c.set<PropType::DateTime>("Date", encodeDateTime(2026, 1, 2));
    c.set<PropType::DateTime>("Time", TDateTime{0});
    c.setInt("DocumentNumber", 5);
    c.setInt("FiscalSign", 123);
    c.setStr("INN", "7701234567");
    c.setStr("KKTRegistrationNumber", "0000000001043105");
    c.setInt("TaxType", 0x21);
    c.setInt("WorkMode", 0);
    c.setInt("WorkModeEx", 0);
    c.setInt("RegistrationReasonCode", 2);
    c.setInt("RegistrationReasonCodeEx", static_cast<int>(0x80000001u));
  });
  Click(page, "btnFNFindDocument");
  const QStringList lines = memo().split('\n');
  EXPECT_EQ(lines[2], " Дата                    : 02.01.2026");
  EXPECT_TRUE(lines.contains(" Код сист. налогообложения: 33"));
  // Flag lines are a leading space, the label left-justified to 40 characters, then ": [да]" or ":
  // [нет]".
  EXPECT_TRUE(lines.contains(QString(" ") + QString("  Патент").leftJustified(40) + ": [да]"));
  EXPECT_TRUE(lines.contains(" Код причины перерегистрации: 2"));
  const int at = lines.indexOf(" Код причины изменения сведений о ККТ: 2147483649");
  ASSERT_GE(at, 0);
  ASSERT_EQ(lines.size(), at + 3);
  EXPECT_EQ(lines[at + 1], QString(" ") + QString("  Замена фискального накопителя").leftJustified(40) + ": [да]");
  EXPECT_EQ(lines[at + 2], QString(" ") + QString("  Иные причины").leftJustified(40) + ": [да]");
}

// The key update writes BinaryConversion, sends the fixed command through TransferBytes and calls
// ExchangeBytes. An answer byte of 3 has no text of its own, and keyUpdates shows the emulator
// received the command once.
TEST_F(FNPageTest, KeyUpdateSendsTheFixedCommandAndDecodesTheAnswer) {
  fn().keysUpdated = 3;
  Click(page, "btnFNUpdateOKPKeys");
  EXPECT_EQ(Actions(), (Strings{"BinaryConversion=1", "TransferBytes=FE E1 5A 17 C3 08", "ExchangeBytes()"}));
  EXPECT_EQ(memo(), "Результат обновления ключей ОКП: \nНеизвестный ответ");
  EXPECT_EQ(fn().keyUpdates, 1);
}

TEST_F(FNPageTest, KeyUpdateSendsThePasswordOfTheSetting) {
  // The four bytes after FE E1 come from the service password setting, replacing the ones used in
  // the test above.
  OpenParamsKey(true)->setValue(kServicePasswordSetting, "01 02 03 04");
  Click(page, "btnFNUpdateOKPKeys");
  EXPECT_EQ(Actions(), (Strings{"BinaryConversion=1", "TransferBytes=FE E1 01 02 03 04", "ExchangeBytes()"}));
  EXPECT_EQ(fn().keyUpdates, 0);  // the emulated register knows only its own
}

// Opening a session is followed by GetShortECRStatus. Result code 0 with status 9 is decoded the
// same way as the first GetUpdateKeysResult case below.
TEST_F(FNPageTest, OpenSessionShowsTheKeyUpdateState) {
  Answer("GetShortECRStatus", [](CallContext& c) {
    c.setInt("UpdateKeysResultCode", 0);
    c.setInt("UpdateKeysStatus", 9);
  });
  Click(page, "btnFNOpenSession");
  EXPECT_EQ(Calls(), (Strings{"OpenSession", "GetShortECRStatus"}));
  EXPECT_EQ(memo(),
            "Состояние обновления ключей:\nОБНОВЛЕНО КЛЮЧЕЙ: 2, ОШИБОК НЕТ\n"
            "Обновление ключей проверки не выполнено.");
}

// Cancel in the warning box stops before any driver action and leaves the memo as it was. Ok runs
// FNCloseFiscalMode and prints the document number.
TEST_F(FNPageTest, ClosingTheFiscalModeNeedsConfirmation) {
  Find<QPlainTextEdit>(page, "Memo")->setPlainText("kept");
  TestDialogs.answers = {QMessageBox::Cancel};
  Click(page, "btnFNCloseFiscalMode");
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(memo(), "kept");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(TestDialogs.messages[0].caption, "Закрытие фискального режима?");
  EXPECT_EQ(TestDialogs.messages[0].icon, QMessageBox::Warning);

  TestDialogs.answers = {QMessageBox::Ok};
  Click(page, "btnFNCloseFiscalMode");
  EXPECT_EQ(Calls(), (Strings{"FNCloseFiscalMode"}));
  EXPECT_TRUE(memo().startsWith(" Номер ФД"));
}

// ".txt" is appended to the chosen name. The memo is written in windows-1251 with CRLF line ends.
TEST_F(FNPageTest, SaveAsWritesTheMemoLinesInTheAnsiCodePage) {
  QTemporaryDir dir;
  Click(page, "btnFNGetSerial");
  TestDialogs.saveFiles = {dir.filePath("fn")};
  Click(page, "btnSaveAs");
  QFile f(dir.filePath("fn.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith(" \xCD\xEE\xEC\xE5\xF0 \xD4\xCD"));  // " Номер ФН" in windows-1251
  EXPECT_TRUE(bytes.endsWith("9999078900001234\r\n"));
  f.close();

  // The name typed again: the file of the final name is not replaced unasked.
  TestDialogs.saveFiles = {dir.filePath("fn")};
  TestDialogs.answers = {QMessageBox::No};
  Click(page, "btnFNGetStatus");
  Click(page, "btnSaveAs");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), bytes);
}

// A path in a missing folder cannot be opened. A Critical box shows WriteFailedText for that path,
// followed by the reason.
TEST_F(FNPageTest, SaveAsShowsWhyTheFileCouldNotBeWritten) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing/fn.txt");
  TestDialogs.saveFiles = {missing};
  Click(page, "btnSaveAs");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_TRUE(TestDialogs.messages[0].text.startsWith(WriteFailedText(missing)));
  EXPECT_EQ(TestDialogs.messages[0].icon, QMessageBox::Critical);
}

// One GetUpdateKeysResult case: a result code, a key update status and the expected text.
struct UpdateKeysCase {
  int code, status;
  const char* text;
};

// Code 254 means no update is needed whatever the status. Code 255 means no connection and adds
// the support advice.
TEST(FNDecoders, UpdateKeysResult) {
  const UpdateKeysCase cases[] = {
      {0, 9, "ОБНОВЛЕНО КЛЮЧЕЙ: 2, ОШИБОК НЕТ\nОбновление ключей проверки не выполнено."},
      {254, 0, "Обновление не требуется"},
      {255, 2, "НЕТ СВЯЗИ\nОбновление ключей проверки не выполнено. Обратитесь в службу технической поддержки"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetUpdateKeysResult(c.code, c.status), QString::fromUtf8(c.text)) << c.code;
}

// Unknown codes fall back to generic texts: OSU code 7 keeps its number, an unknown session state
// does not, and bit 22 has no reason text.
TEST(FNDecoders, CodesAndTheirTexts) {
  EXPECT_EQ(OSUSupportStatusToStr(255), "255, ФН не поддерживает ОСУ");
  EXPECT_EQ(OSUSupportStatusToStr(7), "7, Неизвестный код ответа");
  EXPECT_EQ(FNSessionStateToStr(255), "Неизвестное значение");
  EXPECT_EQ(FNVersionTypeToStr(0), "Отладочная версия");
  EXPECT_EQ(UpdateOKPKeysAnswerToStr(254),
            "Ошибка. См. напечатанное.\n Либо не поддерживается данной прошивкой,\n либо ключи уже обновлены");
  EXPECT_EQ(ReasonBitText(22), "");
}

}  // namespace

namespace {

// Answer bytes 2 and 255 each have their own text. A scripted ExchangeBytes error of 55 leaves the
// memo empty.
TEST_F(FNPageTest, KeyUpdateAnswers) {
  const std::pair<int, QString> cases[] = {{2, "Успешно. 2 ключа обновлено"}, {255, "Нет связи с сервером ОКП"}};
  for (const auto& [byte, text] : cases) {
    fn().keysUpdated = byte;
    Click(page, "btnFNUpdateOKPKeys");
    EXPECT_EQ(memo(), "Результат обновления ключей ОКП: \n" + text);
  }
  World::instance().script("ExchangeBytes", {55});
  Click(page, "btnFNUpdateOKPKeys");
  EXPECT_EQ(memo(), "");
}

}  // namespace
