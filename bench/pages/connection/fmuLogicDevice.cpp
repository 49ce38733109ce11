/*
 * Edits the driver's logical devices by copying between the page's fields and the driver's LD
 * properties. Most buttons send some fields, call one driver method and then read every LD
 * property back with GetLDParams, so the fields show what the driver holds afterwards. SetLDParams
 * and GetLDParams are the two directions of that copy. CallNumbered sets LDNumber from its spin
 * box, makes the call and reads back. The index spin box feeds only enumeration; the number spin
 * box chooses the device for delete, get, set and activate.
 */
#include "fmuLogicDevice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "CompName.h"
#include "LangUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// The upper bound on the length of the name and computer-name edits.
constexpr int kMaxTextLength = 4096;
// Nonzero: the browse dialog gets its help button.
constexpr int kComputerNameHelpContext = 1;

}  // namespace

TfmLogicDevice::TfmLogicDevice(QWidget* parent) : TPage(parent, "fmLogicDevice", "ЛУ") {
  seLDIndex = SpinEdit("seLDIndex", "LDIndex", 0);
  edtLDCount = ReadOnlyEdit("edtLDCount", "LDCount");
  seLDNumber = SpinEdit("seLDNumber", "LDNumber", 1);
  edtLDName = PageEdit("edtLDName", "LDName");
  edtLDName->setMaxLength(kMaxTextLength);
  cbComNumber = PageCombo("cbComNumber", "LDComNumber");
  cbBaudRate = PageCombo("cbBaudRate", "LDBaudrate");
  // The item order is the driver's baud-rate code: SetLDParams sends currentIndex, and GetLDParams
  // selects by the returned code.
  FillBaudRates(cbBaudRate);
  seTimeout = SpinEdit("seTimeout", "LDTimeout", 1);
  edtComputerName = PageEdit("edtComputerName", "LDComputerName");
  edtComputerName->setMaxLength(kMaxTextLength);
  // Browsing for a computer is no driver action.
  btnComputerName = PageButton("btnComputerName", "...");
  ConnectGuarded(btnComputerName, &TfmLogicDevice::btnComputerNameClick);

  using T = TfmLogicDevice;
  btnAddLD = ActionButton("btnAddLD", "Добавить ЛУ", "AddLD", &T::btnAddLDClick);
  btnDeleteLD = ActionButton("btnDeleteLD", "Удалить ЛУ", "DeleteLD", &T::btnDeleteLDClick);
  btnGetCountLD = ActionButton("btnGetCountLD", "Количество ЛУ", "GetCountLD", &T::btnGetCountLDClick);
  btnEnumLD = ActionButton("btnEnumLD", "Перечислить ЛУ", "EnumLD", &T::btnEnumLDClick);
  btnSetParamLD = ActionButton("btnSetParamLD", "Установить параметры ЛУ", "SetParamLD", &T::btnSetParamLDClick);
  btnGetParamLD = ActionButton("btnGetParamLD", "Получить параметры ЛУ", "GetParamLD", &T::btnGetParamLDClick);
  btnSetActiveLD = ActionButton("btnSetActiveLD", "Установить активное ЛУ", "SetActiveLD", &T::btnSetActiveLDClick);
  btnGetActiveLD = ActionButton("btnGetActiveLD", "Получить активное ЛУ", "GetActiveLD", &T::btnGetActiveLDClick);

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Индекс:", seLDIndex);
  AddRow(grid, row, "Количество:", edtLDCount);
  AddRow(grid, row, "Номер:", seLDNumber);
  AddRow(grid, row, "Название:", edtLDName);
  AddRow(grid, row, "СOM порт:", cbComNumber);
  AddRow(grid, row, "Скорость:", cbBaudRate);
  AddRow(grid, row, "Таймаут:", seTimeout);
  AddRow(grid, row, "Компьютер:", edtComputerName, btnComputerName);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QGridLayout;
  const QList<QPushButton*> list = {btnAddLD,      btnDeleteLD,   btnGetCountLD,  btnEnumLD,
                                    btnSetParamLD, btnGetParamLD, btnSetActiveLD, btnGetActiveLD};
  // i % 4 gives the row and i / 4 the column: the first four buttons fill column 0, and
  // btnSetParamLD starts column 1 at row 0.
  for (int i = 0; i < list.size(); ++i) buttons->addWidget(list[i], i % 4, i / 4);

  // The buttons beside the inputs, or above them where the page is narrow.
  auto* layout = new TColumnFlow(this);
  layout->AddLayout(grid);
  layout->AddLayout(buttons);
  layout->SetStackedOrder({1, 0});
}

