/*
 * Sends fiscal-storage queries and commands through the driver and writes the answers into a memo
 * as labelled lines. A typical handler clears the memo, calls one driver method, passes its result
 * to Check, and then reads the driver's result properties. The free ...ToStr functions and the
 * TFNMemo line writers turn codes into text. CheckedCall serves handlers that show nothing beyond
 * the check, and UncheckedCall serves handlers that skip their output when ResultCode is nonzero.
 * Document search chooses which fields to list from the returned document type. Closing fiscal
 * mode asks for confirmation first, and Save writes the memo text to a chosen file.
 */
#include "fmuFN.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QCheckBox>
#include <memory>
#include <utility>

#include "AmountText.h"
#include "LangUtils.h"
#include "PrinterTypes.h"
#include "QtText.h"
#include "ServicePassword.h"
#include "SysUtils.h"
#include "ZentorFacts.h"
#include "fmuReasonCodes.h"
#include "untDateText.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untMemoLines.h"
#include "untPageControls.h"
#include "untTypes.h"
#include "untUtil.h"

namespace {

// "%.2xh, <text>": at least two upper-case hex digits.
QString HexAnd(int Value, const QString& Text) { return Q(Format("%.2xh, ", Value)) + Text; }
// Yes/no text for one flag, used for the life-phase bits and the OFD receipt.
QString YesNo(bool Flag) { return Q(BoolToYesNo(Flag)); }

}  // namespace

// Only 0 and 1 are known. Any other value gets the generic unknown text.
QString FNDocumentDataToStr(int Value) {
  switch (Value) {
    case 0: return GetRes("Нет данных документа");
    case 1: return GetRes("Получены данные документа");
    default: return GetRes("Неизвестное значение");
  }
}

QString FNSessionStateToStr(int Value) {
  switch (Value) {
    case 0: return GetRes("Смена закрыта");
    case 1: return GetRes("Смена открыта");
    default: return GetRes("Неизвестное значение");
  }
}

QString FNVersionTypeToStr(int Value) {
  switch (Value) {
    case 0: return GetRes("Отладочная версия");
    case 1: return GetRes("Серийная версия");
    default: return GetRes("Неизвестное значение");
  }
}

// The number comes first, then a comma and the text: 255 yields "255, " followed by the
// not-supported text.
QString OSUSupportStatusToStr(int Value) {
  QString text;
  switch (Value) {
    case 0: text = GetRes("ФН поддерживает ОСУ, функция не активна"); break;
    case 1: text = GetRes("ФН поддерживает ОСУ, функция активна"); break;
    case 255: text = GetRes("ФН не поддерживает ОСУ"); break;
    default: text = GetRes("Неизвестный код ответа"); break;
  }
  return QString::number(Value) + ", " + text;
}

// The key count is Status >> 2, and the two low bits flag a failed update. For example, Status 13
// reports 3 keys, and 13 & 3 = 1 adds the shorter failure line because bit 1 is clear.
QString GetUpdateKeysResult(int ResultCode, int Status) {
  QString text;
  switch (ResultCode) {
    case 0: text = Q(Format(GetRes("ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ").toStdString().c_str(), Status >> 2)); break;
    case 254: text = GetRes("Обновление не требуется"); break;
    case 255: text = GetRes("НЕТ СВЯЗИ"); break;
    default: text = Q(GetFNErrorDescription(ResultCode)); break;
  }
  if (Status & 0x03) {
    text += "\n";
    // Bit 1 selects the longer failure text that refers to support; bit 0 alone gives the short
    // one.
    text += (Status & 0x02)
                ? GetRes("Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки")
                : GetRes("Обновление ключей проверки не выполнено.");
  }
  return text;
}

// 0 to 2 are key counts, 254 is an error or an unsupported command, and 255 means no link to the
// server.
QString UpdateOKPKeysAnswerToStr(uint8_t Value) {
  switch (Value) {
    case 0: return GetRes("Успешно. 0 ключей обновлено");
    case 1: return GetRes("Успешно. 1 ключ обновлен");
    case 2: return GetRes("Успешно. 2 ключа обновлено");
    case 254:
      return GetRes("Ошибка. См. напечатанное.") + "\n" + GetRes(" Либо не поддерживается данной прошивкой,") + "\n" +
             GetRes(" либо ключи уже обновлены");
    case 255: return GetRes("Нет связи с сервером ОКП");
    default: return GetRes("Неизвестный ответ");
  }
}

