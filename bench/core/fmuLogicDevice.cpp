#include "fmuLogicDevice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

#include "CompName.h"
#include "LangUtils.h"
#include "fmuConnection.h"
#include "untDialogs.h"
#include "untDriver.h"

namespace {

constexpr int kMaxTextLength = 4096;
// Nonzero: the browse dialog gets its help button.
constexpr int kComputerNameHelpContext = 1;

template <class T>
T* named(T* w, const char* name, const QString& hint = {}) {
  w->setObjectName(name);
  if (!hint.isEmpty()) w->setToolTip(hint);
  return w;
}

QSpinBox* spinEdit(const char* name, const char* hint, int value) {
  auto* se = named(new QSpinBox, name, hint);
  se->setRange(INT_MIN, INT_MAX);
  se->setValue(value);
  return se;
}

}  // namespace

TfmLogicDevice::TfmLogicDevice(QWidget* parent) : TPage(parent) {
  setObjectName("fmLogicDevice");
  setWindowTitle(GetRes("ЛУ"));

  seLDIndex = spinEdit("seLDIndex", "LDIndex", 0);
  edtLDCount = named(new QLineEdit, "edtLDCount", "LDCount");
  edtLDCount->setReadOnly(true);
  seLDNumber = spinEdit("seLDNumber", "LDNumber", 1);
  edtLDName = named(new QLineEdit, "edtLDName", "LDName");
  edtLDName->setMaxLength(kMaxTextLength);
  cbComNumber = named(new QComboBox, "cbComNumber", "LDComNumber");
  cbBaudRate = named(new QComboBox, "cbBaudRate", "LDBaudrate");
  FillBaudRates(cbBaudRate);
  seTimeout = spinEdit("seTimeout", "LDTimeout", 1);
  edtComputerName = named(new QLineEdit, "edtComputerName", "LDComputerName");
  edtComputerName->setMaxLength(kMaxTextLength);
  btnComputerName = named(new QPushButton("..."), "btnComputerName");

  btnAddLD = named(new QPushButton(GetRes("Добавить ЛУ")), "btnAddLD", "AddLD");
  btnDeleteLD = named(new QPushButton(GetRes("Удалить ЛУ")), "btnDeleteLD", "DeleteLD");
  btnGetCountLD = named(new QPushButton(GetRes("Количество ЛУ")), "btnGetCountLD", "GetCountLD");
  btnEnumLD = named(new QPushButton(GetRes("Перечислить ЛУ")), "btnEnumLD", "EnumLD");
  btnSetParamLD = named(new QPushButton(GetRes("Установить параметры ЛУ")), "btnSetParamLD", "SetParamLD");
  btnGetParamLD = named(new QPushButton(GetRes("Получить параметры ЛУ")), "btnGetParamLD", "GetParamLD");
  btnSetActiveLD = named(new QPushButton(GetRes("Установить активное ЛУ")), "btnSetActiveLD", "SetActiveLD");
  btnGetActiveLD = named(new QPushButton(GetRes("Получить активное ЛУ")), "btnGetActiveLD", "GetActiveLD");

  auto* grid = new QGridLayout;
  int row = 0;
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

void TfmLogicDevice::Initialize() { FillComNumbers(cbComNumber); }

void TfmLogicDevice::SetLDParams() {
  TDriver& d = Driver();
  d.setLDName(edtLDName->text().toStdString());
  d.setLDBaudrate(cbBaudRate->currentIndex());
  d.setLDComNumber(cbComNumber->currentIndex() + 1);
  d.setLDComputerName(edtComputerName->text().toStdString());
  d.setLDTimeout(seTimeout->value());
}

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

void TfmLogicDevice::btnAddLDClick() {
  SetLDParams();
  Driver().AddLD();
  GetLDParams();
}

void TfmLogicDevice::btnDeleteLDClick() {
  Driver().setLDNumber(seLDNumber->value());
  Driver().DeleteLD();
  GetLDParams();
}

void TfmLogicDevice::btnGetCountLDClick() {
  Driver().GetCountLD();
  GetLDParams();
}

void TfmLogicDevice::btnEnumLDClick() {
  Driver().setLDIndex(seLDIndex->value());
  Driver().EnumLD();
  GetLDParams();
}

void TfmLogicDevice::btnSetParamLDClick() {
  Driver().setLDNumber(seLDNumber->value());
  SetLDParams();
  Driver().SetParamLD();
}

void TfmLogicDevice::btnGetParamLDClick() {
  Driver().setLDNumber(seLDNumber->value());
  Driver().GetParamLD();
  GetLDParams();
}

void TfmLogicDevice::btnSetActiveLDClick() {
  Driver().setLDNumber(seLDNumber->value());
  Driver().SetActiveLD();
  GetLDParams();
}

void TfmLogicDevice::btnGetActiveLDClick() {
  Driver().GetActiveLD();
  GetLDParams();
}

void TfmLogicDevice::btnComputerNameClick() {
  QString name = edtComputerName->text();
  if (BrowseComputer(this, name, GetRes("Укажите имя компьютера"), kComputerNameHelpContext))
    edtComputerName->setText(name);
}
