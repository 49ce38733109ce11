#include "fmuDateTime.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

#include "LangUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// The time of day alone, as the driver's Time takes it.
zentor::TDateTime DriverTime(const QTime& Value) {
  return zentor::encodeDateTime(1899, 12, 30, Value.hour(), Value.minute(), Value.second(), Value.msec());
}

// The system's time format without the time zone that Qt's long format adds.
QString SystemTimeFormat() {
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  format.remove('t');
  return format.trimmed();
}

}  // namespace

TfmDateTime::TfmDateTime(QWidget* parent) : TPage(parent) {
  setObjectName("fmDateTime");
  setWindowTitle(GetRes("Дата и время"));

  dtpDate = Named(new QDateEdit(QDate::currentDate()), "dtpDate", "Date");
  dtpDate->setCalendarPopup(true);
  dtpTime = Named(new QTimeEdit(QTime::currentTime()), "dtpTime", "Time");
  dtpTime->setDisplayFormat(SystemTimeFormat());
  lblDateTime = Named(new QLabel, "lblDateTime");
  lblDateTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto button = [](const char* Name, const char* Caption, const char* Method = nullptr) {
    return Named(new QPushButton(GetRes(Caption)), Name, Method ? QString(Method) : QString());
  };
  btnCurrentDate = button("btnCurrentDate", "Текущая дата");
  btnConfirmDate = button("btnConfirmDate", "Подтвердить дату", "ConfirmDate");
  btnSetDate = button("btnSetDate", "Установить дату", "SetDate");
  btnCurrentTime = button("btnCurrentTime", "Текущее время");
  btnSetTime = button("btnSetTime", "Установить время", "SetTime");
  btnSetCurrentDateTime = button("btnSetCurrentDateTime", "Установить текущие дату и время", "SetDate");

  auto* gbDate = Named(new QGroupBox(GetRes("Дата")), "gbDate");
  auto* dateGrid = new QGridLayout(gbDate);
  dateGrid->addWidget(dtpDate, 0, 0);
  dateGrid->addWidget(btnCurrentDate, 0, 1);
  dateGrid->addWidget(btnConfirmDate, 1, 1);
  dateGrid->addWidget(btnSetDate, 2, 1);
  dateGrid->setColumnStretch(0, 1);

  auto* gbTime = Named(new QGroupBox(GetRes("Время")), "gbTime");
  auto* timeGrid = new QGridLayout(gbTime);
  timeGrid->addWidget(dtpTime, 0, 0);
  timeGrid->addWidget(btnCurrentTime, 0, 1);
  timeGrid->addWidget(btnSetTime, 1, 1);
  timeGrid->setColumnStretch(0, 1);

  auto* gbCurrent = Named(new QGroupBox(GetRes("Текущие дата и время")), "gbCurrent");
  auto* currentGrid = new QGridLayout(gbCurrent);
  currentGrid->addWidget(lblDateTime, 0, 0);
  currentGrid->addWidget(btnSetCurrentDateTime, 0, 1);
  currentGrid->setColumnStretch(0, 1);

  auto* grid = new QGridLayout(this);
  grid->addWidget(gbDate, 0, 0);
  grid->addWidget(gbTime, 1, 0);
  grid->addWidget(gbCurrent, 2, 0);
  grid->setRowStretch(3, 1);

  // Filling a picker talks to no driver: no bracket.
  connect(btnCurrentDate, &QPushButton::clicked, this, [this] { btnCurrentDateClick(); });
  connect(btnCurrentTime, &QPushButton::clicked, this, [this] { btnCurrentTimeClick(); });
  ConnectAction(btnSetDate, &TfmDateTime::btnSetDateClick);
  ConnectAction(btnConfirmDate, &TfmDateTime::btnConfirmDateClick);
  ConnectAction(btnSetTime, &TfmDateTime::btnSetTimeClick);
  ConnectAction(btnSetCurrentDateTime, &TfmDateTime::btnSetCurrentDateTimeClick);

  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(1000);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  Timer->start();
  TimerTimer();
}

void TfmDateTime::btnCurrentDateClick() { dtpDate->setDate(Now().date()); }

void TfmDateTime::btnCurrentTimeClick() { dtpTime->setTime(Now().time()); }

void TfmDateTime::btnSetDateClick() {
  TDriver& d = Driver();
  d.setDate(DateToDriver(dtpDate->date()));
  d.SetDate();
}

void TfmDateTime::btnConfirmDateClick() {
  TDriver& d = Driver();
  d.setDate(DateToDriver(dtpDate->date()));
  d.ConfirmDate();
}

void TfmDateTime::btnSetTimeClick() {
  TDriver& d = Driver();
  d.setTime(DriverTime(dtpTime->time()));
  d.SetTime();
}

void TfmDateTime::btnSetCurrentDateTimeClick() {
  TDriver& d = Driver();
  // The date is read once; the time only after both date commands, so it is current.
  const zentor::TDateTime date = DateToDriver(Now().date());
  d.setDate(date);
  Check(d.SetDate());
  d.setDate(date);
  Check(d.ConfirmDate());
  d.setTime(DriverTime(Now().time()));
  Check(d.SetTime());
}

void TfmDateTime::TimerTimer() {
  const QDateTime now = Now();
  lblDateTime->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat) + "  " +
                       QLocale::system().toString(now.time(), SystemTimeFormat()));
}
