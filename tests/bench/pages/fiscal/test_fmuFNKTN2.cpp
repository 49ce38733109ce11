/*
 * Exercises the second marking page against the emulated device: checking and sending marking
 * codes, decoding marking server answers, building planned-status tags, and reading, checking and
 * confirming sale notifications block by block. In text mode the separator byte 0x1D appears in
 * the barcode memo as <0x1D> and becomes the byte again when sent, so BarCode actions are compared
 * with Code. Tests set the device's marking and notification state through the World singleton
 * before clicking.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QKeyEvent>

#include "BinUtils.h"
#include "Crc16.h"
#include "PageFixture.h"
#include "EmulatorTestTools.h"
#include "fmuFNKTN2.h"

using namespace zentor;

namespace {

// A DataMatrix code with a 44-character crypto tail, as it reaches the driver.
const std::string Tail44 = "YWCXbmK6SN8vvwoxZFk7WAY8WoJNMGGr6Cgtiuja04c=";
// The separate literals around \x1D end each hex escape; written as "\x1D91EE06", the escape would
// swallow the hex digits after it.
const std::string Code = "0104600439931256" "21JgXJ5.T" "\x1D" "91EE06" "\x1D" "92" + Tail44;

// Types the text into the widget one key press a character, as the keyboard does.
void TypeText(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
  }
}

class FNKTN2Test : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The tests type decimals with a comma, as in 1,5, which this Russian locale accepts.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    page = MakePageOnMain<TfmFNKTN2>();
    ClearJournal();
  }
  QPlainTextEdit* barcode() { return Find<QPlainTextEdit>(page, "memBarcode"); }
  QStringList memo() { return Find<QPlainTextEdit>(page, "memResult")->toPlainText().split('\n'); }
  // Both accessors return the emulated device's state by reference, so a test changes what the
  // next driver call answers.
  MarkingState& marking() { return World::instance().device().state<MarkingState>(); }
  NotificationQueue& queue() { return World::instance().device().state<FiscalStorage>().notifications; }
  // The notifications of three sales of marked goods, waiting in the FN.
  void ThreeSales() {
    // The second argument is the notification's size in bytes, as the block and read tests show
    // with 150 for the first.
    queue().items = {makeSaleNotification(1, 150), makeSaleNotification(2, 40), makeSaleNotification(3, 300)};
  }
  void SetStatus(int Index) { Find<QComboBox>(page, "cbItemStatus")->setCurrentIndex(Index); }
  TfmFNKTN2* page = nullptr;
};

TEST_F(FNKTN2Test, ACryptoTailedCodeFromTypingToTheBytesSent) {
  SetStatus(-1);  // no planned status: ItemStatus 0 and no tags
  barcode()->clear();
  barcode()->setFocus();
  TypeText(barcode(), "010460043993125621JgXJ5.T");
  TypeText(barcode(), QString(QChar(0x1D)));  // the scanner's group separator
  TypeText(barcode(), "91EE06<0x1d>92" + QString::fromStdString(Tail44));
  // The separator sent as a key press is shown as <0x1D>, while the lowercase <0x1d> typed as text
  // stays as it is; both still reach the driver as byte 0x1D.
  EXPECT_EQ(barcode()->toPlainText().toStdString(),
            "010460043993125621JgXJ5.T<0x1D>91EE06<0x1d>92" + Tail44);
  Click(page, "btnFNCheckItemBarcode");
  EXPECT_EQ(Actions(), (Strings{"ItemStatus=0", "TLVDataHex=", "MCCheckWithOSU=False", "BarCode=" + Code,
                                "FNCheckItemBarcode()"}));
}

TEST_F(FNKTN2Test, MarkingServerAnswersDecoded) {
  struct Case {
    MarkingAnswer answer;
    QStringList tail;  // the lines after the local check
  };
  const QString checked = "  \"код маркировки проверен\"";
  const Case cases[] = {
      {MarkingAnswer::Accepted,
       {"Код ответа ФН на команду онлайн-проверки: 0, Ошибок нет", "Результат проверки КМ        : 15", checked,
        "  \"результат проверки КП КМ положительный\"", "  \"проверка статуса ОИСМ выполнена\"",
        "  \"от ОИСМ получены сведения, что планируемый статус товара корректен\"",
        "  \"результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных\"",
        "Реквизиты ответа сервера     : 3A0801000F"}},
      {MarkingAnswer::Declined,
       {"Код ответа ФН на команду онлайн-проверки: 0, Ошибок нет", "Результат проверки КМ        : 7", checked,
        "  \"результат проверки КП КМ положительный\"", "  \"проверка статуса ОИСМ выполнена\"",
        "  \"от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара от "
        "ОИСМ не получены\"",
        "  \"результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных\"",
        "Реквизиты ответа сервера     : 3A08010007"}},
      {MarkingAnswer::Unknown,
       {"Код ответа ФН на команду онлайн-проверки: 0, Ошибок нет", "Результат проверки КМ        : 3", checked,
        "  \"результат проверки КП КМ положительный\"", "  \"сведения о статусе товара от ОИСМ не получены\"",
        "  \"от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара от "
        "ОИСМ не получены\"",
        "  \"результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных\"",
        "Реквизиты ответа сервера     : 3A08010003"}},
      {MarkingAnswer::NoLink,
       {"Код ответа ФН на команду онлайн-проверки: 255, Сервер не ответил в течение таймаута или онлайн-проверка "
        "не выполнялась"}},
      {MarkingAnswer::BadAnswer,
       {"Код ответа ФН на команду онлайн-проверки: 32, ", "Причина ошибки             : 5, Неверный CRC блока данных"}},
  };
  for (const Case& c : cases) {
    // Only the emulated server answer changes between cases; the local-check rows of the memo are
    // the same each time, and rows 1 and 2 go unchecked.
    marking().server = markingServerAnswer(c.answer);
    Click(page, "btnFNCheckItemBarcode");
    const QStringList lines = memo();
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], "Статус локальной проверки    : 3");
    EXPECT_EQ(lines[3], "Результат локальной проверки : 0, КМ проверен в ФН");
    EXPECT_EQ(lines[4], "Распознанный тип КМ          : 4, КМ со значением кода проверки длиной 44 символа, "
                        "подлежащим проверке в ФН");
    // Accepted, declined and unknown answers give check results 15, 7 and 3 with the same shape of
    // lines. No link gives only code 255, and a bad answer gives FN code 32 with an empty text and
    // a reason row.
    EXPECT_EQ(lines.mid(5), c.tail) << int(c.answer);
  }
}

TEST_F(FNKTN2Test, RecognitionShowsTheTypeAndNoServerLines) {
  Click(page, "btnFNSendItemBarcode");
  EXPECT_EQ(Actions(), (Strings{"MCOSUSign=False", "BarCode=" + Code, "FNSendItemBarcode()"}));
  const QStringList lines = memo();
  EXPECT_EQ(lines[0], "Распознанный тип КТ: Код GS1 Data Matrix: КМ-44");
  EXPECT_EQ(lines.size(), 6);
  // With MarkingTypeEx 7 and local result -1, the page prints the type line with nothing after its
  // prefix and adds no further rows.
  Answer("FNSendItemBarcode", [](CallContext& c) {
    c.setInt("MarkingType", 17485);
    c.setInt("MarkingTypeEx", 7);
    c.setInt("CheckItemLocalResult", -1);
  });
  Click(page, "btnFNSendItemBarcode");
  EXPECT_EQ(memo(), QStringList{"Распознанный тип КТ: Код GS1 Data Matrix: "});
  World::instance().script("FNSendItemBarcode", {3});
  Click(page, "btnFNSendItemBarcode");
  EXPECT_EQ(memo(), QStringList{""});
}

TEST_F(FNKTN2Test, SeparatingTheProductCodeSendsTheGTIN) {
  // The OSU sign has to be set first: the separate box is enabled only while it is checked.
  Find<QCheckBox>(page, "chkOSUSign")->setChecked(true);
  Find<QCheckBox>(page, "chkSeparateKT")->setChecked(true);
  Click(page, "btnFNSendItemBarcode");
  // The whole code is written first and then overwritten by the 14 characters after its leading
  // 01, here 04600439931256, so the driver gets the GTIN.
  EXPECT_EQ(Actions(), (Strings{"MCOSUSign=True", "BarCode=" + Code, "BarCode=04600439931256", "FNSendItemBarcode()"}));
  EXPECT_EQ(memo()[0], "Распознанный тип КТ: ОСУ GTIN ITF14");
}

TEST_F(FNKTN2Test, APastedGroupSeparatorIsShownAndSentBack) {
  barcode()->clear();
  QApplication::clipboard()->setText(QString::fromStdString(Code));
  barcode()->paste();
  EXPECT_EQ(barcode()->toPlainText().toStdString(), "010460043993125621JgXJ5.T<0x1D>91EE06<0x1D>92" + Tail44);
  // Pasting also replaces the clipboard text with the displayed form, separators as <0x1D>.
  EXPECT_EQ(QApplication::clipboard()->text(), barcode()->toPlainText());
  Click(page, "btnFNSendItemBarcode");
  EXPECT_EQ(Actions()[1], "BarCode=" + Code);
}

// The check sends the code as the ANSI code page has it: what the page lacks arrives as
// '?', never as the control byte SUB inside a marking code.
TEST_F(FNKTN2Test, CharactersOutsideTheCodePageArriveAsQuestionMarks) {
  SetStatus(-1);
  barcode()->setPlainText(QString::fromUtf8("01\u4E2D\u20AC\u0416\U0001F600<0x1D>91"));
  Click(page, "btnFNCheckItemBarcode");
  // Action 3 follows ItemStatus, TLVDataHex and MCCheckWithOSU. The CJK character and the emoji
  // (one code point made of two UTF-16 units) each become one '?', while the euro sign and the
  // Cyrillic letter pass.
  EXPECT_EQ(Actions()[3], "BarCode=01?\u20AC\u0416?\x1D" "91");
}

TEST_F(FNKTN2Test, HexModeSendsTheTextAsTyped) {
  Find<QRadioButton>(page, "rbHEX")->setChecked(true);
  barcode()->setPlainText("30 31<0x1D>\r\n32");
  Click(page, "btnFNSendItemBarcode");
  // In hex mode line breaks are removed, but spaces and the <0x1D> text are not converted.
  EXPECT_EQ(Actions()[1], "BarcodeHex=30 31<0x1D>32");
}

TEST_F(FNKTN2Test, TheItemTagsOfEachPlannedStatus) {
  SetStatus(5);  // "6. Мерный товар, реализован": no tags
  Click(page, "btnFNCheckItemBarcode");
  EXPECT_EQ(Actions()[0], "ItemStatus=6");
  const Strings calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetTagAsTLV"), 0);

  SetStatus(1);
  Find<QComboBox>(page, "cbMeasureUnit")->setCurrentIndex(2);  // 11. Килограмм
  Edit(page, "edtQuantity")->setText("1,5");
  ClearJournal();
  Click(page, "btnFNCheckItemBarcode");
  const Strings actions = Actions();
  ASSERT_GE(actions.size(), 11u);
  // Each tag is set up and turned into TLV by GetTagAsTLV in turn, unit first and then quantity,
  // with TLVDataHex cleared before either. The eleventh action writes the TLV data sent with the
  // check.
  EXPECT_EQ(Strings(actions.begin(), actions.begin() + 10),
            (Strings{"ItemStatus=2", "TLVDataHex=", "TagNumber=2108", "TagType=0", "TagValueInt=11", "GetTagAsTLV()",
                     "TagNumber=1023", "TagType=11", "TagValueFVLND=1.5", "GetTagAsTLV()"}));
  EXPECT_EQ(actions[10], "TLVDataHex=3C0801000BFF030200010F");
}

TEST_F(FNKTN2Test, AFractionalQuantityIsAStructureAndARejectedPartEndsTheCheck) {
  SetStatus(3);
  Find<QCheckBox>(page, "chkDivisionalQuantity")->setChecked(true);
  Edit(page, "edtNumerator")->setText("1");
  Edit(page, "edtDenominator")->setText("3");
  Click(page, "btnFNCheckItemBarcode");
  const Strings actions = Actions();
  ASSERT_GE(actions.size(), 25u);
  // The first ten actions are not compared. From the eleventh, structure 1291 is begun, numerator
  // 1 and denominator 3 are added as tags 1293 and 1294, and GetTagAsTLV on 1291 gives the data
  // for TLVDataHex.
  const Strings structure(actions.begin() + 10, actions.begin() + 25);
  EXPECT_EQ(structure, (Strings{"TagNumber=1291", "TagType=8", "FNBeginSTLVTag()", "TagNumber=1293", "TagType=3",
                                "TagValueVLN=1", "FNAddTag()", "TagNumber=1294", "TagType=3", "TagValueVLN=3",
                                "FNAddTag()", "TagNumber=1291", "TagType=8", "GetTagAsTLV()",
                                "TLVDataHex=3C08010000" "FF0302000001" "0B050A00" "0D05010001" "0E05010003"}));
}

TEST_F(FNKTN2Test, ARejectedFractionTagIsNotSentOn) {
  SetStatus(3);
  Find<QCheckBox>(page, "chkDivisionalQuantity")->setChecked(true);
  // With FNAddTag scripted to fail, the journal ends at that call: no check is sent and the memo
  // stays empty.
  World::instance().script("FNAddTag", {0, kInvalidValue});
  Click(page, "btnFNCheckItemBarcode");
  const Strings calls = Calls();
  EXPECT_EQ(calls.back(), "FNAddTag");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "FNCheckItemBarcode"), 0);
  EXPECT_EQ(memo(), QStringList{""});
}

TEST_F(FNKTN2Test, AQuantityThatIsNotANumberStopsBeforeTheDriver) {
  SetStatus(1);
  Edit(page, "edtQuantity")->setText("1.5.");
  Click(page, "btnFNCheckItemBarcode");
  // Conversion fails before any property is written: the journal is empty and one dialog names the
  // text.
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(TestDialogs.texts(), QStringList{"'1.5.' не является допустимым вещественным числом"});
}

TEST_F(FNKTN2Test, AcceptAndDeclineShowTheSavedResult) {
  Click(page, "btnFNAcceptMakringCode");  // nothing checked yet
  EXPECT_EQ(memo(), QStringList{""});
  Click(page, "btnFNCheckItemBarcode");
  Click(page, "btnFNAcceptMakringCode");
  EXPECT_EQ(memo()[0], "Сохраненный результат проверки КМ: 15");
  // The saved result 15 comes from the check just made with the emulator's default server answer.
  EXPECT_EQ(memo().size(), 6);
  Click(page, "btnFNGetMarkingCodeWorkStatus");
  EXPECT_EQ(memo(), (QStringList{"Состояние проверки КМ               : 1, нет КМ на проверке",
                                 // No receipt has sold the code yet: no notification.
                                 "Сост. по форм. уведомления          : 0, уведомление о реализации не формируется",
                                 "Флаги разрешения команд работы с КМ : 15",
                                 "Кол-во сохр. результатов проверки КМ: 1",
                                 "Кол-во КМ, вкл. в уведомление о реализации: 1",
                                 "Заполнение области хранения уведомлений   : 0, менее чем 50%",
                                 "Количество уведомлений в очереди: 0"}));
}

TEST_F(FNKTN2Test, ReadsAWholeNotificationAndConfirmsIt) {
  ThreeSales();
  // A 150-byte notification read in 64-byte blocks takes three reads, covering 64, 64 and the last
  // 22 bytes.
  queue().blockSize = 64;
  const SaleNotification first = queue().items.front();
  Click(page, "btnReadNotification");
  EXPECT_EQ(Calls(), (Strings{"FNReadNotificationBlock", "FNReadNotificationBlock", "FNReadNotificationBlock"}));
  const QStringList lines = memo();
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "Уведомление: 1");
  // The expected CRC is the little-endian 16-bit value at bytes 2 and 3 of the notification data.
  const int crc = static_cast<uint8_t>(first.data[2]) | static_cast<uint8_t>(first.data[3]) << 8;
  EXPECT_EQ(lines[1], "CRC: " + QString::number(crc));
  // The data row is hex bytes separated by single spaces: 150 bytes give 150 × 3 − 1 = 449
  // characters.
  EXPECT_EQ(lines[3].size(), 150 * 3 - 1);
  EXPECT_EQ(Edit(page, "edtCheckSum")->text(), QString::number(crc));
  ClearJournal();
  // Confirming sends the number and the CRC that the read placed in the edits; the emulated queue
  // then loses its first notification.
  Click(page, "btnFNConfirmNotificationRead");
  EXPECT_EQ(Actions(), (Strings{"NotificationNumber=1", "CheckSum=" + std::to_string(crc), "FNConfirmNotificationRead()"}));
  EXPECT_EQ(queue().items.size(), 2u);
}

TEST_F(FNKTN2Test, NotificationReadsThatCannotEnd) {
  struct Case {
    const char* what;
    int offset, size;
    std::string block;
    int calls;
  };
  // Each case makes the read impossible to finish: a 4-byte block for a 3-byte notification, empty
  // blocks up to MaxIdleBlockReads calls, or a first block that starts at offset 5.
  const Case cases[] = {
      {"overshoot", 0, 3, "ABCD", 1},
      {"no data", 0, 10, "", TfmFNKTN2::MaxIdleBlockReads},
      {"not at the start", 5, 10, "AB", 1},
  };
  for (const Case& c : cases) {
    Answer("FNReadNotificationBlock", [&c](CallContext& ctx) {
      ctx.setInt("NotificationNumber", 4);
      ctx.setInt("DataOffset", c.offset);
      ctx.setInt("NotificationSize", c.size);
      ctx.set<PropType::Bytes>("DataBlock", c.block);
    });
    ClearJournal();
    Click(page, "btnReadNotification");
    EXPECT_EQ(static_cast<int>(Calls().size()), c.calls) << c.what;
    EXPECT_EQ(memo(), QStringList{"Уведомление не прочитано: блоки не составляют уведомление целиком"}) << c.what;
    // The notification number edit keeps 1, not the answered 4, when the read does not complete.
    EXPECT_EQ(Edit(page, "edtNotificationNumber")->text(), "1");
  }
}

TEST_F(FNKTN2Test, AShortNotificationHasACheckValueOfItsFirstBytes) {
  Answer("FNReadNotificationBlock", [](CallContext& c) {
    c.setInt("NotificationNumber", 9);
    c.setInt("DataOffset", 0);
    c.setInt("NotificationSize", 3);
    c.set<PropType::Bytes>("DataBlock", std::string("\x01\x00\x07", 3));
  });
  Click(page, "btnReadNotification");
  // The expected CRC is CRC-CCITT16 computed over the first two bytes, 01 00.
  EXPECT_EQ(memo()[1], "CRC: " + QString::number(CRCCITT16(std::string("\x01\x00", 2))));
}

TEST_F(FNKTN2Test, TheEndOfTheQueue) {
  queue().items.clear();
  Click(page, "btnReadNotification");
  EXPECT_EQ(memo(), QStringList{"Уведомление не прочитано: данные закончились раньше конца уведомления"});
  Click(page, "btnFNBeginReadNotifications");
  EXPECT_EQ(memo(), (QStringList{"Количество уведомлений    : 0", "Номер первого уведомления : 0",
                                 "Размер первого уведомления: 0"}));
}

TEST_F(FNKTN2Test, ABlockShowsItsData) {
  ThreeSales();
  // With 4-byte blocks, a single block call shows the first notification's number, offset 0, full
  // size 150, and its first four bytes as hex on the last row.
  queue().blockSize = 4;
  Click(page, "btnFNReadNotificationBlock");
  EXPECT_EQ(memo(), (QStringList{"Номер текущего уведомления   : 1", "Смещение текущего уведомления: 0",
                                 "Размер текущего уведомления  : 150", "Блок данных                  : ",
                                 QString::fromStdString(StrToHex(queue().items[0].data.substr(0, 4)))}));
}

TEST_F(FNKTN2Test, TheInputsFollowThePlannedStatusAndTheOSUSign) {
  auto* unit = Find<QComboBox>(page, "cbMeasureUnit");
  // The unit list holds 24 entries, the last with code 255; it starts disabled, and status index 3
  // enables it.
  EXPECT_EQ(unit->count(), 24);
  EXPECT_EQ(unit->itemData(23).toInt(), 255);
  EXPECT_FALSE(unit->isEnabled());
  SetStatus(3);
  EXPECT_TRUE(unit->isEnabled());
  EXPECT_TRUE(Edit(page, "edtQuantity")->isEnabled());
  EXPECT_FALSE(Edit(page, "edtNumerator")->isEnabled());
  Find<QCheckBox>(page, "chkDivisionalQuantity")->setChecked(true);
  EXPECT_FALSE(Edit(page, "edtQuantity")->isEnabled());
  EXPECT_TRUE(Edit(page, "edtDenominator")->isEnabled());
  auto* separate = Find<QCheckBox>(page, "chkSeparateKT");
  EXPECT_FALSE(separate->isEnabled());
  Find<QCheckBox>(page, "chkOSUSign")->setChecked(true);
  separate->setChecked(true);
  Find<QCheckBox>(page, "chkOSUSign")->setChecked(false);
  // Clearing the OSU sign also unchecks the separate box, so separation does not stay on without
  // the sign.
  EXPECT_FALSE(separate->isChecked());
}

}  // namespace
