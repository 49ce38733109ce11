#pragma once
// What the report, register and status memos of this folder share: the monospaced
// read-only memo, name-value lines padded by characters, and driver dates as Qt ones.

#include <QDateTime>
#include <QString>

#include "ZentorTypes.h"

class QPlainTextEdit;
class QWidget;

// A read-only memo in "Courier New", 13 pixels, so that padded columns line up.
QPlainTextEdit* ReportMemo(const char* Name, QWidget* Parent);
// " " + Name left-justified in Width characters + ": " + Value.
QString NameValueLine(const QString& Name, const QString& Value, int Width = 24);
// Text padded with blanks to Width characters on the right (Delphi's "%-*s").
QString PadRight(const QString& Text, int Width);
// The driver's day count with the time as fraction.
QDateTime ToQDateTime(zentor::TDateTime Value);
