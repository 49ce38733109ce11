/*
 * Builds one long text report by running a fixed series of driver queries and writing the answers
 * into the memo through FLines. btnFullEcrStatusClick opens a TPageLoop and stores it in FLoop for
 * the Add* steps. It then resets the cached FN answer and the text, and runs the full status,
 * short status, metrics, tables, cash registers and operation registers in that order. Between
 * driver calls the steps go through Check2 or FLoop->Stopped, so the stop button is honoured
 * during the run, and any EAbort is caught once at the top. HasFN hides rows that apply only to
 * devices without an FN. The finished text can be saved as a file.
 */
#include "fmuFullStatus.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "QtText.h"
#include "SysUtils.h"
#include "WholeFile.h"
#include "untDateText.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untMemoLines.h"
#include "untPageControls.h"
#include "untTypes.h"
#include "untUtil.h"

using namespace StatusText;

namespace {

// Reads the driver's variant as a bool. A bool is taken as it is, numbers count when nonzero, and
// strings count when they are "true" in any case or parse to a nonzero integer; any other
// alternative gives false. For example, "1" and "TRUE" give true, and "abc" gives false because
// StrToIntDef falls back to 0.
bool VariantToBool(const zentor::TVariant& Value) {
  if (const bool* b = std::get_if<bool>(&Value)) return *b;
  if (const int64_t* i = std::get_if<int64_t>(&Value)) return *i != 0;
  if (const double* d = std::get_if<double>(&Value)) return *d != 0;
  if (const std::string* s = std::get_if<std::string>(&Value))
    return QString::fromStdString(*s).compare("true", Qt::CaseInsensitive) == 0 || StrToIntDef(*s, 0) != 0;
  return false;
}

// A register's line, its name in 44 characters.
QString RegisterLine(int Number, const std::string& Name, const std::string& Value) {
  // Delegates to the four-argument overload with a name width of 44.
  return RegisterLine(Number, Q(Name), Q(Value), 44);
}

}  // namespace

TfmFullStatus::TfmFullStatus(QWidget* parent)
    : TPage(parent, "fmFullStatus", "Полное состояние"), Memo(ResultMemo("Memo", 0)), FLines(Memo, {24, 33, 52}) {

  btnFullEcrStatus = ActionButton("btnFullEcrStatus", "Получить", nullptr, &TfmFullStatus::btnFullEcrStatusClick);
  // Saving is no driver action: no bracket.
  btnSaveToFile = PageButton("btnSaveToFile", "Сохранить");
  btnSaveToFile->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  ConnectGuarded(btnSaveToFile, &TfmFullStatus::btnSaveToFileClick);
  btnInterrupt = StopButton("btnInterrupt");

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Memo, 1);
  layout->addLayout(ButtonColumn({btnFullEcrStatus, btnSaveToFile, btnInterrupt}));
}

void TfmFullStatus::CaretToStart() { Memo->moveCursor(QTextCursor::Start); }

void TfmFullStatus::Check2(int ResultCode) {
  // The stop is checked before the result, so a stop request is honoured even when the code is 0.
  // AddTable calls Check2(0) for just that.
  FLoop->Stopped();  // a stop raises: the dump's loop ends with a line
  Check(ResultCode);
}

bool TfmFullStatus::HasFN() {
  // -1 means the driver has not been asked yet. The first call in a dump asks CapFN, and later
  // calls reuse the answer.
  if (FHasFN < 0) FHasFN = Driver().CapFN() ? 1 : 0;
  return FHasFN == 1;
}

void TfmFullStatus::btnFullEcrStatusClick() {
  // Every abort inside the dump ends it with its message as the memo's last line.
  TPageLoop loop(this, TStopEnd::Line(kAbortedByUser));
  // FLoop points at a stack object. The scope guard clears it on every way out, so no step can use
  // it after the click returns.
  FLoop = &loop;
  const auto forget = qScopeGuard([this] { FLoop = nullptr; });
  // FHasFN is reset so that every dump asks the device again.
  FHasFN = -1;
  FLines.Clear();
  FLines.Add(QString());
  FLines.AddSeparator();
  FLines.Add(GetRes(" Полное состояние"));
  FLines.AddSeparator();
  try {
    AddFullStatus();
    AddShortStatus();
    AddDeviceMetrics();
    AddTables();
    AddCashTotalizers();
    AddOperationRegisters();
    FLines.AddSeparator();
    CaretToStart();
  } catch (const EAbort& e) {
    FLines.Add(AbortLine(e));
  }
}

