/*
 * Builds the "КТ 2" page, whose buttons run the driver's marking-code commands: the barcode memo,
 * the status and quantity inputs, a column of buttons and a read-only result memo. Each handler
 * clears memResult, writes the page's inputs into driver properties, calls one driver command and
 * turns the properties it leaves into text lines through AddLine. TBarcodeMemo shows the GS
 * character as text notation when it is typed or pasted, and WriteCode turns that notation back
 * into 0x1D unless HEX is chosen. UpdateForm runs on every status, division or OSU change and
 * enables only the inputs that case uses. KMServerExchangeStatusLines is also used by the OFD
 * page.
 */
#include "fmuFNKTN2.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "AmountText.h"
#include "AnsiText.h"
#include "BinUtils.h"
#include "LangUtils.h"
#include "Notifications.h"
#include "QtText.h"
#include "SysUtils.h"
#include "fmuFN.h"
#include "fmuFNOperation.h"
#include "gs1_parser.h"
#include "untDriver.h"
#include "untFNTexts.h"
#include "untPageControls.h"
#include "untReadNotification.h"

namespace {

// Decimal text of an int, used for every number in the result lines.
QString N(int Value) { return QString::number(Value); }

// The default: a DataMatrix code with a 44-character crypto tail.
const char* const SampleCode = "010460043993125621JgXJ5.T<0x1D>91EE06<0x1D>92YWCXbmK6SN8vvwoxZFk7WAY8WoJNMGGr6Cgtiuja04c=";

}  // namespace

