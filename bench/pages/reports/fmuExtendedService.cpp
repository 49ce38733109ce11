/*
 * Changes device settings that have no driver property of their own, and reads two values back.
 * Table settings go through SetTableValue or SetServiceTableValue. Both set the table, row 1 and
 * the field on the shared driver, read the field's structure, then write an integer; the service
 * variant does only the write under password 0. Raw commands are fixed byte strings passed to
 * SendExtended. The firmware version and the OSU status are read and shown in read-only edits.
 */
#include "fmuExtendedService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "AnsiText.h"
#include "BinUtils.h"
#include "LangUtils.h"
#include "ServicePassword.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmExtendedService::TfmExtendedService(QWidget* parent) : TPage(parent, "fmExtendedService", "Расширенное") {
  cbLogSettings = PageCombo("cbLogSettings", "ValueOfFieldInteger",
                            {"0 - Выключено ", "1 - COM порт ", "2 - По сети ", "3 - На SD"});
  edtFwVersion = ReadOnlyEdit("edtFwVersion");
  edtOSUSupport = ReadOnlyEdit("edtOSUSupport");

  // Table settings in columns 0 and 1, device commands in column 2.
  auto* grid = new QGridLayout(this);
  // Separate row counters let the table column and the command column each fill from the top
  // without gaps.
  int tableRow = 0, commandRow = 0;
  using T = TfmExtendedService;
  // Each table button spans columns 0 and 1. The button is registered with the driver method name
  // "WriteTable".
  auto table = [&](const char* Name, const char* Caption, void (T::*Handler)()) {
    grid->addWidget(ActionButton(Name, Caption, "WriteTable", Handler), tableRow++, 0, 1, 2);
  };
  auto command = [&](const char* Name, const char* Caption, const char* Method, void (T::*Handler)()) {
    grid->addWidget(ActionButton(Name, Caption, Method, Handler), commandRow++, 2);
  };
  table("bntEnableClassicPrint", "Включить классическую форму печати", &T::bntEnableClassicPrintClick);
  table("bntEnableCompactPrint", "Включить компактную форму печати", &T::bntEnableCompactPrintClick);
  table("btnSetNarrowTape", "Включить узкую ленту", &T::btnSetNarrowTapeClick);
  table("btnSetWideTape", "Включить широкую ленту", &T::btnSetWideTapeClick);
  table("btnSetFNTimeout2sec", "Установить таймаут ФН 2 сек", &T::btnSetFNTimeout2secClick);
  table("btnSetFNTimeout30sec", "Установить таймаут ФН 30 сек", &T::btnSetFNTimeout30secClick);
  table("btnDecreaseReceiptSensorSensitive", "Понизить чувств. датчика чековой ленты",
        &T::btnDecreaseReceiptSensorSensitiveClick);
  table("btnResetReceiptSensorSensitive", "Вернуть значение чувств. датчика чеков. ленты",
        &T::btnResetReceiptSensorSensitiveClick);
  table("btnEnableWorkaroundBugFN", "Включить обход бага ФН 996044050x", &T::btnEnableWorkaroundBugFNClick);
  table("DisableWorkaroundBugFN", "Выключить обход бага ФН", &T::DisableWorkaroundBugFNClick);
  // The log setting's combo box sits beside its button.
  grid->addWidget(cbLogSettings, tableRow, 0);
  grid->addWidget(
      ActionButton("btnSetLogging", "Записать настроойку логирования", "WriteTable", &T::btnSetLoggingClick),
      tableRow++, 1);

  command("btnEnable100Mbit", "Включить 100 Мбит", "ExchangeBytes", &T::btnEnable100MbitClick);
  command("btnDisable100Mbit", "Выключить 100 Мбит", "ExchangeBytes", &T::btnDisable100MbitClick);
  command("btnFormatSD", "Отформатировать карту SD", "ExchangeBytes", &T::btnFormatSDClick);
  command("btnSetDFU", "Перейти в режим DFU", "ExchangeBytes", &T::btnSetDFUClick);
  command("SetLastFDDate", "Установить дату последнего ФД", "ExchangeBytes", &T::SetLastFDDateClick);
  command("btnGetFwVersion", "Запрос версии прошивки платы", "ExchangeBytes", &T::btnGetFwVersionClick);
  grid->addWidget(edtFwVersion, commandRow++, 2);
  command("btnFNOSUSupport", "Поддержка ФН-ом ОСУ:", "FNGetOSUSupportStatus", &T::btnFNOSUSupportClick);
  grid->addWidget(edtOSUSupport, commandRow++, 2);
  // The stretch row goes below the taller of the two columns, which keeps every button packed at
  // the top.
  grid->setRowStretch(std::max(tableRow, commandRow) + 1, 1);
  grid->setColumnStretch(2, 1);
}

