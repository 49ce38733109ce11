#pragma once
// Control builders the report and service pages share: a read-only result edit, a
// captioned grid row and a date picker, each named and hinted like the page's fields.

#include <QString>

class QDateEdit;
class QGridLayout;
class QLineEdit;
class QWidget;

// A read-only edit for a driver result: neither stored between runs nor typed into.
QLineEdit* ResultEdit(const char* Name, const char* Hint);
// Caption in column 0 (its buddy the control), the control in column 1; Row moves on.
void AddRow(QGridLayout* Grid, int& Row, const char* Caption, QWidget* Control);
// A date picker with a calendar, today by default.
QDateEdit* DatePicker(const char* Name, const char* Hint);