// A typed GS character is replaced by the GSNotation text, so the memo never holds the invisible
// control character. Every other key goes through the normal path.
void TBarcodeMemo::keyPressEvent(QKeyEvent* e) {
  if (e->text() == QString(QChar(0x1D))) {
    insertPlainText(Q(std::string(GSNotation)));
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

// With no source, or a source without text, the base class pastes unchanged. Otherwise
// GSToNotation converts every GS character in the text before it is inserted.
void TBarcodeMemo::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
  const QString text = Q(GSToNotation(source->text().toStdString()));
  // A paste from the clipboard leaves the replaced text there too.
  QClipboard* clipboard = QApplication::clipboard();
  // The clipboard is overwritten only when the source is the clipboard's own data and the
  // conversion changed the text. Drag-and-drop sources and unchanged pastes leave the clipboard as
  // it was.
  if (clipboard && source == clipboard->mimeData() && text != source->text()) clipboard->setText(text);
  insertPlainText(text);
}

// Issues no driver command of its own and only reads properties. The caller must run
// FNGetKMServerExchangeStatus first, as both callers in this document do.
QStringList KMServerExchangeStatusLines(TDriver& d) {
  QStringList lines;
  const int state = d.MessageState();
  lines << GetRes("Состояние передачи уведомлений   : ") + N(state) + ", " + Q(MessageStateToStr(state));
  lines << GetRes("Количество уведомлений в очереди : ") + N(d.MessageCount());
  lines << GetRes("Номер текущего уведомления       : ") + N(d.MessageNumber());
  // The date and time parts are added into one value for DriverDateTimeToStr. A sum of exactly
  // zero prints the receipt line instead of a date.
  const double dt = d.Date().value + d.Time().value;
  if (dt != 0)
    lines << GetRes("Дата и время текущего уведомления: ") + DriverDateTimeToStr(dt);
  else
    lines << GetRes("Дата и время текущего уведомления: на все уведомления получена квитанция");
  lines << GetRes("Заполн. обл. хранения уведомлений  : ") + N(d.FreeMemorySize()) + "%";
  return lines;
}

// Builds the widgets, creates and connects every button from one table, lays out the page, and
// connects the change signals. It then fills the measure units before the first UpdateForm, so the
// enabled states match the initial status.
TfmFNKTN2::TfmFNKTN2(QWidget* parent) : TPage(parent) {
  setObjectName("fmFNKTN2");
  setWindowTitle(GetRes("КТ 2"));

  memBarcode = Named(new TBarcodeMemo, "memBarcode", "BarCode");
  memBarcode->setPlainText(SampleCode);
  memBarcode->setFixedHeight(60);
  rbASCII = Named(new QRadioButton(GetRes("Интерпретировать как ASCII")), "rbASCII");
  rbHEX = Named(new QRadioButton(GetRes("Интерпретировать как HEX")), "rbHEX");
  // ASCII is the default. WriteCode tests only rbHEX, so any state other than HEX counts as ASCII.
  rbASCII->setChecked(true);
  // The item indexes start at 0 while the status numbers in the texts start at 1.
  // btnFNCheckItemBarcodeClick adds 1 to the index, and UpdateForm tests indexes 1 and 3, which
  // are statuses 2 and 4.
  cbItemStatus = PageCombo("cbItemStatus", "ItemStatus",
                           {"1. Штучный товар, реализован", "2. Мерный товар, в стадии реализации",
                            "3. Штучный товар, возвращен", "4. Часть товара, возвращена",
                            "5. Штучный товар, в стадии реализации", "6. Мерный товар, реализован"},
                           -1);
  // Filled by CreateMeasureUnit. Its current item data becomes the integer value of tag 2108 in
  // btnFNCheckItemBarcodeClick.
  cbMeasureUnit = PageCombo("cbMeasureUnit", "TagValueInt");
  edtQuantity = PageEdit("edtQuantity", "TagValueFVLND", "1");
  // Unlike chkOSUSign, it has no property name. Its state is read only by this page, to enable
  // inputs and to decide whether the fractional tag is built.
  chkDivisionalQuantity = PageCheckBox("chkDivisionalQuantity", "Дробное кол-во (ФФД 1.2):", nullptr, false);
  edtNumerator = PageEdit("edtNumerator", "TagValueVLN", "1");
  edtDenominator = PageEdit("edtDenominator", "TagValueVLN", "1");
  chkOSUSign = PageCheckBox("chkOSUSign", "Признак ОСУ", "MCOSUSign", false);
  // Has no property name either. UpdateForm enables it only while chkOSUSign is checked.
  chkSeparateKT = PageCheckBox("chkSeparateKT", "Выделять КТ из КМ", nullptr, false);
  edtNotificationNumber = PageEdit("edtNotificationNumber", "NotificationNumber", "1");
  edtCheckSum = PageEdit("edtCheckSum", "CheckSum", "1");
  memResult = Named(new QPlainTextEdit, "memResult");
  memResult->setReadOnly(true);
  memResult->setFont(QFont("Courier New"));
  memResult->setLineWrapMode(QPlainTextEdit::NoWrap);

  // One entry per button: the object name, the caption, the driver method name given to
  // PageButton, and the member handler that ConnectAction binds.
  struct TButton {
    const char* name;
    const char* caption;
    const char* method;
    void (TfmFNKTN2::*handler)();
  };
  // The buttons appear in the column in this order. btnReadNotification names the same driver
  // method as btnFNReadNotificationBlock.
  const TButton buttons[] = {
      {"btnFNSendItemBarcode", "Передать и распознать КТ", "FNSendItemBarcode", &TfmFNKTN2::btnFNSendItemBarcodeClick},
      {"btnFNCheckItemBarcode", "Проверить код маркировки", "FNCheckItemBarcode",
       &TfmFNKTN2::btnFNCheckItemBarcodeClick},
      {"btnFNAcceptMakringCode", "Принять КМ", "FNAcceptMakringCode", &TfmFNKTN2::btnFNAcceptMakringCodeClick},
      {"btnFNDeclineMarkingCode", "Отвергнуть КМ", "FNDeclineMarkingCode", &TfmFNKTN2::btnFNDeclineMarkingCodeClick},
      {"btnFNGetMarkingCodeWorkStatus", "Запрос статуса по работе с КМ", "FNGetMarkingCodeWorkStatus",
       &TfmFNKTN2::btnFNGetMarkingCodeWorkStatusClick},
      {"btnFNMarkingClearBuffer", "Очистить рез-ты проверок КМ", "FNMarkingClearBuffer",
       &TfmFNKTN2::btnFNMarkingClearBufferClick},
      {"btnFNGetKMServerExchangeStatus", "Получить сост. передачи увед.", "FNGetKMServerExchangeStatus",
       &TfmFNKTN2::btnFNGetKMServerExchangeStatusClick},
      {"btnFNBeginReadNotifications", "Начать чтение уведомлений", "FNBeginReadNotifications",
       &TfmFNKTN2::btnFNBeginReadNotificationsClick},
      {"btnFNReadNotificationBlock", "Прочитать блок уведомления", "FNReadNotificationBlock",
       &TfmFNKTN2::btnFNReadNotificationBlockClick},
      {"btnReadNotification", "Прочитать уведомление", "FNReadNotificationBlock",
       &TfmFNKTN2::btnReadNotificationClick},
      {"btnFNConfirmNotificationRead", "Подтвердить выгрузку", "FNConfirmNotificationRead",
       &TfmFNKTN2::btnFNConfirmNotificationReadClick},
  };

  // A four-column input grid. row is advanced only after the last widget of a line, so widgets
  // that share a line share one row value.
  auto* inputs = new QGridLayout;
  int row = 0;
  inputs->addWidget(Caption("Код товара", memBarcode), row++, 0, 1, 4);
  inputs->addWidget(memBarcode, row++, 0, 1, 4);
  auto* note = new QLabel(
      GetRes("Данные штрихкода. Символ 0x1D следует записать как <0x1D>. При вставке в поле ввода заменяется автоматически"));
  note->setWordWrap(true);
  inputs->addWidget(note, row++, 0, 1, 4);
  inputs->addWidget(rbASCII, row, 0, 1, 2);
  inputs->addWidget(rbHEX, row++, 2, 1, 2);
  inputs->addWidget(Caption("Планируемый статус:", cbItemStatus), row, 0);
  inputs->addWidget(cbItemStatus, row++, 1, 1, 3);
  inputs->addWidget(Caption("Мера количества:", cbMeasureUnit), row, 0);
  inputs->addWidget(cbMeasureUnit, row++, 1, 1, 3);
  inputs->addWidget(Caption("Количество:", edtQuantity), row, 0);
  inputs->addWidget(edtQuantity, row, 1);
  inputs->addWidget(chkDivisionalQuantity, row++, 2, 1, 2);
  inputs->addWidget(Caption("Числитель:", edtNumerator), row, 0);
  inputs->addWidget(edtNumerator, row, 1);
  inputs->addWidget(Caption("Знаменатель:", edtDenominator), row, 2);
  inputs->addWidget(edtDenominator, row++, 3);
  inputs->addWidget(chkOSUSign, row, 0, 1, 2);
  inputs->addWidget(chkSeparateKT, row++, 2, 1, 2);
  inputs->addWidget(Caption("№", edtNotificationNumber), row, 0);
  inputs->addWidget(edtNotificationNumber, row, 1);
  inputs->addWidget(Caption("CRC", edtCheckSum), row, 2);
  inputs->addWidget(edtCheckSum, row++, 3);
  inputs->addWidget(new QLabel(GetRes("Выгрузка уведомлений на закладке \"Архив ФН\"")), row++, 0, 1, 4);

  auto* column = new QVBoxLayout;
  for (const TButton& b : buttons) {
    auto* btn = PageButton(b.name, b.caption, b.method);
    ConnectAction(btn, b.handler);
    column->addWidget(btn);
  }
  column->addStretch();

  // The inputs and the button column sit side by side in row 0, with the result memo below them
  // across both columns. The memo row takes all extra height, and the input column takes all extra
  // width.
  auto* grid = new QGridLayout(this);
  grid->addLayout(inputs, 0, 0);
  grid->addLayout(column, 0, 1);
  grid->addWidget(memResult, 1, 0, 1, 2);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(0, 1);

  // Each of these three changes can change which inputs apply, so each one runs UpdateForm again.
  connect(cbItemStatus, &QComboBox::currentIndexChanged, this, [this] { UpdateForm(); });
  connect(chkDivisionalQuantity, &QCheckBox::toggled, this, [this] { UpdateForm(); });
  connect(chkOSUSign, &QCheckBox::toggled, this, [this] { UpdateForm(); });

  // The units must be in the combo before UpdateForm runs and before any handler reads
  // currentData.
  CreateMeasureUnit();
  UpdateForm();
}

void TfmFNKTN2::CreateMeasureUnit() { FillNumbered(cbMeasureUnit, MeasureUnitItems()); }

// Indexes 1 and 3 are statuses 2 and 4, the measured goods, and only they use a unit and a
// quantity. When division is checked, the numerator and denominator replace the quantity. Example:
// index 3 with division checked enables cbMeasureUnit, edtNumerator and edtDenominator and
// disables edtQuantity.
void TfmFNKTN2::UpdateForm() {
  const int status = cbItemStatus->currentIndex();
  const bool measured = status == 1 || status == 3;
  const bool divisional = chkDivisionalQuantity->isChecked();
  cbMeasureUnit->setEnabled(measured);
  edtQuantity->setEnabled(measured && !divisional);
  edtNumerator->setEnabled(measured && divisional);
  edtDenominator->setEnabled(measured && divisional);
  chkSeparateKT->setEnabled(chkOSUSign->isChecked());
  // A disabled box is also unchecked, so it keeps no tick once OSU is turned off.
  if (!chkSeparateKT->isEnabled()) chkSeparateKT->setChecked(false);
}

// Line breaks are removed, so a code that is wrapped or pasted over several lines becomes one
// string. With Ansi the text goes out through the ANSI code page and back. The check command gets
// the code in that form, while recognition uses the text as typed.
QString TfmFNKTN2::CodeText(bool Ansi) const {
  QString text = Q(RemoveLineBreaks(memBarcode->toPlainText().toStdString()));
  if (Ansi) text = FromAnsi(ToAnsi(text));
  return text;
}

// In HEX mode the text goes to setBarcodeHex as it is. In ASCII mode NotationToGS first turns
// every GS notation back into the 0x1D character.
void TfmFNKTN2::WriteCode(TDriver& d, const QString& Text) {
  if (rbHEX->isChecked()) d.setBarcodeHex(Text.toStdString());
  else d.setBarCode(NotationToGS(Text.toStdString()));
}

// Reads the properties left by the last recognition or check. A local result of -1 prints nothing,
// and a server code of -1 stops after the local lines. Server code 0 adds the checking status and
// the server's TLV data in hex, 32 adds the status as an error reason, and any other code stops
// after its own line. Recognition changes only the padding of one caption.
void TfmFNKTN2::AddLocalCheckLines(TDriver& d, bool Recognition) {
  const int local = d.CheckItemLocalResult();
  if (local == -1) return;
  AddLine(GetRes("Статус локальной проверки    : ") + N(local));
  AddLine(Q(CheckItemLocalResultToStr(local)));
  const int error = d.CheckItemLocalError();
  AddLine(GetRes("Результат локальной проверки : ") + N(error) + ", " + Q(CheckItemLocalErrorToStr(error)));
  const int type2 = d.MarkingType2();
  AddLine(GetRes("Распознанный тип КМ          : ") + N(type2) + ", " + Q(MarkingTypeToStr2(type2)));
  const int server = d.KMServerErrorCode();
  if (server == -1) return;
  AddLine(GetRes("Код ответа ФН на команду онлайн-проверки: ") + N(server) + ", " + Q(KMServerErrorCodeToStr(server)));
  const int status = d.KMServerCheckingStatus();
  if (server == 0) {
    AddLine(GetRes("Результат проверки КМ        : ") + N(status));
    AddLine(Q(KMServerCheckingStatusToStr(status)));
    AddLine(GetRes("Реквизиты ответа сервера     : ") + Q(d.TLVDataHex()));
  } else if (server == 32) {
    AddLine((Recognition ? GetRes("Причина ошибки               : ") : GetRes("Причина ошибки             : ")) +
            N(status) + ", " + Q(ReasonErrorToStr(status)));
  }
}

// The OSU sign and the code are written first. When both OSU and separation are checked, the
// driver's barcode is then replaced by its GTIN. A non-zero FNSendItemBarcode result returns with
// the memo left empty; otherwise the recognised type is shown, followed by the local check lines.
void TfmFNKTN2::btnFNSendItemBarcodeClick() {
  TDriver& d = Driver();
  memResult->clear();
  const QString code = CodeText(false);
  d.setMCOSUSign(chkOSUSign->isChecked());
  WriteCode(d, code);
  if (chkOSUSign->isChecked() && chkSeparateKT->isChecked()) {
    std::string gtin;
    try {
      // The barcode is read back from the driver, so the GTIN comes from the code as WriteCode
      // stored it, after the notation or hex conversion.
      gtin = GetGTIN(d.BarCode());
    } catch (...) {
      gtin.clear();  // a code without a GTIN is sent whole
    }
    if (!gtin.empty()) d.setBarCode(gtin);
  }
  if (d.FNSendItemBarcode() != 0) return;
  memResult->setPlainText(GetRes("Распознанный тип КТ: ") + Q(MarkingTypeToStr(d.MarkingType(), d.MarkingTypeEx())));
  AddLocalCheckLines(d, true);
}

// The status is the combo index plus 1, so 2 and 4 are the measured statuses. For them, a TLV
// string is built from the unit tag, the quantity tag and, with division, a structured tag that
// holds the numerator and denominator. The hex of each part is appended in that order, and the
// whole string is set as TLVDataHex before the check.
void TfmFNKTN2::btnFNCheckItemBarcodeClick() {
  TDriver& d = Driver();
  memResult->clear();
  const int status = cbItemStatus->currentIndex() + 1;
  const bool divisional = chkDivisionalQuantity->isChecked();
  const bool measured = status == 2 || status == 4;
  // Converted before the first driver call, so a typo leaves nothing half built.
  const double quantity = measured && !divisional ? StrToFloat(edtQuantity->text()) : 1.0;
  d.setItemStatus(status);
  // Emptied before any tag is built, so a status that is not measured sends no tags left from an
  // earlier measured check.
  d.setTLVDataHex("");
  if (measured) {
    std::string tlv;
    // The tag number, type and value are driver properties. After each GetTagAsTLV, TLVDataHex is
    // read at once, before the next tag's properties are set, because every encode leaves its own
    // result there.
    d.setTagNumber(2108);
    d.setTagType(0);
    d.setTagValueInt(cbMeasureUnit->currentData().toInt());
    Check(d.GetTagAsTLV());
    tlv += d.TLVDataHex();
    d.setTagNumber(1023);
    d.setTagType(11);
    d.setTagValueFVLND(quantity);
    Check(d.GetTagAsTLV());
    tlv += d.TLVDataHex();
    if (divisional) {
      // Each part is checked: a rejected tag must not go on into a check reported as done.
      d.setTagNumber(1291);
      d.setTagType(8);
      Check(d.FNBeginSTLVTag());
      d.setTagNumber(1293);
      d.setTagType(3);
      d.setTagValueVLN(edtNumerator->text().toStdString());
      Check(d.FNAddTag());
      d.setTagNumber(1294);
      d.setTagType(3);
      d.setTagValueVLN(edtDenominator->text().toStdString());
      Check(d.FNAddTag());
      d.setTagNumber(1291);
      d.setTagType(8);
      Check(d.GetTagAsTLV());
      tlv += d.TLVDataHex();
    }
    // Written only once every part has been appended, because the encodes above overwrite
    // TLVDataHex each time.
    d.setTLVDataHex(tlv);
  }
  d.setMCCheckWithOSU(chkOSUSign->isChecked());
  // Unlike recognition, the code here goes out and back through the ANSI code page.
  WriteCode(d, CodeText(true));
  Check(d.FNCheckItemBarcode());
  AddLocalCheckLines(d, false);
}

// Shared by the accept and decline handlers: it shows the checking status the driver keeps after
// either command.
void TfmFNKTN2::ShowSavedResult(TDriver& d) {
  const int status = d.KMServerCheckingStatus();
  AddLine(GetRes("Сохраненный результат проверки КМ: ") + N(status));
  AddLine(Q(KMServerCheckingStatusToStr(status)));
}

void TfmFNKTN2::btnFNAcceptMakringCodeClick() {
  TDriver& d = Driver();
  memResult->clear();
  Check(d.FNAcceptMakringCode());
  ShowSavedResult(d);
}

void TfmFNKTN2::btnFNDeclineMarkingCodeClick() {
  TDriver& d = Driver();
  memResult->clear();
  Check(d.FNDeclineMarkingCode());
  ShowSavedResult(d);
}

void TfmFNKTN2::btnFNGetMarkingCodeWorkStatusClick() {
  TDriver& d = Driver();
  memResult->clear();
  Check(d.FNGetMarkingCodeWorkStatus());
  const int check = d.MCCheckStatus(), notification = d.MCNotificationStatus(), storage = d.MCStorageSize();
  AddLine(GetRes("Состояние проверки КМ               : ") + N(check) + ", " + Q(MCCheckStatusToStr(check)));
  AddLine(GetRes("Сост. по форм. уведомления          : ") + N(notification) + ", " +
          Q(MCNotificationStatusToStr(notification)));
  AddLine(GetRes("Флаги разрешения команд работы с КМ : ") + N(d.MCCommandFlags()));
  AddLine(GetRes("Кол-во сохр. результатов проверки КМ: ") + N(d.MCCheckResultSavedCount()));
  AddLine(GetRes("Кол-во КМ, вкл. в уведомление о реализации: ") + N(d.MCRealizationCount()));
  AddLine(GetRes("Заполнение области хранения уведомлений   : ") + N(storage) + ", " + Q(MCStorageSizeToStr(storage)));
  AddLine(GetRes("Количество уведомлений в очереди: ") + N(d.MessageCount()));
}

// Adds no lines, so the memo stays empty after the buffer is cleared.
void TfmFNKTN2::btnFNMarkingClearBufferClick() {
  memResult->clear();
  Check(Driver().FNMarkingClearBuffer());
}

void TfmFNKTN2::btnFNGetKMServerExchangeStatusClick() {
  TDriver& d = Driver();
  memResult->clear();
  Check(d.FNGetKMServerExchangeStatus());
  for (const QString& line : KMServerExchangeStatusLines(d)) AddLine(line);
}

// Starts reading notifications and shows how many there are, plus the number and size of the first
// one.
void TfmFNKTN2::btnFNBeginReadNotificationsClick() {
  TDriver& d = Driver();
  memResult->clear();
  Check(d.FNBeginReadNotifications());
  AddLine(GetRes("Количество уведомлений    : ") + N(d.NotificationCount()));
  AddLine(GetRes("Номер первого уведомления : ") + N(d.NotificationNumber()));
  AddLine(GetRes("Размер первого уведомления: ") + N(d.NotificationSize()));
}

// Shows one block: the notification number, the block's offset and size, and the raw data printed
// as hex.
void TfmFNKTN2::btnFNReadNotificationBlockClick() {
  TDriver& d = Driver();
  memResult->clear();
  Check(d.FNReadNotificationBlock());
  AddLine(GetRes("Номер текущего уведомления   : ") + N(d.NotificationNumber()));
  AddLine(GetRes("Смещение текущего уведомления: ") + N(d.DataOffset()));
  AddLine(GetRes("Размер текущего уведомления  : ") + N(d.NotificationSize()));
  AddLine(GetRes("Блок данных                  : "));
  AddLine(Q(StrToHex(d.DataBlock())));
}

// ReadWholeNotification joins blocks into one notification and gives up after MaxIdleBlockReads
// reads that return no data. Only on Ok is the CRC computed, and the number and CRC copied into
// the confirm edits, so btnFNConfirmNotificationReadClick can confirm this notification without
// retyping. End and Failed each print one line and return.
void TfmFNKTN2::btnReadNotificationClick() {
  TDriver& d = Driver();
  memResult->clear();
  int number = 0;
  std::string data;
  switch (ReadWholeNotification(d, number, data, MaxIdleBlockReads)) {
    case TNotificationRead::Ok: break;
    case TNotificationRead::End:
      AddLine(GetRes("Уведомление не прочитано: данные закончились раньше конца уведомления"));
      return;
    case TNotificationRead::Failed:
      AddLine(GetRes("Уведомление не прочитано: блоки не составляют уведомление целиком"));
      return;
  }
  // This TNotification is used only to compute the CRC over the joined bytes placed in FData.
  TNotification notification(nullptr);
  notification.FData = data;
  const int crc = notification.GetCRC();
  AddLine(GetRes("Уведомление: ") + N(number));
  AddLine(GetRes("CRC: ") + N(crc));
  AddLine(GetRes("Данные:"));
  AddLine(Q(StrToHex(data)));
  edtNotificationNumber->setText(N(number));
  edtCheckSum->setText(N(crc));
}

// Confirms using the number and CRC in the edits, whether they were typed or filled by
// btnReadNotificationClick.
void TfmFNKTN2::btnFNConfirmNotificationReadClick() {
  TDriver& d = Driver();
  memResult->clear();
  const int number = StrToInt(edtNotificationNumber->text().toStdString());
  const int checkSum = StrToInt(edtCheckSum->text().toStdString());
  d.setNotificationNumber(number);
  d.setCheckSum(checkSum);
  Check(d.FNConfirmNotificationRead());
}
