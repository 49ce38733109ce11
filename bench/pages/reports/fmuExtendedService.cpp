#include "fmuExtendedService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <algorithm>

#include "BinUtils.h"
#include "LangUtils.h"
#include "untDriver.h"

TfmExtendedService::TfmExtendedService(QWidget* parent) : TPage(parent) {
  setObjectName("fmExtendedService");
  setWindowTitle(GetRes("Расширенное"));
  cbLogSettings = new QComboBox(this);
  cbLogSettings->setObjectName("cbLogSettings");
  cbLogSettings->setToolTip("ValueOfFieldInteger");
  for (const char* item : {"0 - Выключено ", "1 - COM порт ", "2 - По сети ", "3 - На SD"})
    cbLogSettings->addItem(GetRes(item));
  cbLogSettings->setCurrentIndex(0);
  edtFwVersion = new QLineEdit(this);
  edtFwVersion->setObjectName("edtFwVersion");
  edtFwVersion->setReadOnly(true);
  edtOSUSupport = new QLineEdit(this);
  edtOSUSupport->setObjectName("edtOSUSupport");
  edtOSUSupport->setReadOnly(true);

  auto* grid = new QGridLayout(this);
  int tableRow = 0, commandRow = 0;
  auto add = [&](const char* name, const char* caption, const char* method, void (TfmExtendedService::*handler)(),
                 bool command) {
    auto* b = new QPushButton(GetRes(caption), this);
    b->setObjectName(name);
    b->setToolTip(method);
    ConnectAction(b, handler);
    grid->addWidget(b, command ? commandRow++ : tableRow++, command ? 2 : 0, 1, command ? 1 : 2);
    return b;
  };
  using T = TfmExtendedService;
  add("bntEnableClassicPrint", "Включить классическую форму печати", "WriteTable", &T::bntEnableClassicPrintClick,
      false);
  add("bntEnableCompactPrint", "Включить компактную форму печати", "WriteTable", &T::bntEnableCompactPrintClick,
      false);
  add("btnSetNarrowTape", "Включить узкую ленту", "WriteTable", &T::btnSetNarrowTapeClick, false);
  add("btnSetWideTape", "Включить широкую ленту", "WriteTable", &T::btnSetWideTapeClick, false);
  add("btnSetFNTimeout2sec", "Установить таймаут ФН 2 сек", "WriteTable", &T::btnSetFNTimeout2secClick, false);
  add("btnSetFNTimeout30sec", "Установить таймаут ФН 30 сек", "WriteTable", &T::btnSetFNTimeout30secClick, false);
  add("btnDecreaseReceiptSensorSensitive", "Понизить чувств. датчика чековой ленты", "WriteTable",
      &T::btnDecreaseReceiptSensorSensitiveClick, false);
  add("btnResetReceiptSensorSensitive", "Вернуть значение чувств. датчика чеков. ленты", "WriteTable",
      &T::btnResetReceiptSensorSensitiveClick, false);
  add("btnEnableWorkaroundBugFN", "Включить обход бага ФН 996044050x", "WriteTable",
      &T::btnEnableWorkaroundBugFNClick, false);
  add("DisableWorkaroundBugFN", "Выключить обход бага ФН", "WriteTable", &T::DisableWorkaroundBugFNClick, false);
  // The log setting's combo box sits beside its button.
  QPushButton* btnSetLogging =
      add("btnSetLogging", "Записать настроойку логирования", "WriteTable", &T::btnSetLoggingClick, false);
  grid->removeWidget(btnSetLogging);
  grid->addWidget(cbLogSettings, tableRow - 1, 0);
  grid->addWidget(btnSetLogging, tableRow - 1, 1);

  add("btnEnable100Mbit", "Включить 100 Мбит", "ExchangeBytes", &T::btnEnable100MbitClick, true);
  add("btnDisable100Mbit", "Выключить 100 Мбит", "ExchangeBytes", &T::btnDisable100MbitClick, true);
  add("btnFormatSD", "Отформатировать карту SD", "ExchangeBytes", &T::btnFormatSDClick, true);
  add("btnSetDFU", "Перейти в режим DFU", "ExchangeBytes", &T::btnSetDFUClick, true);
  add("SetLastFDDate", "Установить дату последнего ФД", "ExchangeBytes", &T::SetLastFDDateClick, true);
  add("btnGetFwVersion", "Запрос версии прошивки платы", "ExchangeBytes", &T::btnGetFwVersionClick, true);
  grid->addWidget(edtFwVersion, commandRow++, 2);
  add("btnFNOSUSupport", "Поддержка ФН-ом ОСУ:", "FNGetOSUSupportStatus", &T::btnFNOSUSupportClick, true);
  grid->addWidget(edtOSUSupport, commandRow++, 2);
  grid->setRowStretch(std::max(tableRow, commandRow) + 1, 1);
  grid->setColumnStretch(2, 1);
}

