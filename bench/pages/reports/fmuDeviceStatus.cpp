#include "fmuDeviceStatus.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <optional>

#include "LangUtils.h"
#include "PrinterTypes.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untTypes.h"
#include "untUtil.h"

using namespace StatusText;

namespace {

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

const int kLineWidth = 26;
const int kBoolWidth = 33;

}  // namespace

QString TfmDeviceStatus::PortNumToStr(int Value) {
  switch (Value) {
    case 0: return GetRes("RS-232");
    case 1: return GetRes("USB vCOM");
    case 2: return GetRes("TCP сокет (RNDIS, Ethernet, WI-FI, ppp)");
    case 3: return GetRes("I2C (Основная плата)");
    default: return GetRes("неизвестный тип");
  }
}

QString TfmDeviceStatus::FMRecordTypeToStr(int Value) {
  return Value == 0 ? GetRes("Фиск./активиз. ЭКЛЗ") : GetRes("Сменный итог");
}

int TfmDeviceStatus::GetKeysCount(int Status) { return Status >> 2; }

QString TfmDeviceStatus::UpdateKeysErrorCodeToStr(int Code, int Status) {
  switch (Code) {
    case 0: return Q(Format(GetRes("ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ").toStdString().c_str(), GetKeysCount(Status)));
    case 254: return GetRes("Обновление не производилось, потому что не требуется");
    case 255: return GetRes("Нет связи с сервером АС ОКП");
    default: return Q(GetFNErrorDescription(Code));
  }
}

QString TfmDeviceStatus::UpdateKeysStatusToStr(int Status) {
  if (TestBit(static_cast<uint32_t>(Status), 1)) return GetRes("Требуется срочное обновление");
  if (TestBit(static_cast<uint32_t>(Status), 0)) return GetRes("Требуется обновление");
  return {};
}

TfmDeviceStatus::TfmDeviceStatus(QWidget* parent) : TPage(parent), Memo(CreateStatusMemo(this, 13)), FLines(Memo) {
  setObjectName("fmDeviceStatus");
  setWindowTitle(GetRes("Запросы"));

  auto button = [this](const char* Name, const char* Caption, const char* Method) {
    return Named(new QPushButton(GetRes(Caption), this), Name, QString::fromUtf8(Method));
  };
  btnEcrStatus = button("btnEcrStatus", "Длинный запрос", "GetECRStatus");
  btnShortEcrStatus = button("btnShortEcrStatus", "Краткий запрос", "GetShortECRStatus");
  btnDeviceMetrics = button("btnDeviceMetrics", "Параметры устройства", "GetDeviceMetrics");
  btnGetModelParams = button("btnGetModelParams", "Параметры модели", "ReadModelParam");
  btnErrorList = button("btnErrorList", "Описания ошибок", "ReadErrorDescription");
  btnDriverVersion = button("btnDriverVersion", "Версия драйвера", "");
  btnResetPrinter = button("btnResetPrinter", "Сбросить состояние", "ResetECR");
  btnTables = button("btnTables", "Таблицы...", "ShowTablesDlg");
  btnSerial = button("btnSerial", "Заводской номер", "ReadSerialNumber");

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Memo, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {btnEcrStatus, btnShortEcrStatus, btnDeviceMetrics, btnGetModelParams, btnErrorList,
                         btnDriverVersion, btnResetPrinter, btnTables, btnSerial})
    buttons->addWidget(b);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  ConnectAction(btnEcrStatus, &TfmDeviceStatus::btnEcrStatusClick);
  ConnectAction(btnShortEcrStatus, &TfmDeviceStatus::btnShortEcrStatusClick);
  ConnectAction(btnDeviceMetrics, &TfmDeviceStatus::btnDeviceMetricsClick);
  ConnectAction(btnGetModelParams, &TfmDeviceStatus::btnGetModelParamsClick);
  ConnectAction(btnErrorList, &TfmDeviceStatus::btnErrorListClick);
  ConnectAction(btnDriverVersion, &TfmDeviceStatus::btnDriverVersionClick);
  ConnectAction(btnResetPrinter, &TfmDeviceStatus::btnResetPrinterClick);
  ConnectAction(btnTables, &TfmDeviceStatus::btnTablesClick);
  ConnectAction(btnSerial, &TfmDeviceStatus::btnSerialClick);
}