// Cuts the caption after its first ". ", so "3. Text" gives "Text". A caption without ". " is
// returned whole.
QString ReasonBitText(int Bit) {
  // The dialog's captions are the one list of reasons.
  QString caption = ReasonCodeCaption(Bit);
  const int dot = caption.indexOf(". ");
  return dot >= 0 ? caption.mid(dot + 2) : caption;
}

// The driver returns date and time as separate values. Callers add them and pass the sum here as
// one date-time.
QString DriverDateTimeToStr(double Value) { return DateAndTimeToStr(zentor::TDateTime{Value}); }

// Reinterprets the int as unsigned, so -1 is shown as 4294967295.
QString UIntToStr(int Value) { return QString::number(static_cast<uint32_t>(Value)); }

void SetNumberKeys(QLineEdit* Edit) {
  // Accepts only digits and dots, including empty text. The validator is parented to the edit.
  Edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), Edit));
}

// Plain text lines get a one-space indent.
void TFNMemo::AddMemoLine(const QString& Text) { FMemo->appendPlainText(" " + Text); }

void TFNMemo::AddLineWidth(const QString& Label, const QString& Value, int Width) {
  FMemo->appendPlainText(NameValueLine(Label, Value, Width));
}

void TFNMemo::AddBool(const QString& Label, bool Flag) { FMemo->appendPlainText(FlagLine(Label, Flag, 40)); }

// A header line with the raw value, then one yes/no line per bit from 0 up to Count - 1. Value 5
// with Count 6 marks bits 0 and 2 yes.
void TFNMemo::AddBitRows(const QString& Header, int Value, const char* const* Names, int Count) {
  AddLine(Header, Value);
  for (int bit = 0; bit < Count; ++bit) AddBool("  " + GetRes(Names[bit]), (Value >> bit) & 1);
}

// Names are indexed by bit number. AddTaxSystem reads all six.
const char* const* TaxSystemNames() {
  static const char* const names[] = {"ОСН", "УСН доход", "УСН доход минус расход", "ЕНВД", "ЕСХН", "Патент"};
  return names;
}

// Names are indexed by bit number, for AddWorkMode.
const char* const* WorkModeNames() {
  static const char* const names[] = {"Шифрование",
                                      "Автономный режим",
                                      "Автоматический режим",
                                      "Применение в сфере услуг",
                                      "Режим БСО",
                                      "Применение в Интернет",
                                      "ККТ в общественном питании",
                                      "Оптовая торговля с организациями и ИП"};
  return names;
}

// Names are indexed by bit number, for AddWorkModeEx.
const char* const* WorkModeExNames() {
  static const char* const names[] = {"Продажа подакцизного товара",
                                      "Признак проведения азартных игр",
                                      "Признак проведения лотереи",
                                      "Признак установки принтера в автомате",
                                      "Признак торговли маркиров. товарами (1.2)",
                                      "Признак ломбардной деятельности (1.2)",
                                      "Признак страховой деятельности (1.2)",
                                      "ККТ с торговым автоматом (1.2)"};
  return names;
}

// Width 40 matches the flag lines from AddBool.
void TFNMemo::AddSeparator() { AddMemoLine(SeparatorLine(40)); }

// Lists only set bits, skipping bits 22 to 30. Value 0x80000001 therefore lists bits 0 and 31
// under the raw number.
void TFNMemo::AddRegistrationReasonCodeEx(uint32_t Value) {
  AddLine(GetRes("Код причины изменения сведений о ККТ"), QString::number(Value));
  for (int bit = 0; bit < 32; ++bit) {
    if (bit > 21 && bit < 31) continue;
    if (Value & (1u << bit)) AddBool("  " + ReasonBitText(bit), true);
  }
}