void TfmExtendedService::SetTableValue(int Table, int Field, int Value) {
  TDriver& d = Driver();
  d.setTableNumber(Table);
  d.setRowNumber(1);
  d.setFieldNumber(Field);
  d.setValueOfFieldInteger(Value);
  Check(d.GetFieldStruct());
  Check(d.WriteTable());
}

void TfmExtendedService::SetServiceTableValue(int Table, int Field, int Value) {
  TDriver& d = Driver();
  const int password = d.Password();
  struct Restore {
    TDriver& d;
    int password;
    ~Restore() { d.setPassword(password); }
  } restore{d, password};
  d.setTableNumber(Table);
  d.setRowNumber(1);
  d.setFieldNumber(Field);
  d.setValueOfFieldInteger(Value);
  Check(d.GetFieldStruct());
  d.setPassword(0);
  Check(d.WriteTable());
}

void TfmExtendedService::bntEnableClassicPrintClick() {
  SetTableValue(1, 16, 1);
  SetTableValue(1, 29, 4);
  SetTableValue(17, 18, 0);
  SetTableValue(17, 56, 0);
  for (int field = 1; field <= 24; ++field) SetTableValue(8, field, field == 18 ? 2 : field == 24 ? 5 : 1);
}

void TfmExtendedService::bntEnableCompactPrintClick() {
  SetTableValue(1, 16, 3);
  SetTableValue(1, 29, 2);
  SetTableValue(17, 18, 6);
  SetTableValue(17, 56, 6);
  for (int field = 1; field <= 24; ++field) SetTableValue(8, field, field == 1 ? 1 : field == 18 ? 4 : 5);
}

void TfmExtendedService::btnSetLoggingClick() { SetServiceTableValue(10, 15, cbLogSettings->currentIndex()); }

void TfmExtendedService::SendExtended(std::string_view Bytes) { Check(Driver().SendCommand(Bytes)); }

void TfmExtendedService::btnEnable100MbitClick() { SendExtended({"\xFE\x0E\x01\x01\x00\x00", 6}); }
void TfmExtendedService::btnDisable100MbitClick() { SendExtended({"\xFE\x0E\x01\x00\x00\x00", 6}); }
void TfmExtendedService::btnFormatSDClick() { SendExtended({"\xFE\x04\x00\x00\x00\x00", 6}); }
void TfmExtendedService::btnSetDFUClick() { SendExtended({"\xFE\xED\x00\x00\x00\x00", 6}); }
// The last four bytes are the service password of the command.
void TfmExtendedService::SetLastFDDateClick() { SendExtended({"\xFE\xE2\x5A\x17\xC3\x08", 6}); }

void TfmExtendedService::btnGetFwVersionClick() {
  TDriver& d = Driver();
  SendExtended({"\xFE\xEB\x00\x00\x00\x00", 6});
  std::string answer = HexToStr(d.TransferBytes());
  answer.erase(0, std::min<size_t>(2, answer.size()));
  // Delphi's Trim: blanks and control characters off both ends.
  const auto keep = [](char c) { return static_cast<unsigned char>(c) > ' '; };
  const auto first = std::find_if(answer.begin(), answer.end(), keep);
  const auto last = std::find_if(answer.rbegin(), answer.rend(), keep).base();
  const std::string text = first < last ? std::string(first, last) : std::string();
  auto decode = QStringDecoder("windows-1251");
  edtFwVersion->setText(decode(QByteArray::fromStdString(text)));
}

QString TfmExtendedService::OsuSupportValueToString(int Value) {
  switch (Value) {
    case 0: return GetRes("0x00, ФН поддерживает ОСУ, режим ОСУ не активен");
    case 1: return GetRes("0x01, ФН поддерживает ОСУ и ОСУ активна");
    case 255: return GetRes("0xFF, ФН не поддерживает ОСУ");
    default: return QString::number(Value) + GetRes(", Неизвестное значение");
  }
}

void TfmExtendedService::btnFNOSUSupportClick() {
  TDriver& d = Driver();
  edtOSUSupport->clear();
  d.FNGetOSUSupportStatus();
  if (d.ResultCode() == 0) edtOSUSupport->setText(OsuSupportValueToString(d.FNOSUSupportStatus()));
}
