#pragma once
// TfmDateTime ("Дата и время"): sets and confirms the register's date, sets its time, or
// sets both from the computer's clock; a label shows the computer's date and time.

#include <QDateTime>
#include <functional>

#include "untPages.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class QTimer;

class TfmDateTime : public TPage {
  Q_OBJECT
 public:
  explicit TfmDateTime(QWidget* parent = nullptr);

  void btnCurrentDateClick();
  void btnCurrentTimeClick();
  void btnSetDateClick();
  void btnConfirmDateClick();
  void btnSetTimeClick();
  void btnSetCurrentDateTimeClick();
  void TimerTimer();

  // The computer's clock; tests replace it.
  std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

 private:
  QDateEdit* dtpDate;
  QTimeEdit* dtpTime;
  QLabel* lblDateTime;
  QPushButton* btnCurrentDate;
  QPushButton* btnConfirmDate;
  QPushButton* btnSetDate;
  QPushButton* btnCurrentTime;
  QPushButton* btnSetTime;
  QPushButton* btnSetCurrentDateTime;
  QTimer* Timer;
};
