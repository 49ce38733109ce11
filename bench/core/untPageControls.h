#pragma once
// Small builders of page controls: a control named as the page's fields are, with the
// driver property or method it stands for as its hint, and the port and baud-rate lists.

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QString>
#include <climits>

template <class T>
T* Named(T* Control, const char* Name, const QString& Hint = {}) {
  Control->setObjectName(Name);
  if (!Hint.isEmpty()) Control->setToolTip(Hint);
  return Control;
}

// A spin edit over the whole integer range unless given one, as the driver's values may be.
QSpinBox* SpinEdit(const char* Name, const char* Hint, int Value = 0, int Min = INT_MIN, int Max = INT_MAX);

// Items "COM1" .. "COM256", each carrying its number.
void FillComNumbers(QComboBox* Combo);
// The ten rates "2400" .. "921600"; the item index is the driver's baud-rate code.
void FillBaudRates(QComboBox* Combo);
// Selects Index, or no item when Index is not one of the combo's.
void SetItemIndex(QComboBox* Combo, int Index);

// The six statistics of a test loop ("Количество повторов:" .. "Время команды, мс.:"),
// as the connection test and the print test with port lock show them.
struct TLoopStatLabels {
  QLabel* lblRepCount = nullptr;
  QLabel* lblErrCount = nullptr;
  QLabel* lblSpeed = nullptr;
  QLabel* lblErrRate = nullptr;
  QLabel* lblTestTime = nullptr;
  QLabel* lblCommandTime = nullptr;

  // Adds a caption and a value label per statistic from Row on, in columns 0 and 1.
  void Build(QGridLayout* Grid, int& Row);
  // Speed is commands per second; the command time is 0 before the first command.
  void Show(int64_t RepCount, int64_t ErrCount, int64_t Speed, double ErrRate, int64_t TimeMs);
};
