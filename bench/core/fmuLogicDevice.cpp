/*
 * A page for the driver's logical devices (LD). The upper grid edits one device's fields, and the
 * lower buttons call the driver's LD methods. Every handler except btnSetParamLDClick ends by
 * reloading all inputs from the driver through GetLDParams, so the page shows the driver's view
 * after each call. SetLDParams and GetLDParams are the two directions of that copy. CallNumbered
 * covers the methods that need only the device number.
 */
#include "fmuLogicDevice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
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

// Both text edits, the name and the computer, share this length limit.
constexpr int kMaxTextLength = 4096;
// Nonzero: the browse dialog gets its help button.
constexpr int kComputerNameHelpContext = 1;

}  // namespace

TfmLogicDevice::TfmLogicDevice(QWidget* parent) : TPage(parent) {
  setObjectName("fmLogicDevice");
  setWindowTitle(GetRes("ЛУ"));

  seLDIndex = SpinEdit("seLDIndex", "LDIndex", 0);
  edtLDCount = Named(new QLineEdit, "edtLDCount", "LDCount");
  // The count is shown only as the driver reports it after a reload.
  edtLDCount->setReadOnly(true);
  seLDNumber = SpinEdit("seLDNumber", "LDNumber", 1);
  edtLDName = Named(new QLineEdit, "edtLDName", "LDName");
  edtLDName->setMaxLength(kMaxTextLength);
  cbComNumber = Named(new QComboBox, "cbComNumber", "LDComNumber");
  cbBaudRate = Named(new QComboBox, "cbBaudRate", "LDBaudrate");
  FillBaudRates(cbBaudRate);
  seTimeout = SpinEdit("seTimeout", "LDTimeout", 1);
  edtComputerName = Named(new QLineEdit, "edtComputerName", "LDComputerName");
  edtComputerName->setMaxLength(kMaxTextLength);
  btnComputerName = Named(new QPushButton("..."), "btnComputerName");

  btnAddLD = Named(new QPushButton(GetRes("Добавить ЛУ")), "btnAddLD", "AddLD");
  btnDeleteLD = Named(new QPushButton(GetRes("Удалить ЛУ")), "btnDeleteLD", "DeleteLD");
  btnGetCountLD = Named(new QPushButton(GetRes("Количество ЛУ")), "btnGetCountLD", "GetCountLD");
  btnEnumLD = Named(new QPushButton(GetRes("Перечислить ЛУ")), "btnEnumLD", "EnumLD");
  btnSetParamLD = Named(new QPushButton(GetRes("Установить параметры ЛУ")), "btnSetParamLD", "SetParamLD");
  btnGetParamLD = Named(new QPushButton(GetRes("Получить параметры ЛУ")), "btnGetParamLD", "GetParamLD");
  btnSetActiveLD = Named(new QPushButton(GetRes("Установить активное ЛУ")), "btnSetActiveLD", "SetActiveLD");
  btnGetActiveLD = Named(new QPushButton(GetRes("Получить активное ЛУ")), "btnGetActiveLD", "GetActiveLD");

  auto* grid = new QGridLayout;
  int row = 0;
  // Every row has a caption and an input; only the computer row has a button.
  auto addRow = [&](const char* caption, QWidget* input, QPushButton* button) {
    grid->addWidget(new QLabel(GetRes(caption)), row, 0);
    grid->addWidget(input, row, 1);
    if (button) grid->addWidget(button, row, 2);
    ++row;
  };
  addRow("Индекс:", seLDIndex, nullptr);
  addRow("Количество:", edtLDCount, nullptr);
  addRow("Номер:", seLDNumber, nullptr);
  addRow("Название:", edtLDName, nullptr);
  addRow("СOM порт:", cbComNumber, nullptr);
  addRow("Скорость:", cbBaudRate, nullptr);
  addRow("Таймаут:", seTimeout, nullptr);
  addRow("Компьютер:", edtComputerName, btnComputerName);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QGridLayout;
  const QList<QPushButton*> list = {btnAddLD,      btnDeleteLD,   btnGetCountLD,  btnEnumLD,
                                    btnSetParamLD, btnGetParamLD, btnSetActiveLD, btnGetActiveLD};
  // i % 4 picks the row and i / 4 the column, so the eight buttons form two columns of four, with
  // Add to Enum on the left.
  for (int i = 0; i < list.size(); ++i) buttons->addWidget(list[i], i % 4, i / 4);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addStretch(1);

  ConnectAction(btnAddLD, &TfmLogicDevice::btnAddLDClick);
  ConnectAction(btnDeleteLD, &TfmLogicDevice::btnDeleteLDClick);
  ConnectAction(btnGetCountLD, &TfmLogicDevice::btnGetCountLDClick);
  ConnectAction(btnEnumLD, &TfmLogicDevice::btnEnumLDClick);
  ConnectAction(btnSetParamLD, &TfmLogicDevice::btnSetParamLDClick);
  ConnectAction(btnGetParamLD, &TfmLogicDevice::btnGetParamLDClick);
  ConnectAction(btnSetActiveLD, &TfmLogicDevice::btnSetActiveLDClick);
  ConnectAction(btnGetActiveLD, &TfmLogicDevice::btnGetActiveLDClick);
  connect(btnComputerName, &QPushButton::clicked, this, [this] { Guarded([this] { btnComputerNameClick(); }, this); });
}