void TfmExtendedService::SetTableValue(int Table, int Field, int Value) {
  TDriver& d = Driver();
  // Row 1 is used for every value written from this page.
  d.setTableNumber(Table);
  d.setRowNumber(1);
  d.setFieldNumber(Field);
  d.setValueOfFieldInteger(Value);
  // The field's structure is read first, then the value is written, for every single value.
  Check(d.GetFieldStruct());
  Check(d.WriteTable());
}

void TfmExtendedService::SetServiceTableValue(int Table, int Field, int Value) {
  TDriver& d = Driver();
  // The password is saved before anything changes. Restore's destructor sets it back when the
  // function returns or when an exception unwinds through it.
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
  // The password is switched only after GetFieldStruct, so the structure is read under the
  // operator's password and only WriteTable runs under 0.
  d.setPassword(0);
  Check(d.WriteTable());
}

void TfmExtendedService::bntEnableClassicPrintClick() {
  SetTableValue(1, 16, 1);
  SetTableValue(1, 29, 4);
  SetTableValue(17, 18, 0);
  SetTableValue(17, 56, 0);
  // Fields 1 to 24 of table 8 are written one at a time, 24 writes in all. Field 18 gets 2, field
  // 24 gets 5, and every other field gets 1.
  for (int field = 1; field <= 24; ++field) SetTableValue(8, field, field == 18 ? 2 : field == 24 ? 5 : 1);
}

void TfmExtendedService::bntEnableCompactPrintClick() {
  SetTableValue(1, 16, 3);
  SetTableValue(1, 29, 2);
  SetTableValue(17, 18, 6);
  SetTableValue(17, 56, 6);
  // In the compact form, field 1 gets 1, field 18 gets 4, and every other field up to 24 gets 5.
  for (int field = 1; field <= 24; ++field) SetTableValue(8, field, field == 1 ? 1 : field == 18 ? 4 : 5);
}

// The combo index is the value written. The items are listed 0 to 3 in order, so the index equals
// each item's leading digit.
void TfmExtendedService::btnSetLoggingClick() { SetServiceTableValue(10, 15, cbLogSettings->currentIndex()); }

void TfmExtendedService::SendExtended(std::string_view Bytes) { Check(Driver().SendCommand(Bytes)); }

// The length 6 is given explicitly because the literals contain zero bytes; a string_view built
// from the pointer alone would stop at the first \x00.
void TfmExtendedService::btnEnable100MbitClick() { SendExtended({"\xFE\x0E\x01\x01\x00\x00", 6}); }
void TfmExtendedService::btnDisable100MbitClick() { SendExtended({"\xFE\x0E\x01\x00\x00\x00", 6}); }
void TfmExtendedService::btnFormatSDClick() { SendExtended({"\xFE\x04\x00\x00\x00\x00", 6}); }
void TfmExtendedService::btnSetDFUClick() { SendExtended({"\xFE\xED\x00\x00\x00\x00", 6}); }
// This is the only command whose bytes come from ServiceCommand rather than a six-byte literal.
void TfmExtendedService::SetLastFDDateClick() { SendExtended(ServiceCommand("\xFE\xE2")); }

void TfmExtendedService::btnGetFwVersionClick() {
  TDriver& d = Driver();
  SendExtended({"\xFE\xEB\x00\x00\x00\x00", 6});
  // The reply from TransferBytes goes through HexToStr, and then its first two characters are
  // dropped. The min stops erase from going past a shorter answer.
  std::string answer = HexToStr(d.TransferBytes());
  answer.erase(0, std::min<size_t>(2, answer.size()));
  // Delphi's Trim: blanks and control characters off both ends.
  const auto keep = [](char c) { return static_cast<unsigned char>(c) > ' '; };
  const auto first = std::find_if(answer.begin(), answer.end(), keep);
  const auto last = std::find_if(answer.rbegin(), answer.rend(), keep).base();
  // When every character is a blank or a control character, first is not before last and the text
  // is empty. For example, "  1.2\r" becomes "1.2".
  const std::string text = first < last ? std::string(first, last) : std::string();
  edtFwVersion->setText(FromAnsi(QByteArray::fromStdString(text)));
}

QString TfmExtendedService::OsuSupportValueToString(int Value) {
  switch (Value) {
    case 0: return GetRes("0x00, ФН поддерживает ОСУ, режим ОСУ не активен");
    case 1: return GetRes("0x01, ФН поддерживает ОСУ и ОСУ активна");
    case 255: return GetRes("0xFF, ФН не поддерживает ОСУ");
    // Codes other than 0, 1 and 255 are shown as a decimal number with a note.
    default: return QString::number(Value) + GetRes(", Неизвестное значение");
  }
}

void TfmExtendedService::btnFNOSUSupportClick() {
  TDriver& d = Driver();
  // The field is cleared first so that a failed request leaves it empty instead of showing the
  // previous answer.
  edtOSUSupport->clear();
  d.FNGetOSUSupportStatus();
  // The result code is tested directly rather than through Check, so a failure only leaves the
  // field blank.
  if (d.ResultCode() == 0) edtOSUSupport->setText(OsuSupportValueToString(d.FNOSUSupportStatus()));
}