void TfmDeviceStatus::AddMemoLine(const QString& Text) { FLines.Add(' ' + Text); }

void TfmDeviceStatus::AddLineWidth(const QString& Name, const QString& Value, int Width) {
  AddMemoLine(NameValue(Name, Value, Width));
}

void TfmDeviceStatus::AddLine(const char* Name, const QString& Value) { AddLineWidth(GetRes(Name), Value, kLineWidth); }
void TfmDeviceStatus::AddLine(const char* Name, const std::string& Value) { AddLine(Name, Q(Value)); }
void TfmDeviceStatus::AddLine(const char* Name, int Value) { AddLine(Name, QString::number(Value)); }

void TfmDeviceStatus::AddBool(const char* Name, bool Value) {
  AddLineWidth(GetRes(Name), Q(BoolToYesNo(Value)), kBoolWidth);
}

void TfmDeviceStatus::AddSeparator() { AddMemoLine(QString(40, '-')); }

void TfmDeviceStatus::AddHeading(const char* Title) {
  FLines.Add(QString());
  AddSeparator();
  FLines.Add(GetRes(Title));
  AddSeparator();
}

void TfmDeviceStatus::CaretToStart() { Memo->moveCursor(QTextCursor::Start); }

void TfmDeviceStatus::AddDeviceFlags(bool HasFN) {
  TDriver& d = Driver();
  AddSeparator();
  AddLineWidth(GetRes("Флаги") + ' ' + GetRes("кассовой техники"), Q(Format("%.4xh, %d", d.ECRFlags(), d.ECRFlags())),
               kLineWidth);
  AddSeparator();
  AddBool("Увеличенная точность количества", d.QuantityPointPosition());
  AddBool("Бумага на выходе из накопителя", d.PresenterOut());
  AddBool("Бумага на входе в накопитель", d.PresenterIn());
  if (!HasFN) AddBool("ЭКЛЗ почти заполнена", d.IsEKLZOverflow());
  AddBool("Денежный ящик открыт", d.IsDrawerOpen());
  AddBool("Крышка корпуса поднята", d.LidPositionSensor());
  AddBool("Рычаг термоголовки чека опущен", d.ReceiptRibbonLever());
  AddBool("Рычаг термоголовки журнала опущен", d.JournalRibbonLever());
  AddBool("Оптический датчик чека", d.ReceiptRibbonOpticalSensor());
  AddBool("Оптический датчик журнала", d.JournalRibbonOpticalSensor());
  if (!HasFN) AddBool("ЭКЛЗ есть", d.EKLZIsPresent());
  AddBool("2 знака после запятой в цене", d.PointPosition());
  AddBool("Нижний датчик ПД", d.SlipDocumentIsPresent());
  AddBool("Верхний датчик ПД", d.SlipDocumentIsMoving());
  AddBool("Рулон чековой ленты", d.ReceiptRibbonIsPresent());
  AddBool("Рулон контрольной ленты", d.JournalRibbonIsPresent());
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
  for (int bit = 0; bit < 12; ++bit)
    FLines.Add(GetRes(kBits[bit]) + ": " + Q(GetBitStr(static_cast<uint32_t>(Status), bit)));
}

void TfmDeviceStatus::btnEcrStatusClick() {
  TDriver& d = Driver();
  FLines.Clear();
  if (d.GetECRStatus() != 0) return;
  AddEcrStatus();
  CaretToStart();
}