// M starts without a memo and is given Memo once it exists.
TfmFN::TfmFN(QWidget* parent) : TPage(parent, "fmFN", "Состояние ФН"), M(nullptr) {
  Memo = ResultMemo("Memo", 0);
  M = TFNMemo(Memo);
  edtRequestType = NumberEdit("edtRequestType", "RequestType", "0");
  edtDocumentNumber = NumberEdit("edtDocumentNumber", "DocumentNumber", "0");

  // Each entry makes one button. A null handler yields a plain button that is connected separately
  // further down.
  struct TButton {
    const char* name;
    const char* caption;
    const char* method;
    void (TfmFN::*handler)();
  };
  const TButton buttons[] = {
      {"btnFNGetStatus", "Запрос статуса ФН", "FNGetStatus", &TfmFN::btnFNGetStatusClick},
      {"btnFNGetSerial", "Запрос номера ФН", "FNGetSerial", &TfmFN::btnFNGetSerialClick},
      {"btnFNGetExpirationTime", "Запрос срока действ. ФН", "FNGetExpirationTime",
       &TfmFN::btnFNGetExpirationTimeClick},
      {"btnFNGetVersion", "Запрос версии ФН", "FNGetVersion", &TfmFN::btnFNGetVersionClick},
      {"btnFNGetImplementation", "Запрос исполнения ФН", "FNGetImplementation", &TfmFN::btnFNGetImplementationClick},
      {"btnFNGetDocumentSize", "Запрос размера док-та в ФН", "FNGetDocumentSize", &TfmFN::btnFNGetDocumentSizeClick},
      {"btnFNGetOSUSupportStatus", "Запрос статуса поддержки ОСУ", "FNGetOSUSupportStatus",
       &TfmFN::btnFNGetOSUSupportStatusClick},
      {"btnFNGetFreeMemoryResource", "Запр. ресурса своб. памяти ФН", "FNGetFreeMemoryResource",
       &TfmFN::btnFNGetFreeMemoryResourceClick},
      {"btnFNCountersSync", "Синхр регистры со счетч. ФН", "FNCountersSync", &TfmFN::btnFNCountersSyncClick},
      {"btnFNResetState", "Сбросить состояние ФН", "FNResetState", &TfmFN::btnFNResetStateClick},
      {"btnFNBeginOpenSessioin", "Начать откр. смены в ФН", "FNBeginOpenSession", &TfmFN::btnFNBeginOpenSessioinClick},
      {"btnFNOpenSession", "Открыть смену в ФН", "OpenSession", &TfmFN::btnFNOpenSessionClick},
      {"btnFNGetCurrentSessionParams", "Параметры текущей смены", "FNGetCurrentSessionParams",
       &TfmFN::btnFNGetCurrentSessionParamsClick},
      {"btnFNBeginCloseSession", "Начать закр. смены в ФН", "FNBeginCloseSession", &TfmFN::btnFNBeginCloseSessionClick},
      {"btnFNCloseSession", "Закрыть смену в ФН", "PrintReportWithCleaning", &TfmFN::btnFNCloseSessionClick},
      {"btnBeginCalculationStateReport", "Начать отчет о сост. расчетов", "FNBeginCalculationStateReport",
       &TfmFN::btnBeginCalculationStateReportClick},
      {"btnBuildCalculationStateReport", "Сформ. отчет о сост. расчетов", "FNBuildCalculationStateReport",
       &TfmFN::btnBuildCalculationStateReportClick},
      {"btnFNCancelDocument", "Отменить документ в ФН", "FNCancelDocument", &TfmFN::btnFNCancelDocumentClick},
      {"btnFNBeginCloseFiscalMode", "Начать закр. фиск. режима", "FNBeginCloseFiscalMode",
       &TfmFN::btnFNBeginCloseFiscalModeClick},
      {"btnFNCloseFiscalMode", "Закрыть фиск. режим", "FNCloseFiscalMode", nullptr},
      {"btnFNFindDocument", "Найти фиск. документ", "FNFindDocument", &TfmFN::btnFNFindDocumentClick},
      {"btnFNReadFiscalBarcode", "Прочитать QR чека", "FNReadFiscalBarcode", &TfmFN::btnFNReadFiscalBarcodeClick},
      {"btnFNUpdateOKPKeys", "Обновление ключей ОКП", "ExchangeBytes", &TfmFN::btnFNUpdateOKPKeysClick},
      {"btnSaveAs", "Сохранить...", "", nullptr},
  };

  // The buttons beside the memo, or above it where the page is narrow.
  auto* layout = new TColumnFlow(this);
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  layout->AddLayout(grid);
  grid->addWidget(Memo, 0, 0, 1, 2);
  auto* edits = new QGridLayout;
  int row = 0;
  AddRow(edits, row, "Код запроса:", edtRequestType);
  AddRow(edits, row, "№ документа:", edtDocumentNumber);
  grid->addLayout(edits, 1, 0);

  auto* column = new QGridLayout;
  int i = 0;
  for (const TButton& b : buttons) {
    auto* btn =
        b.handler ? ActionButton(b.name, b.caption, b.method, b.handler) : PageButton(b.name, b.caption, b.method);
    // Two buttons per row: i / 2 is the row and i % 2 the column.
    column->addWidget(btn, i / 2, i % 2);
    ++i;
  }
  // The 24 entries end at row 11. The stretch on row 13 keeps the buttons at the top.
  column->setRowStretch(i / 2 + 1, 1);
  // In the page's layout first: the buttons are the page's children from then on.
  layout->AddLayout(column);
  layout->SetStackedOrder({1, 0});
  auto* btnOKP = findChild<QPushButton*>("btnFNUpdateOKPKeys");
  btnOKP->setToolTip(GetRes("Требуется прошивка 13.02.23 и новее"));
  // The confirmation and the file choice come before any bracket: a refusal is no action.
  connect(findChild<QPushButton*>("btnFNCloseFiscalMode"), &QPushButton::clicked, this,
          [this] { btnFNCloseFiscalModeClick(); });
  ConnectGuarded(findChild<QPushButton*>("btnSaveAs"), &TfmFN::btnSaveAsClick);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(0, 1);
}

