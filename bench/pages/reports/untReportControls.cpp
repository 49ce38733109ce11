/*
 * Builds two named, hinted controls: a read-only result edit, and a date picker that opens on
 * today with a calendar popup.
 */
#include "untReportControls.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "LangUtils.h"
#include "untPageControls.h"

QLineEdit* ResultEdit(const char* Name, const char* Hint) {
  auto* e = Named(new QLineEdit, Name, Hint);
  e->setReadOnly(true);
  return e;
}

QDateEdit* DatePicker(const char* Name, const char* Hint) {
  auto* d = Named(new QDateEdit(QDate::currentDate()), Name, Hint);
  d->setCalendarPopup(true);
  return d;
}
