#include "untPageControls.h"

#include <QLocale>

#include "ComPort.h"
#include "LangUtils.h"

QSpinBox* SpinEdit(const char* Name, const char* Hint, int Value, int Min, int Max) {
  auto* se = Named(new QSpinBox, Name, Hint);
  se->setRange(Min, Max);
  se->setValue(Value);
  return se;
}

void FillComNumbers(QComboBox* Combo) {
  Combo->clear();
  for (int i = 1; i <= 256; ++i) Combo->addItem(QString("COM%1").arg(i), i);
}

void FillBaudRates(QComboBox* Combo) {
  Combo->clear();
  for (int code = 0; code <= 9; ++code) Combo->addItem(QString::number(IntToBaudRate(code)));
}

void SetItemIndex(QComboBox* Combo, int Index) {
  Combo->setCurrentIndex(Index >= 0 && Index < Combo->count() ? Index : -1);
}

void TLoopStatLabels::Build(QGridLayout* Grid, int& Row) {
  auto add = [&](const char* Caption, const char* Name) {
    auto* value = Named(new QLabel("0"), Name);
    Grid->addWidget(new QLabel(GetRes(Caption)), Row, 0);
    Grid->addWidget(value, Row, 1);
    ++Row;
    return value;
  };
  lblRepCount = add("Количество повторов:", "lblRepCount");
  lblErrCount = add("Количество ошибок:", "lblErrCount");
  lblSpeed = add("Скорость, команд/c:", "lblSpeed");
  lblErrRate = add("Процент ошибок:", "lblErrRate");
  lblTestTime = add("Время теста, секунд:", "lblTestTime");
  lblCommandTime = add("Время команды, мс.:", "lblCommandTime");
}

void TLoopStatLabels::Show(int64_t RepCount, int64_t ErrCount, int64_t Speed, double ErrRate, int64_t TimeMs) {
  lblRepCount->setText(QString::number(RepCount));
  lblErrCount->setText(QString::number(ErrCount));
  lblSpeed->setText(QString::number(Speed));
  lblErrRate->setText(QLocale().toString(ErrRate, 'f', 2));
  lblTestTime->setText(QString::number(TimeMs / 1000));
  lblCommandTime->setText(QString::number(RepCount != 0 ? TimeMs / RepCount : 0));
}
