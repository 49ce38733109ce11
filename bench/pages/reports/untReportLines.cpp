/*
 * Builds the monospaced report memo, pads names into columns, and turns the driver's day counts
 * into Qt date-times.
 */
#include "untReportLines.h"

#include <QFont>
#include <QPlainTextEdit>
#include <cmath>

QPlainTextEdit* ReportMemo(const char* Name, QWidget* Parent) {
  auto* memo = new QPlainTextEdit(Parent);
  memo->setObjectName(Name);
  memo->setReadOnly(true);
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  memo->setFont(font);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  return memo;
}

// A false truncate argument keeps a longer text whole, so it pushes its value right instead of
// being cut.
QString PadRight(const QString& Text, int Width) { return Text.leftJustified(Width, ' ', false); }

QString NameValueLine(const QString& Name, const QString& Value, int Width) {
  return " " + PadRight(Name, Width) + ": " + Value;
}

QDateTime ToQDateTime(zentor::TDateTime Value) {
  const double days = std::floor(Value.value);
  // For example, 1.25 gives one day after 30.12.1899, plus 0.25 × 86400000 = 21600000 ms, which is
  // 31.12.1899 06:00.
  const auto msecs = static_cast<qint64>(std::llround((Value.value - days) * 86400000.0));
  return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(msecs);
}
