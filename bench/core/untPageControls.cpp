#include "untPageControls.h"

#include "ComPort.h"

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
