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

QLineEdit* PageEdit(const char* Name, const char* Hint, const QString& Text) {
  return Named(new QLineEdit(Text), Name, Hint ? QString(Hint) : QString());
}

QLineEdit* ReadOnlyEdit(const char* Name, const char* Hint) {
  auto* edit = PageEdit(Name, Hint);
  edit->setReadOnly(true);
  return edit;
}

QComboBox* PageCombo(const char* Name, const char* Hint, const QStringList& Items, int Index) {
  auto* combo = Named(new QComboBox, Name, Hint ? QString(Hint) : QString());
  for (const QString& item : Items) combo->addItem(GetRes(item.toUtf8().constData()));
  SetItemIndex(combo, Items.isEmpty() ? -1 : Index);
  return combo;
}

QPushButton* PageButton(const char* Name, const char* Caption, const char* Method) {
  return Named(new QPushButton(GetRes(Caption)), Name, Method ? QString(Method) : QString());
}

QCheckBox* PageCheckBox(const char* Name, const char* Caption, const char* Property, bool Checked) {
  auto* box = Named(new QCheckBox(GetRes(Caption)), Name, Property ? QString(Property) : QString());
  box->setChecked(Checked);
  return box;
}

QLabel* Caption(const char* Text, QWidget* Buddy) {
  auto* label = new QLabel(GetRes(Text));
  if (Buddy) label->setBuddy(Buddy);
  return label;
}

void AddRow(QGridLayout* Grid, int& Row, const char* CaptionText, QWidget* Input, QWidget* Extra) {
  Grid->addWidget(Caption(CaptionText, Input), Row, 0);
  Grid->addWidget(Input, Row, 1);
  if (Extra) Grid->addWidget(Extra, Row, 2);
  ++Row;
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
