/*
 * Sets and confirms the register's date and sets its time from two pickers, or sets both from the
 * computer's clock read through Now. A label shows that clock and is refreshed every second. The
 * two current-value buttons only fill the pickers and are wired with a plain connect, while the
 * buttons that send commands go through ActionButton with the driver method's name.
 */
#include "fmuDateTime.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

#include "LangUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmDateTime::TfmDateTime(QWidget* parent) : TPage(parent, "fmDateTime", "Дата и время") {
  dtpDate = DatePicker("dtpDate", "Date");
  // The picker starts at the time the page was built and shows it in the long time format.
  dtpTime = Named(new QTimeEdit(QTime::currentTime()), "dtpTime", "Time");
  dtpTime->setDisplayFormat(LongTimeFormat());
  lblDateTime = Named(new QLabel, "lblDateTime");
  lblDateTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // Filling a picker talks to no driver: no bracket.
  btnCurrentDate = PageButton("btnCurrentDate", "Текущая дата");
  connect(btnCurrentDate, &QPushButton::clicked, this, [this] { btnCurrentDateClick(); });
  btnConfirmDate =
      ActionButton("btnConfirmDate", "Подтвердить дату", "ConfirmDate", &TfmDateTime::btnConfirmDateClick);
  btnSetDate = ActionButton("btnSetDate", "Установить дату", "SetDate", &TfmDateTime::btnSetDateClick);
  btnCurrentTime = PageButton("btnCurrentTime", "Текущее время");
  connect(btnCurrentTime, &QPushButton::clicked, this, [this] { btnCurrentTimeClick(); });
  btnSetTime = ActionButton("btnSetTime", "Установить время", "SetTime", &TfmDateTime::btnSetTimeClick);
  btnSetCurrentDateTime = ActionButton("btnSetCurrentDateTime", "Установить текущие дату и время", "SetDate",
                                       &TfmDateTime::btnSetCurrentDateTimeClick);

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

  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  // TimerTimer runs once here so the label is filled before the first one-second tick.
  Timer->setInterval(1000);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  Timer->start();
  TimerTimer();
}

void TfmDateTime::btnCurrentDateClick() { dtpDate->setDate(Now().date()); }

void TfmDateTime::btnCurrentTimeClick() { dtpTime->setTime(Now().time()); }

// Writes the picker's date into Date before the command; ConfirmDate below does the same from its
// own button.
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
  d.setTime(TimeToDriver(dtpTime->time()));
  d.SetTime();
}

void TfmDateTime::btnSetCurrentDateTimeClick() {
  TDriver& d = Driver();
  // Date is written again before ConfirmDate, so both commands get the same date. Check is applied
  // to each command, unlike in the single-date buttons.
  auto setDate = [&d](const QDate& Date) {
    d.setDate(DateToDriver(Date));
    Check(d.SetDate());
    d.setDate(DateToDriver(Date));
    Check(d.ConfirmDate());
  };
  QDate date = Now().date();
  setDate(date);
  // The time is read after the date commands, so it is current; when midnight passed
  // meanwhile, the date goes again first, or the clock would be a day behind.
  const QDateTime now = Now();
  // For example, if the first date is day N and Now then reads 00:00:01 of day N+1, day N+1 is set
  // and confirmed, and then the time 00:00:01 is sent.
  if (now.date() != date) setDate(now.date());
  d.setTime(TimeToDriver(now.time()));
  Check(d.SetTime());
}

// The label uses Now, not the pickers, so it keeps showing the computer's clock while the pickers
// hold other values.
void TfmDateTime::TimerTimer() {
  const QDateTime now = Now();
  lblDateTime->setText(DateToStr(now.date()) + "  " + TimeToStr(now.time()));
}