void TfmFN::btnFNGetStatusClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.FNGetStatus());
  // The life phase is a bit set. Each qx constant below selects one flag.
  const int life = d.FNLifeState();
  M.AddSeparator();
  M.AddLine(GetRes("Состояние фазы жизни"), Q(Format("%.2xh, %d", life, life)));
  M.AddSeparator();
  const std::pair<int, const char*> lifeBits[] = {{qx::kFnSetUp, "Проведена настройка ФН"},
                                                  {qx::kFnFiscalModeOpened, "Открыт фискальный режим"},
                                                  {qx::kFnFiscalModeClosed, "Закрыт фискальный режим"},
                                                  {qx::kFnDataSent, "Закончена передача фискальных данных в ОФД"}};
  for (const auto& [bit, caption] : lifeBits) M.AddLine("  " + GetRes(caption), YesNo(life & bit));
  M.AddSeparator();
  const int doc = d.FNCurrentDocument();
  M.AddLine(GetRes("Текущий документ"), HexAnd(doc, Q(FNStatusDocumentTypeToStr(doc))));
  const int data = d.FNDocumentData();
  M.AddLine(GetRes("Данные документа"), HexAnd(data, FNDocumentDataToStr(data)));
  const int session = d.FNSessionState();
  M.AddLine(GetRes("Состояние смены"), HexAnd(session, FNSessionStateToStr(session)));
  const int warnings = d.FNWarningFlags();
  M.AddLine(GetRes("Флаги предупреждения"), Q(Format("%.2xh, %d", warnings, warnings)));
  // The FN date and time are combined into one value.
  M.AddLine(GetRes("Дата и время ФН"), DriverDateTimeToStr(d.Date().value + d.Time().value));
  M.AddLine(GetRes("Номер ФН"), Q(d.SerialNumber()));
  M.AddLine(GetRes("Номер последнего ФД"), UIntToStr(d.DocumentNumber()));
}

void TfmFN::btnFNGetSerialClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.FNGetSerial());
  M.AddLine(GetRes("Номер ФН"), Q(d.SerialNumber()));
}

void TfmFN::btnFNGetExpirationTimeClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.FNGetExpirationTime());
  M.AddLine(GetRes("Срок действия ФН"), DriverDateTimeToStr(d.Date().value));
  M.AddLine(GetRes("Кол-во оставшихся отчетов о перерегистрации"), d.FreeRegistration());
  M.AddLine(GetRes("Выполнено отчетов о перерегистрации"), d.RegistrationNumber());
}

void TfmFN::btnFNGetVersionClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.FNGetVersion());
  M.AddLine(GetRes("Версия ПО ФН"), Q(d.FNSoftVersion()));
  const int type = d.FNSoftType();
  M.AddLine(GetRes("Тип ПО ФН"), HexAnd(type, FNVersionTypeToStr(type)));
}

void TfmFN::btnFNGetImplementationClick() {
  // Stops quietly when ResultCode is nonzero, leaving the memo cleared.
  if (!UncheckedCall(&TDriver::FNGetImplementation)) return;
  TDriver& d = Driver();
  M.AddLine(GetRes("Исполнение ФН:"), Q(d.FNImplementation()));
}

void TfmFN::btnFNGetDocumentSizeClick() {
  if (!UncheckedCall(&TDriver::FNGetDocumentSize)) return;
  TDriver& d = Driver();
  M.AddLine(GetRes("Размер текущего документа для ОФД, байт"), d.DocumentSize());
  M.AddLine(GetRes("Размер текущего уведомления о реализации маркированных товаров для ОИСМ, байт"),
            d.NotificationSize());
}

void TfmFN::btnFNGetOSUSupportStatusClick() {
  if (!UncheckedCall(&TDriver::FNGetOSUSupportStatus)) return;
  TDriver& d = Driver();
  M.AddLine(GetRes("Статус поддержки ОСУ:"), OSUSupportStatusToStr(d.FNOSUSupportStatus()));
}

void TfmFN::btnFNGetFreeMemoryResourceClick() {
  if (!UncheckedCall(&TDriver::FNGetFreeMemoryResource)) return;
  TDriver& d = Driver();
  // The two resources are counted in different units: documents and kilobytes.
  M.AddLine(GetRes("Ресурс данных 5 летнего хранения"), UIntToStr(d.FN5YearResource()) + " " + GetRes("документов"));
  M.AddLine(GetRes("Ресурс данных 30 дневного хранения"), UIntToStr(d.FN30DayResource()) + " " + GetRes("Кб"));
  const int percent = d.FNMarkingFillPercentage();
  // A negative percentage leaves the marking line out.
  if (percent >= 0)
    M.AddLine(GetRes("Процент заполнения оласти хранения увед. о реализации маркир. товара"),
              QString::number(percent) + " %");
}

// Used by handlers whose only output is what Check does with the result.
void TfmFN::CheckedCall(int (TDriver::*Method)()) {
  Memo->clear();
  Check((Driver().*Method)());
}

// Ignores the method's return and reads ResultCode instead, without calling Check.
bool TfmFN::UncheckedCall(int (TDriver::*Method)()) {
  Memo->clear();
  (Driver().*Method)();
  return Driver().ResultCode() == 0;
}

// Neither clears the memo nor checks the result.
void TfmFN::btnFNCountersSyncClick() { Driver().FNCountersSync(); }

void TfmFN::btnFNResetStateClick() {
  TDriver& d = Driver();
  Memo->clear();
  // The request code comes from its edit as an integer.
  const int requestType = StrToInt(edtRequestType->text().toStdString());
  d.setRequestType(requestType);
  Check(d.FNResetState());
}

void TfmFN::btnFNBeginOpenSessioinClick() { CheckedCall(&TDriver::FNBeginOpenSession); }

void TfmFN::btnFNOpenSessionClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.OpenSession());
  // A second query fills the key-update fields that are printed below. Both results are checked.
  Check(d.GetShortECRStatus());
  Memo->appendPlainText(GetRes("Состояние обновления ключей:"));
  Memo->appendPlainText(GetUpdateKeysResult(d.UpdateKeysResultCode(), d.UpdateKeysStatus()));
}

