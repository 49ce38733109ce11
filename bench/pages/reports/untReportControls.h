#pragma once
// Control builders the report and service pages share: a read-only result edit, a
// captioned grid row and a date picker, each named and hinted like the page's fields.

#include <QString>

#include "untPageControls.h"

class QDateEdit;
class QGridLayout;
class QLineEdit;
class QWidget;

// A read-only edit for a driver result: neither stored between runs nor typed into.
QLineEdit* ResultEdit(const char* Name, const char* Hint);
// A date picker with a calendar, today by default.
QDateEdit* DatePicker(const char* Name, const char* Hint);
