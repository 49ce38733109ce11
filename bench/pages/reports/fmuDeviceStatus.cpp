/*
 * Fills one memo with the register's status reports: the long and short status, device metrics,
 * model parameters, error descriptions, the driver's version and the serial number. It also offers
 * a reset and the driver's tables dialog. Most report buttons clear FLines, send their driver
 * request and write their lines through FLines only on result 0, so a failed request leaves the
 * memo empty. The long and short reports share AddDeviceFlags, and the long one ends with the SKNO
 * block when the register has that capability. The static helpers turn the driver's numeric codes
 * into text.
 */
#include "fmuDeviceStatus.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <optional>

#include "LangUtils.h"
#include "PrinterTypes.h"
#include "QtText.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untTypes.h"
#include "untUtil.h"

using namespace StatusText;

QString TfmDeviceStatus::PortNumToStr(int Value) {
  // Any value outside 0 to 3 gives the unknown-type text.
  switch (Value) {
    case 0: return GetRes("RS-232");
    case 1: return GetRes("USB vCOM");
    case 2: return GetRes("TCP сокет (RNDIS, Ethernet, WI-FI, ppp)");
    case 3: return GetRes("I2C (Основная плата)");
    default: return GetRes("неизвестный тип");
  }
}

QString TfmDeviceStatus::FMRecordTypeToStr(int Value) {
  // Only 0 has its own text; every other value reads as a shift total.
  return Value == 0 ? GetRes("Фиск./активиз. ЭКЛЗ") : GetRes("Сменный итог");
}

// Bits 0 and 1 of the status are the update flags and the remaining bits are the key count, so
// status 13 (binary 1101) gives 3 keys.
int TfmDeviceStatus::GetKeysCount(int Status) { return Status >> 2; }

QString TfmDeviceStatus::UpdateKeysErrorCodeToStr(int Code, int Status) {
  // Codes 0, 254 and 255 have their own texts, and any other code is looked up as an FN error.
  // Code 0 prints the key count taken from Status.
  switch (Code) {
    case 0: return Q(Format(GetRes("ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ").toStdString().c_str(), GetKeysCount(Status)));
    case 254: return GetRes("Обновление не производилось, потому что не требуется");
    case 255: return GetRes("Нет связи с сервером АС ОКП");
    default: return Q(GetFNErrorDescription(Code));
  }
}

QString TfmDeviceStatus::UpdateKeysStatusToStr(int Status) {
  // Bit 1 is tested first, so a status with both bits set, such as 3, reads as urgent; with
  // neither bit set the text is empty.
  if (TestBit(static_cast<uint32_t>(Status), 1)) return GetRes("Требуется срочное обновление");
  if (TestBit(static_cast<uint32_t>(Status), 0)) return GetRes("Требуется обновление");
  return {};
}

// FLines is built on Memo, and members are initialised in declaration order, so Memo has to be
// declared before FLines.
TfmDeviceStatus::TfmDeviceStatus(QWidget* parent)
    : TPage(parent, "fmDeviceStatus", "Запросы"), Memo(ResultMemo("Memo")), FLines(Memo, {26, 33, 40}) {

  btnEcrStatus = ActionButton("btnEcrStatus", "Длинный запрос", "GetECRStatus", &TfmDeviceStatus::btnEcrStatusClick);
  btnShortEcrStatus = ActionButton("btnShortEcrStatus", "Краткий запрос", "GetShortECRStatus",
                                   &TfmDeviceStatus::btnShortEcrStatusClick);
  btnDeviceMetrics = ActionButton("btnDeviceMetrics", "Параметры устройства", "GetDeviceMetrics",
                                  &TfmDeviceStatus::btnDeviceMetricsClick);
  btnGetModelParams = ActionButton("btnGetModelParams", "Параметры модели", "ReadModelParam",
                                   &TfmDeviceStatus::btnGetModelParamsClick);
  btnErrorList =
      ActionButton("btnErrorList", "Описания ошибок", "ReadErrorDescription", &TfmDeviceStatus::btnErrorListClick);
  btnDriverVersion =
      ActionButton("btnDriverVersion", "Версия драйвера", nullptr, &TfmDeviceStatus::btnDriverVersionClick);
  btnResetPrinter =
      ActionButton("btnResetPrinter", "Сбросить состояние", "ResetECR", &TfmDeviceStatus::btnResetPrinterClick);
  btnTables = ActionButton("btnTables", "Таблицы...", "ShowTablesDlg", &TfmDeviceStatus::btnTablesClick);
  btnSerial = ActionButton("btnSerial", "Заводской номер", "ReadSerialNumber", &TfmDeviceStatus::btnSerialClick);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Memo, 1);
  layout->addLayout(ButtonColumn({btnEcrStatus, btnShortEcrStatus, btnDeviceMetrics, btnGetModelParams, btnErrorList,
                                  btnDriverVersion, btnResetPrinter, btnTables, btnSerial}));
}