void TfmFN::btnFNGetCurrentSessionParamsClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.FNGetCurrentSessionParams());
  M.AddLine(GetRes("Номер смены"), d.SessionNumber());
  M.AddLine(GetRes("Состояние смены"), d.FNSessionState());
  M.AddLine(GetRes("Номер чека"), d.ReceiptNumber());
}

void TfmFN::btnFNBeginCloseSessionClick() { CheckedCall(&TDriver::FNBeginCloseSession); }

// Closing the session is done by printing the report with cleaning.
void TfmFN::btnFNCloseSessionClick() { CheckedCall(&TDriver::PrintReportWithCleaning); }

void TfmFN::btnBeginCalculationStateReportClick() { CheckedCall(&TDriver::FNBeginCalculationStateReport); }

void TfmFN::btnBuildCalculationStateReportClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.FNBuildCalculationStateReport());
  M.AddLine(GetRes("Номер ФД"), UIntToStr(d.DocumentNumber()));
  M.AddLine(GetRes("Фискальный признак"), UIntToStr(d.FiscalSign()));
  M.AddLine(GetRes("Кол-во неподтвержденных документов"), UIntToStr(d.DocumentCount()));
  // The date of the first unconfirmed document is read from the plain Date and Time.
  M.AddLine(GetRes("Дата первого неподтвержденного документа"), DriverDateTimeToStr(d.Date().value + d.Time().value));
}

void TfmFN::btnFNCancelDocumentClick() { CheckedCall(&TDriver::FNCancelDocument); }

void TfmFN::btnFNBeginCloseFiscalModeClick() { CheckedCall(&TDriver::FNBeginCloseFiscalMode); }