void TfmDeviceStatus::AddEcrStatus() {
  TDriver& d = Driver();
  TMemoLines::TUpdate update(FLines);
  AddHeading(" Запрос состояния:");
  FLines.Add(GetRes(" Режим: "));
  FLines.Add(Q(Format("  %d, %s", d.ECRMode(), d.ECRModeDescription().c_str())));
  AddSeparator();
  AddLine("Версия ПО", d.ECRSoftVersion());
  AddLine("Сборка ПО", d.ECRBuild());
  AddLine("Дата ПО", DateToStr(d.ECRSoftDate()));
  // Read where first needed, so a failed read keeps the lines written before it.
  const bool HasFN = d.CapFN();
  if (!HasFN) {
    AddSeparator();
    AddLine("Версия ПО ФП", d.FMSoftVersion());
    AddLine("Сборка ПО ФП", d.FMBuild());
    AddLine("Дата ПО ФП", DateToStr(d.FMSoftDate()));
  }
  AddSeparator();
  AddLine("Подрежим", Format("%d, %s", d.ECRAdvancedMode(), d.ECRAdvancedModeDescription().c_str()));
  AddLine("Статус режима", d.ECRModeStatus());
  AddLine("Номер ККМ в зале", d.LogicalNumber());
  AddLine("Номер документа", d.OpenDocumentNumber());
  AddLine("Интерфейс подключения", QString::number(d.PortNumber()) + ", " + PortNumToStr(d.PortNumber()));
  if (!HasFN) {
    AddLine("Количество фискализаций", d.RegistrationNumber());
    AddLine("Осталось фискализаций", d.FreeRegistration());
  }
  AddLine("Последняя закрытая смена", d.SessionNumber());
  if (!HasFN) AddLine("Свободных записей в ФП", d.FreeRecordInFM());
  AddLine("Дата", DateToStr(d.Date()));
  AddLine("Время", TimeToStr(d.Time()));
  AddLine("Заводской номер", GetSerialNumber(d.SerialNumber()));
  AddLine("ИНН", GetINN(d.INN()));
  AddDeviceFlags(HasFN);
  if (!HasFN) {
    AddSeparator();
    AddLine("Флаги ФП", Format("%.2xh, %d", d.FMFlags(), d.FMFlags()));
    AddSeparator();
    AddBool("24 часа в ФП кончились", d.IsFM24HoursOver());
    AddBool("Смена в ФП открыта", d.IsFMSessionOpen());
    AddBool("Последняя запись в ФП повреждена", d.IsLastFMRecordCorrupted());
    AddBool("Батарея ФП заряжена более 80 %", !d.IsBatteryLow());
    AddBool("Переполнение ФП", d.FMOverflow());
    AddBool("ФП2 есть", d.FM2IsPresent());
    AddBool("ФП1 есть", d.FM1IsPresent());
  }
  if (d.CapCashCore()) {
    AddSeparator();
    AddBool("Режим АСПД", d.IsASPDMode());
    AddBool("Блокировка ККТ по неверному паролю НИ", d.IsBlockedByWrongTaxPassword());
    if (!HasFN) {
      AddBool("Повреждены 3 или более записей", d.IsCorruptedFMRecords());
      AddBool("Повреждена запись фискализации", d.IsCorruptedFiscalizationInfo());
      AddLine("Тип последней записи ФП", FMRecordTypeToStr(d.LastFMRecordType()));
    }
  }
  AddSeparator();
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
  AddHeading(" Краткий запрос состояния:");
  FLines.Add(GetRes(" Режим: "));
  FLines.Add(Q(Format(" %d, %s", d.ECRMode(), d.ECRModeDescription().c_str())));
  AddSeparator();
  AddLine("Подрежим", Format("%d, %s", d.ECRAdvancedMode(), d.ECRAdvancedModeDescription().c_str()));
  AddLine("Статус режима", d.ECRModeStatus());
  AddLine("Количество операций в чеке", d.QuantityOfOperations());
  AddLine("Напряжение батареи, В", FloatToStrF(d.BatteryVoltage(), 2));
  AddLine("Напряжение источника, В", FloatToStrF(d.PowerSourceVoltage(), 2));
  AddLine("Предыдущий режим ККТ", d.PreviousECRMode());
  AddLine("Температура ТПГ", d.PrinterHeadTemperature());
  if (d.GetModelID() == 254) {
    const int code = d.UpdateKeysResultCode();
    const int status = d.UpdateKeysStatus();
    AddLine("Код ошибки при обновлении ключей", QString::number(code) + ", " + UpdateKeysErrorCodeToStr(code, status));
    AddLine("Статус обновления ключей", QString::number(status) + ", " + UpdateKeysStatusToStr(status));
    AddLine("Кол-во обновленных ключей", GetKeysCount(status));
  }
  if (d.CapLastPrintResult()) AddLine("Результат последней печати", d.LastPrintResult());
  AddDeviceFlags(d.CapFN());
  AddSeparator();
}