// Moving the cursor to the start also scrolls the memo back to the top after a long report.
void TfmDeviceStatus::CaretToStart() { Memo->moveCursor(QTextCursor::Start); }

// HasFN is passed on to DeviceFlagRows, which picks the flag rows. The flag word is printed as
// four hex digits and in decimal, so 0x0102 appears as "0102h, 258".
void TfmDeviceStatus::AddDeviceFlags(bool HasFN) {
  TDriver& d = Driver();
  FLines.AddSeparator();
  FLines.AddLineWidth(GetRes("Флаги") + ' ' + GetRes("кассовой техники"),
                      Q(Format("%.4xh, %d", d.ECRFlags(), d.ECRFlags())), 26);
  FLines.AddSeparator();
  for (const TFlagRow& row : DeviceFlagRows(d, HasFN)) FLines.AddBool(row.Name, row.Value);
}

void TfmDeviceStatus::AddSKNOStatus(int Status) {
  static const char* const kBits[] = {
      "Занят",
      "СКЗИ",
      "Соединение с сервером",
      "Запрет обслуживания по окончанию сертификата СКЗИ",
      "Запрет обслуживания по не переданным суточным (сменным) отчетам (Z-отчетам)",
      "Запрет обслуживания по переполнению памяти СКНО",
      "Идентификация прошла успешно",
      "Смена открыта",
      "Не завершена процедура по переданному документу",
      "Наличие в памяти СКНО не переданных документов",
      "Превышен максимальный размер электронного кассового документа",
      "СКНО исправно",
  };
  FLines.Add(Q(Format((GetRes("Статус СКНО:") + " %.4xh").toStdString().c_str(), Status)));
  // Bit i of Status matches entry i of kBits, for bits 0 to 11; for example, status 0801h marks
  // only the first and the last entries.
  for (int bit = 0; bit < 12; ++bit)
    FLines.Add(GetRes(kBits[bit]) + ": " + Q(GetBitStr(static_cast<uint32_t>(Status), bit)));
}

void TfmDeviceStatus::btnEcrStatusClick() {
  TDriver& d = Driver();
  FLines.Clear();
  // On a failed request the memo stays cleared; only a successful request gets lines and the caret
  // move.
  if (d.GetECRStatus() != 0) return;
  AddEcrStatus();
  CaretToStart();
}