// The COM list is filled here, not in the constructor.
void TfmLogicDevice::Initialize() { FillComNumbers(cbComNumber); }

// Writes the editable fields except the number and the index, which handlers set themselves. Texts
// go as UTF-8 from toStdString.
void TfmLogicDevice::SetLDParams() {
  TDriver& d = Driver();
  d.setLDName(edtLDName->text().toStdString());
  d.setLDBaudrate(cbBaudRate->currentIndex());
  // List rows start at 0 and driver COM numbers at 1, so row 0 sends 1; GetLDParams subtracts it
  // back.
  d.setLDComNumber(cbComNumber->currentIndex() + 1);
  d.setLDComputerName(edtComputerName->text().toStdString());
  d.setLDTimeout(seTimeout->value());
}

// Also reloads the count and the index, so after EnumLD the index spin box shows the index the
// driver holds.
void TfmLogicDevice::GetLDParams() {
  TDriver& d = Driver();
  edtLDName->setText(QString::fromStdString(d.LDName()));
  seLDNumber->setValue(d.LDNumber());
  SetItemIndex(cbComNumber, d.LDComNumber() - 1);
  SetItemIndex(cbBaudRate, d.LDBaudrate());
  edtLDCount->setText(QString::number(d.LDCount()));
  seLDIndex->setValue(d.LDIndex());
  edtComputerName->setText(QString::fromStdString(d.LDComputerName()));
  seTimeout->setValue(d.LDTimeout());
}

// The spin box's number is set before the member pointer call, which is the input that DeleteLD,
// GetParamLD and SetActiveLD take. The call's result is ignored, and the fields are reloaded
// either way.
void TfmLogicDevice::CallNumbered(int (zentor::TZentor::*Method)()) {
  TDriver& d = Driver();
  d.setLDNumber(seLDNumber->value());
  (d.*Method)();
  GetLDParams();
}

// AddLD takes the edited fields but not the number; the number shown afterwards is the driver's.
void TfmLogicDevice::btnAddLDClick() {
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

// EnumLD is driven by the index spin box, not the number; the fields are then reloaded.
void TfmLogicDevice::btnEnumLDClick() {
  Driver().setLDIndex(seLDIndex->value());
  Driver().EnumLD();
  GetLDParams();
}

// The number is set together with the fields. This is the only handler that does not reload, so
// the inputs keep what the user typed.
void TfmLogicDevice::btnSetParamLDClick() {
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

// GetActiveLD takes no input; the reloaded number shows the driver's answer.
void TfmLogicDevice::btnGetActiveLDClick() {
  Driver().GetActiveLD();
  GetLDParams();
}

void TfmLogicDevice::btnComputerNameClick() {
  QString name = edtComputerName->text();
  // The current text is the browse dialog's starting name. The edit changes only on confirmation,
  // since Cancel leaves name untouched.
  if (BrowseComputer(this, name, GetRes("Укажите имя компьютера"), kComputerNameHelpContext))
    edtComputerName->setText(name);
}