// GetLDParams selects COM items by index, so this list must be filled before any read-back.
void TfmLogicDevice::Initialize() { FillComNumbers(cbComNumber); }

// Sends neither LDNumber nor LDIndex. Callers that target a given device set it themselves first.
void TfmLogicDevice::SetLDParams() {
  TDriver& d = Driver();
  d.setLDName(edtLDName->text().toStdString());
  d.setLDBaudrate(cbBaudRate->currentIndex());
  // The combo is 0-based and COM numbers are 1-based: item 2 sends COM 3.
  d.setLDComNumber(cbComNumber->currentIndex() + 1);
  d.setLDComputerName(edtComputerName->text().toStdString());
  d.setLDTimeout(seTimeout->value());
}

void TfmLogicDevice::GetLDParams() {
  TDriver& d = Driver();
  edtLDName->setText(QString::fromStdString(d.LDName()));
  seLDNumber->setValue(d.LDNumber());
  // The reverse of SetLDParams: LDComNumber 3 selects item 2.
  SetItemIndex(cbComNumber, d.LDComNumber() - 1);
  SetItemIndex(cbBaudRate, d.LDBaudrate());
  edtLDCount->setText(QString::number(d.LDCount()));
  seLDIndex->setValue(d.LDIndex());
  edtComputerName->setText(QString::fromStdString(d.LDComputerName()));
  seTimeout->setValue(d.LDTimeout());
}

void TfmLogicDevice::CallNumbered(int (zentor::TZentor::*Method)()) {
  TDriver& d = Driver();
  d.setLDNumber(seLDNumber->value());
  (d.*Method)();
  // The method's return value is discarded, so the read-back also runs after a failed call.
  GetLDParams();
}

void TfmLogicDevice::btnAddLDClick() {
  // Adds from the entered fields. The new device's number arrives through the read-back.
  SetLDParams();
  Driver().AddLD();
  GetLDParams();
}

void TfmLogicDevice::btnDeleteLDClick() {
  CallNumbered(&zentor::TZentor::DeleteLD);
}

void TfmLogicDevice::btnGetCountLDClick() {
  Driver().GetCountLD();
  GetLDParams();
}

void TfmLogicDevice::btnEnumLDClick() {
  // The index, not the number, selects which device EnumLD reports.
  Driver().setLDIndex(seLDIndex->value());
  Driver().EnumLD();
  GetLDParams();
}

void TfmLogicDevice::btnSetParamLDClick() {
  // The number goes first so that SetParamLD edits the device in seLDNumber. There is no
  // read-back, so the fields keep what was typed.
  Driver().setLDNumber(seLDNumber->value());
  SetLDParams();
  Driver().SetParamLD();
}

void TfmLogicDevice::btnGetParamLDClick() {
  CallNumbered(&zentor::TZentor::GetParamLD);
}

void TfmLogicDevice::btnSetActiveLDClick() {
  CallNumbered(&zentor::TZentor::SetActiveLD);
}

void TfmLogicDevice::btnGetActiveLDClick() {
  Driver().GetActiveLD();
  GetLDParams();
}

void TfmLogicDevice::btnComputerNameClick() {
  QString name = edtComputerName->text();
  // The name goes in and out by reference. The edit changes only when the dialog returns true.
  if (BrowseComputer(this, name, GetRes("Укажите имя компьютера"), kComputerNameHelpContext))
    edtComputerName->setText(name);
}