void TfmDeviceStatus::AddEcrStatus() {
  TDriver& d = Driver();
  // The update object lives to the end of the method and covers every line added, including those
  // from AddDeviceFlags and AddSKNOStatus.
  TMemoLines::TUpdate update(FLines);
  FLines.AddHeading(" Запрос состояния:");
  FLines.Add(GetRes(" Режим: "));
  FLines.Add(Q(Format("  %d, %s", d.ECRMode(), d.ECRModeDescription().c_str())));
  FLines.AddSeparator();
  FLines.AddLine("Версия ПО", d.ECRSoftVersion());
  FLines.AddLine("Сборка ПО", d.ECRBuild());
  FLines.AddLine("Дата ПО", DateToStr(d.ECRSoftDate()));
  // Read where first needed, so a failed read keeps the lines written before it.
  const bool HasFN = d.CapFN();
  // Without an FN, the fiscal memory's software lines, fiscalisation counts, free records and
  // flags are shown; with an FN they are left out.
  if (!HasFN) {
    FLines.AddSeparator();
    FLines.AddLine("Версия ПО ФП", d.FMSoftVersion());
    FLines.AddLine("Сборка ПО ФП", d.FMBuild());
    FLines.AddLine("Дата ПО ФП", DateToStr(d.FMSoftDate()));
  }
  FLines.AddSeparator();
  FLines.AddLine("Подрежим", Format("%d, %s", d.ECRAdvancedMode(), d.ECRAdvancedModeDescription().c_str()));
  FLines.AddLine("Статус режима", d.ECRModeStatus());
  FLines.AddLine("Номер ККМ в зале", d.LogicalNumber());
  FLines.AddLine("Номер документа", d.OpenDocumentNumber());
  FLines.AddLine("Интерфейс подключения", QString::number(d.PortNumber()) + ", " + PortNumToStr(d.PortNumber()));
  if (!HasFN) {
    FLines.AddLine("Количество фискализаций", d.RegistrationNumber());
    FLines.AddLine("Осталось фискализаций", d.FreeRegistration());
  }
  FLines.AddLine("Последняя закрытая смена", d.SessionNumber());
  if (!HasFN) FLines.AddLine("Свободных записей в ФП", d.FreeRecordInFM());
  FLines.AddLine("Дата", DateToStr(d.Date()));
  FLines.AddLine("Время", TimeToStr(d.Time()));
  FLines.AddLine("Заводской номер", GetSerialNumber(d.SerialNumber()));
  FLines.AddLine("ИНН", GetINN(d.INN()));
  AddDeviceFlags(HasFN);
  if (!HasFN) {
    FLines.AddSeparator();
    FLines.AddLine("Флаги ФП", Format("%.2xh, %d", d.FMFlags(), d.FMFlags()));
    FLines.AddSeparator();
    for (const TFlagRow& row : FMFlagRows(d)) FLines.AddBool(row.Name, row.Value);
  }
  // The cash core block adds the ASPD and tax password lines, and adds the fiscal memory record
  // lines only when there is no FN.
  if (d.CapCashCore()) {
    FLines.AddSeparator();
    FLines.AddBool("Режим АСПД", d.IsASPDMode());
    FLines.AddBool("Блокировка ККТ по неверному паролю НИ", d.IsBlockedByWrongTaxPassword());
    if (!HasFN) {
      FLines.AddBool("Повреждены 3 или более записей", d.IsCorruptedFMRecords());
      FLines.AddBool("Повреждена запись фискализации", d.IsCorruptedFiscalizationInfo());
      FLines.AddLine("Тип последней записи ФП", FMRecordTypeToStr(d.LastFMRecordType()));
    }
  }
  FLines.AddSeparator();
  // The closing separator is always written; the SKNO block follows it only when the register
  // reports that capability.
  if (d.CapSKNO()) AddSKNOStatus(d.SKNOStatus());
}

void TfmDeviceStatus::btnShortEcrStatusClick() {
  TDriver& d = Driver();
  FLines.Clear();
  if (d.GetShortECRStatus() != 0) return;
  AddShortEcrStatus();
  CaretToStart();
}

void TfmDeviceStatus::AddShortEcrStatus() {
  TDriver& d = Driver();
  TMemoLines::TUpdate update(FLines);
  FLines.AddHeading(" Краткий запрос состояния:");
  FLines.Add(GetRes(" Режим: "));
  FLines.Add(Q(Format(" %d, %s", d.ECRMode(), d.ECRModeDescription().c_str())));
  FLines.AddSeparator();
  FLines.AddLine("Подрежим", Format("%d, %s", d.ECRAdvancedMode(), d.ECRAdvancedModeDescription().c_str()));
  FLines.AddLine("Статус режима", d.ECRModeStatus());
  FLines.AddLine("Количество операций в чеке", d.QuantityOfOperations());
  FLines.AddLine("Напряжение батареи, В", FloatToStrF(d.BatteryVoltage(), 2));
  FLines.AddLine("Напряжение источника, В", FloatToStrF(d.PowerSourceVoltage(), 2));
  FLines.AddLine("Предыдущий режим ККТ", d.PreviousECRMode());
  FLines.AddLine("Температура ТПГ", d.PrinterHeadTemperature());
  // The key update lines appear only when the model ID is 254.
  if (d.GetModelID() == 254) {
    const int code = d.UpdateKeysResultCode();
    const int status = d.UpdateKeysStatus();
    FLines.AddLine("Код ошибки при обновлении ключей",
                   QString::number(code) + ", " + UpdateKeysErrorCodeToStr(code, status));
    FLines.AddLine("Статус обновления ключей", QString::number(status) + ", " + UpdateKeysStatusToStr(status));
    FLines.AddLine("Кол-во обновленных ключей", GetKeysCount(status));
  }
  if (d.CapLastPrintResult()) FLines.AddLine("Результат последней печати", d.LastPrintResult());
  // The short report reads CapFN here itself, because it has no earlier FN check.
  AddDeviceFlags(d.CapFN());
  FLines.AddSeparator();
}