void TfmFN::btnFNCloseFiscalModeClick() {
  const auto answer = Dialogs().messageBox(
      this, GetRes("Закрытие фискального режима?"),
      GetRes("Вы уверены, что хотите произвести закрытие фискального режима?") + "\n" +
          GetRes("Данное действие необратимо."),
      QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
  // Anything but Ok returns before Action, so nothing reaches the driver.
  if (answer != QMessageBox::Ok) return;
  Action([this] {
    TDriver& d = Driver();
    Memo->clear();
    Check(d.FNCloseFiscalMode());
    M.AddLine(GetRes("Номер ФД"), UIntToStr(d.DocumentNumber()));
    M.AddLine(GetRes("Фискальный признак"), UIntToStr(d.FiscalSign()));
  });
}

void TfmFN::btnFNFindDocumentClick() {
  TDriver& d = Driver();
  Memo->clear();
  // The document number from the edit selects the document to find.
  const int number = StrToInt(edtDocumentNumber->text().toStdString());
  d.setDocumentNumber(number);
  Check(d.FNFindDocument());
  const int type = d.DocumentType();
  M.AddLine(GetRes("Тип фиск. документа"), QString::number(type) + ", " + Q(FNFindDocumentTypeToStr(type)));
  M.AddLine(GetRes("Получена ли квитанция из ОФД"), YesNo(d.OFDTicketReceived()));
  // Takes the type read just above, so the extra lines match the found document.
  AddDocumentData(type);
}

void TfmFN::AddDocHead() {
  TDriver& d = Driver();
  M.AddLine(GetRes("Дата"), DriverDateTimeToStr(d.Date().value + d.Time().value));
  M.AddLine(GetRes("Номер ФД"), UIntToStr(d.DocumentNumber()));
  M.AddLine(GetRes("Фискальный признак"), UIntToStr(d.FiscalSign()));
}

void TfmFN::AddTaxSystem() {
  M.AddBitRows(GetRes("Код сист. налогообложения"), Driver().TaxType(), TaxSystemNames(), 6);
}

void TfmFN::AddWorkMode() {
  M.AddBitRows(GetRes("Режим работы"), Driver().WorkMode(), WorkModeNames(), 6);
}

void TfmFN::AddWorkModeEx() {
  M.AddBitRows(GetRes("Расширенные признаки работы ККТ"), Driver().WorkModeEx(), WorkModeExNames(), 4);
}

void TfmFN::AddDoc1() {
  TDriver& d = Driver();
  M.AddLine(GetRes("ИНН"), Q(d.INN()));
  M.AddLine(GetRes("ИНН ОФД"), Q(d.INNOFD()));
  M.AddLine(GetRes("Рег. номер ККТ"), Q(d.KKTRegistrationNumber()));
  AddTaxSystem();
  AddWorkMode();
  AddWorkModeEx();
}

// 1 and 11 show the head plus the INN, registration and mode block, and 11 adds the reason codes.
// 2 and 5 add the session number. 3, 4 and 31 add the operation type and sum. 6 adds the INN and
// registration number. 21 adds the unconfirmed count and date. Other types add nothing.
void TfmFN::AddDocumentData(int DocumentType) {
  TDriver& d = Driver();
  switch (DocumentType) {
    case 1:
      AddDocHead();
      AddDoc1();
      break;
    case 2:
    case 5:
      AddDocHead();
      M.AddLine(GetRes("Номер смены"), d.SessionNumber());
      break;
    case 3:
    case 4:
    case 31: {
      AddDocHead();
      M.AddLine(GetRes("Тип операции"), d.OperationType());
      // The sum uses the current locale's decimal point.
      M.AddLine(GetRes("Сумма операции"), Q(FormatCurr2(d.Summ1(), QLocale().decimalPoint().toStdString())));
      break;
    }
    case 6:
      AddDocHead();
      M.AddLine(GetRes("ИНН"), Q(d.INN()));
      M.AddLine(GetRes("Рег. номер ККТ"), Q(d.KKTRegistrationNumber()));
      break;
    case 11:
      AddDocHead();
      AddDoc1();
      M.AddLine(GetRes("Код причины перерегистрации"), d.RegistrationReasonCode());
      M.AddRegistrationReasonCodeEx(static_cast<uint32_t>(d.RegistrationReasonCodeEx()));
      break;
    case 21:
      AddDocHead();
      M.AddLine(GetRes("Кол-во неподтвержд. документов"), d.DocumentCount());
      // Unlike the head, this date comes from Date2 and Time2.
      M.AddLine(GetRes("Дата 1-го неподтвержд. документа"), DriverDateTimeToStr(d.Date2().value + d.Time2().value));
      break;
    default:
      break;
  }
}

void TfmFN::btnFNReadFiscalBarcodeClick() {
  TDriver& d = Driver();
  Memo->clear();
  // Uses the same document-number edit as the search.
  const int number = StrToInt(edtDocumentNumber->text().toStdString());
  d.setDocumentNumber(number);
  Check(d.FNReadFiscalBarcode());
  // The barcode text replaces the whole memo.
  Memo->setPlainText(Q(d.BarCode()));
}

void TfmFN::btnFNUpdateOKPKeysClick() {
  TDriver& d = Driver();
  Memo->clear();
  std::string response;
  // response receives the device's raw answer, and Check sees the send result.
  Check(d.SendCommand(ServiceCommand("\xFE\xE1"), response));
  // The answer echoes the command and its error byte before the data; the first data
  // byte is the result, the echo's FE would always read as an error.
  if (response.size() >= 3 && response.compare(0, 2, "\xFE\xE1") == 0) response.erase(0, 3);
  // A four-byte answer that starts with the echo is cut to one byte, the result. An empty answer
  // shows nothing.
  if (response.empty()) return;
  Memo->appendPlainText(GetRes("Результат обновления ключей ОКП: "));
  // The cast to uint8_t lets bytes 254 and 255 reach their cases instead of turning negative
  // through a signed char.
  Memo->appendPlainText(UpdateOKPKeysAnswerToStr(static_cast<uint8_t>(response[0])));
}

void TfmFN::btnSaveAsClick() {
  // SaveNameWithExt receives the chosen name together with ".txt". A cancelled dialog yields an
  // empty name and nothing is written.
  const QString name = SaveNameWithExt(
      this,
      Dialogs().saveFileName(this, QString(), QString(),
                             GetRes("Текстовые файлы") + " (*.txt);;" + GetRes("Все файлы") + " (*.*)"),
      ".txt");
  if (name.isEmpty()) return;
  SaveTextAnsi(name, Memo->toPlainText());
}