void TfmFullStatus::AddFullStatus() {
  TDriver& d = Driver();
  // Metrics and then the long status are fetched first, because the properties read below are
  // filled by these calls.
  Check2(d.GetDeviceMetrics());
  Check2(d.GetECRStatus());
  // Model parameter 28, read as a bool through VariantToBool, switches on the extra FM flags line
  // and the rows under cashCore.
  d.setModelParamNumber(28);
  Check2(d.ReadModelParamValue());
  const bool cashCore = VariantToBool(d.ModelParamValue());

  FLines.AddHeading(" Запрос состояния:");
  FLines.Add(GetRes(" Режим: "));
  FLines.Add(' ' + Q(Format("%d, %s", d.ECRMode(), d.ECRModeDescription().c_str())));
  FLines.AddSeparator();
  FLines.AddLine("Версия ПО", Q(d.ECRSoftVersion()));
  FLines.AddLine("Сборка ПО", QString::number(d.ECRBuild()));
  FLines.AddLine("Дата ПО", VarDateTimeToStr(d.ECRSoftDate()));
  if (!HasFN()) {
    FLines.AddSeparator();
    FLines.AddLine("Версия ПО ФП", Q(d.FMSoftVersion()));
    FLines.AddLine("Сборка ПО ФП", QString::number(d.FMBuild()));
    FLines.AddLine("Дата ПО ФП", VarDateTimeToStr(d.FMSoftDate()));
  }
  FLines.AddSeparator();
  FLines.AddLine("Подрежим", Q(Format("%d, %s", d.ECRAdvancedMode(), d.ECRAdvancedModeDescription().c_str())));
  FLines.AddLine("Статус режима", QString::number(d.ECRModeStatus()));
  FLines.AddLine("Номер ККМ в зале", QString::number(d.LogicalNumber()));
  FLines.AddLine("Номер документа", QString::number(d.OpenDocumentNumber()));
  FLines.AddLine("Интерфейс подключения", QString::number(d.PortNumber()));
  if (!HasFN()) {
    FLines.AddLine("Количество фискализаций", QString::number(d.RegistrationNumber()));
    FLines.AddLine("Осталось фискализаций", QString::number(d.FreeRegistration()));
  }
  FLines.AddLine("Последняя закрытая смена", QString::number(d.SessionNumber()));
  if (!HasFN()) FLines.AddLine("Свободных записей в ФП", QString::number(d.FreeRecordInFM()));
  FLines.AddLine("Дата", VarDateTimeToStr(d.Date()));
  FLines.AddLine("Время", VarDateTimeToStr(d.Time()));
  if (!HasFN()) FLines.AddLine("Заводской номер", Q(GetSerialNumber(d.SerialNumber())));
  FLines.AddLine("ИНН", Q(GetINN(d.INN())));
  AddDeviceFlags();
  FLines.AddSeparator();
  if (!HasFN()) {
    // The value is printed as two hex digits and then in decimal; FMFlags 10 gives "0ah, 10".
    FLines.AddLine("Флаги ФП", Q(Format("%.2xh, %d", d.FMFlags(), d.FMFlags())));
    if (cashCore) FLines.AddLine("Доп. Флаги ФП", Q(Format("%.2xh, %d", d.FMFlagsEx(), d.FMFlagsEx())));
  }
  FLines.AddSeparator();
  if (!HasFN()) {
    for (const TFlagRow& row : FMFlagRows(d)) FLines.AddBool(row.Name, row.Value);
  }
  if (cashCore) {
    FLines.AddBool("Режим АСПД", d.IsASPDMode());
    if (!HasFN()) {
      FLines.AddBool("Повреждены 3 или более записей", d.IsCorruptedFMRecords());
      FLines.AddBool("Повреждена запись фискализации", d.IsCorruptedFiscalizationInfo());
    }
  }
  FLines.AddSeparator();
  CaretToStart();
}

void TfmFullStatus::AddDeviceFlags() {
  TDriver& d = Driver();
  FLines.AddSeparator();
  // The flags are printed as four hex digits and then in decimal, so 300 gives "012ch, 300".
  FLines.AddLine("Флаги", Q(Format("%.4xh, %d", d.ECRFlags(), d.ECRFlags())));
  FLines.AddSeparator();
  for (const TFlagRow& row : DeviceFlagRows(d, HasFN())) FLines.AddBool(row.Name, row.Value);
}

void TfmFullStatus::AddShortStatus() {
  TDriver& d = Driver();
  Check2(d.GetDeviceMetrics());
  Check2(d.GetShortECRStatus());
  FLines.AddHeading(" Краткий запрос состояния:");
  FLines.Add(GetRes(" Режим: "));
  FLines.Add(Q(Format(" %d, %s", d.ECRMode(), d.ECRModeDescription().c_str())));
  FLines.AddSeparator();
  FLines.AddLine("Подрежим", Q(Format("%d, %s", d.ECRAdvancedMode(), d.ECRAdvancedModeDescription().c_str())));
  FLines.AddLine("Статус режима", QString::number(d.ECRModeStatus()));
  FLines.AddLine("Количество операций в чеке", QString::number(d.QuantityOfOperations()));
  FLines.AddLine("Напряжение батареи, В", FloatToStr(d.BatteryVoltage()));
  FLines.AddLine("Напряжение источника, В", FloatToStr(d.PowerSourceVoltage()));
  if (!HasFN()) {
    FLines.AddLine("Ошибка ФП", QString::number(d.FMResultCode()));
    FLines.AddLine("Ошибка ЭКЛЗ", QString::number(d.EKLZResultCode()));
  }
  AddDeviceFlags();
  FLines.AddSeparator();
  CaretToStart();
}