void TfmDeviceStatus::btnDeviceMetricsClick() {
  TDriver& d = Driver();
  FLines.Clear();
  if (d.GetDeviceMetrics() != 0) return;
  FLines.AddHeading(" Параметры принтера:");
  for (const QString& line : DeviceMetricsLines(d, true)) FLines.Add(line);
}

void TfmDeviceStatus::btnGetModelParamsClick() {
  TDriver& d = Driver();
  FLines.Clear();
  // GetDeviceMetrics is sent first and must succeed before any parameter is read.
  if (d.GetDeviceMetrics() != 0) return;
  TMemoLines::TUpdate update(FLines);
  FLines.AddHeading(" Параметры Модели:");
  const int count = d.ModelParamCount();
  for (int index = 0; index < count; ++index) {
    d.setModelParamIndex(index);
    // The first failed read ends the list, keeping the parameters already listed.
    if (d.ReadModelParam() != 0) break;
    const zentor::TVariant value = d.ModelParamValue();
    // Boolean values read as yes or no; every other variant goes through variantToText.
    const QString text = std::holds_alternative<bool>(value) ? Q(BoolToYesNo(std::get<bool>(value)))
                                                             : Q(zentor::variantToText(value));
    // The number is right-aligned in four places, so 7 gives "   7. " before the description, and
    // 44 is passed as the width.
    FLines.AddLineWidth(Q(Format("%4d. %s", d.ModelParamNumber(), d.ModelParamDescription().c_str())), text, 44);
  }
}

void TfmDeviceStatus::btnErrorListClick() {
  TDriver& d = Driver();
  FLines.Clear();
  if (d.GetDeviceMetrics() != 0) return;
  TMemoLines::TUpdate update(FLines);
  FLines.Add(QString());
  FLines.AddSeparator();
  FLines.Add(' ' + GetRes("Описания ошибок"));
  FLines.AddSeparator();
  // Codes 0 to 255 are printed as two lower-case hex digits, so 10 appears as " 0a: "; the first
  // failed read ends the list.
  for (int code = 0; code <= 255; ++code) {
    d.setErrorCode(code);
    if (d.ReadErrorDescription() != 0) break;
    FLines.Add(Q(Format(" %.2x: %s", code, d.ErrorDescription().c_str())));
  }
}

// Sends no device command; it reads the driver's own version properties, and its button is built
// without a method name.
void TfmDeviceStatus::btnDriverVersionClick() {
  TDriver& d = Driver();
  FLines.Clear();
  TMemoLines::TUpdate update(FLines);
  FLines.AddHeading(" Версия драйвера:");
  FLines.AddLineWidth(GetRes("Версия"), QString::number(d.DriverMajorVersion()), 14);
  FLines.AddLineWidth(GetRes("Подверсия"), QString::number(d.DriverMinorVersion()), 14);
  FLines.AddLineWidth(GetRes("Релиз"), QString::number(d.DriverRelease()), 14);
  FLines.AddLineWidth(GetRes("Сборка"), QString::number(d.DriverBuild()), 14);
  FLines.AddLineWidth(GetRes("Полная версия"), Q(d.DriverVersion()), 14);
}

void TfmDeviceStatus::btnResetPrinterClick() { Driver().ResetECR(); }

void TfmDeviceStatus::btnTablesClick() {
  TDriver& d = Driver();
  // The top-level window's handle: asking the page for its own would make it a native window.
  d.setParentWnd(static_cast<int>(window()->winId()));
  d.ShowTablesDlg();
}

void TfmDeviceStatus::btnSerialClick() {
  TDriver& d = Driver();
  // The read comes before Clear, and the memo is cleared whatever the result.
  const int rc = d.ReadSerialNumber();
  FLines.Clear();
  // After a failure the property holds whatever an earlier call left in it.
  if (rc == 0) FLines.AddLine("Заводской номер", GetSerialNumber(d.SerialNumber()));
}