void TfmDeviceStatus::btnDeviceMetricsClick() {
  TDriver& d = Driver();
  FLines.Clear();
  if (d.GetDeviceMetrics() != 0) return;
  AddHeading(" Параметры принтера:");
  FLines.Add(GetRes(" Кодовая страница    : ") + QString::number(d.UCodePage()) + ", " + Q(d.UCodePageText()));
  FLines.Add(GetRes(" Описание устройства : ") + Q(d.UDescription()));
  FLines.Add(GetRes(" Версия протокола    : ") + QString::number(d.UMajorProtocolVersion()));
  FLines.Add(GetRes(" Подверсия протокола : ") + QString::number(d.UMinorProtocolVersion()));
  FLines.Add(GetRes(" Тип устройства      : ") + QString::number(d.UMajorType()));
  FLines.Add(GetRes(" Подтип устройства   : ") + QString::number(d.UMinorType()));
  FLines.Add(GetRes(" Модель устройства   : ") + QString::number(d.UModel()));
}

void TfmDeviceStatus::btnGetModelParamsClick() {
  TDriver& d = Driver();
  FLines.Clear();
  if (d.GetDeviceMetrics() != 0) return;
  TMemoLines::TUpdate update(FLines);
  AddHeading(" Параметры Модели:");
  const int count = d.ModelParamCount();
  for (int index = 0; index < count; ++index) {
    d.setModelParamIndex(index);
    if (d.ReadModelParam() != 0) break;
    const zentor::TVariant value = d.ModelParamValue();
    const QString text = std::holds_alternative<bool>(value) ? Q(BoolToYesNo(std::get<bool>(value)))
                                                             : Q(zentor::variantToText(value));
    AddLineWidth(Q(Format("%4d. %s", d.ModelParamNumber(), d.ModelParamDescription().c_str())), text, 44);
  }
}

void TfmDeviceStatus::btnErrorListClick() {
  TDriver& d = Driver();
  FLines.Clear();
  if (d.GetDeviceMetrics() != 0) return;
  TMemoLines::TUpdate update(FLines);
  FLines.Add(QString());
  AddSeparator();
  FLines.Add(' ' + GetRes("Описания ошибок"));
  AddSeparator();
  for (int code = 0; code <= 255; ++code) {
    d.setErrorCode(code);
    if (d.ReadErrorDescription() != 0) break;
    FLines.Add(Q(Format(" %.2x: %s", code, d.ErrorDescription().c_str())));
  }
}

void TfmDeviceStatus::btnDriverVersionClick() {
  TDriver& d = Driver();
  FLines.Clear();
  TMemoLines::TUpdate update(FLines);
  AddHeading(" Версия драйвера:");
  AddLineWidth(GetRes("Версия"), QString::number(d.DriverMajorVersion()), 14);
  AddLineWidth(GetRes("Подверсия"), QString::number(d.DriverMinorVersion()), 14);
  AddLineWidth(GetRes("Релиз"), QString::number(d.DriverRelease()), 14);
  AddLineWidth(GetRes("Сборка"), QString::number(d.DriverBuild()), 14);
  AddLineWidth(GetRes("Полная версия"), Q(d.DriverVersion()), 14);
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
  d.ReadSerialNumber();
  FLines.Clear();
  AddLine("Заводской номер", GetSerialNumber(d.SerialNumber()));
}