void TfmFullStatus::AddDeviceMetrics() {
  TDriver& d = Driver();
  Check2(d.GetDeviceMetrics());
  FLines.AddHeading(" Параметры принтера:");
  for (const QString& line : DeviceMetricsLines(d, false)) FLines.Add(line);
}

void TfmFullStatus::AddTables() {
  FLines.AddHeading(" ТАБЛИЦЫ:");
  // There is no upper bound on the table number. The walk goes on until AddTable returns 93, and
  // any other nonzero code goes to Check.
  for (int table = 1;; ++table) {
    const int rc = AddTable(table);
    if (rc == 0) continue;
    // No such table: the walk is over.
    if (rc == 93) break;
    Check(rc);
  }
}

int TfmFullStatus::AddTable(int Number) {
  TDriver& d = Driver();
  // Check2(0) here only polls the stop button before the table is read.
  Check2(0);
  d.setTableNumber(Number);
  if (int rc = d.GetTableStruct()) return rc;
  int rows = d.RowNumber();
  int fields = d.FieldNumber();
  FLines.Add(QString());
  FLines.AddSeparator();
  FLines.Add(Q(Format(GetRes(" ТАБЛИЦА %d. %s. Рядов:%d Полей:%d").toStdString().c_str(), d.TableNumber(),
                      d.TableName().c_str(), rows, fields)));
  FLines.Add(GetRes(" Ряд.Поле. Наименование:Значение"));
  FLines.AddSeparator();
  // The structure is asked for again after the heading is written, and rows and fields are taken
  // from this second answer.
  d.setTableNumber(Number);
  if (int rc = d.GetTableStruct()) return rc;
  rows = d.RowNumber();
  fields = d.FieldNumber();
  // Rows and fields count from 1, so a table reporting 0 rows adds only its heading.
  for (int row = 1; row <= rows; ++row) {
    d.setRowNumber(row);
    for (int field = 1; field <= fields; ++field) {
      Check2(0);
      d.setFieldNumber(field);
      // A failing field or read returns its code at once, and the lines already written stay in
      // the memo.
      if (int rc = d.GetFieldStruct()) return rc;
      const std::string name = d.FieldName();
      if (int rc = d.ReadTable()) return rc;
      // The row and field are padded to two digits, so row 1, field 5 gives " 01.05. name:value".
      FLines.Add(Q(Format(" %.2d.%.2d. %s:%s", row, field, name.c_str(), d.ValueOfFieldString().c_str())));
    }
    FLines.AddSeparator();
  }
  return 0;
}

void TfmFullStatus::AddCashTotalizers() {
  TDriver& d = Driver();
  FLines.Add(QString());
  FLines.Add(GetRes(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
  FLines.AddMemoLine(SeparatorLine(54));
  // All 256 cash registers, 0 to 255, are listed.
  for (int reg = 0; reg <= 255; ++reg) {
    FLoop->Stopped();  // a stop raises: the dump's loop ends with a line
    d.setRegisterNumber(reg);
    // A failing register ends the dump with a line naming the result code and its description,
    // built here rather than through Check2.
    if (d.GetCashReg() != 0) throw EAbortLine(AbortedByErrorText(d.ResultCode(), d.ResultCodeDescription()));
    FLines.Add(RegisterLine(reg, d.NameCashReg(), d.AmountToStr(d.ContentsOfCashRegister())));
  }
  CaretToStart();
}

void TfmFullStatus::AddOperationRegisters() {
  TDriver& d = Driver();
  FLines.AddHeading(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:");
  for (int reg = 0; reg <= 255; ++reg) {
    d.setRegisterNumber(reg);
    Check2(d.GetOperationReg());
    const int64_t units = d.ContentsOfOperationRegister();
    // The operation register arrives as an integer count of units. It is wrapped with
    // Currency::fromUnits so that AmountToStr can format it.
    FLines.Add(RegisterLine(reg, d.NameOperationReg(), d.AmountToStr(zentor::Currency::fromUnits(units))));
  }
}

void TfmFullStatus::btnSaveToFileClick() {
  const QString name = Dialogs().saveFileName(this, QString(), QString(),
                                              GetRes("Текстовые файлы (*.txt)") + ";;" + GetRes("Все файлы (*.*)"));
  // An empty name means the dialog was cancelled.
  if (name.isEmpty()) return;
  // Written whole or not at all: a full disk is an error, and the old file stays.
  WriteWholeFile(name, AnsiTextFile(FLines.Lines()));
}
