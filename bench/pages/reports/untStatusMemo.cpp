#include "untStatusMemo.h"

#include <QFont>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <cmath>

#include "untDateText.h"

void TMemoLines::Clear() {
  FMemo->clear();
  FCount = 0;
  FPending.clear();
}

void TMemoLines::Add(const QString& Line) {
  if (FUpdate > 0) {
    FPending << Line;
    return;
  }
  Append(Line);
  ++FCount;
}

void TMemoLines::BeginUpdate() { ++FUpdate; }

void TMemoLines::EndUpdate() {
  if (FUpdate == 0 || --FUpdate > 0 || FPending.isEmpty()) return;
  Append(FPending.join('\n'));
  FCount += static_cast<int>(FPending.size());
  FPending.clear();
}

QStringList TMemoLines::Lines() const {
  QStringList lines;
  if (FCount > 0) lines = FMemo->toPlainText().split('\n');
  return lines + FPending;
}

void TMemoLines::Append(const QString& Text) {
  // The document itself cannot tell one empty line from none, so the count decides.
  QTextCursor cursor(FMemo->document());
  cursor.movePosition(QTextCursor::End);
  if (FCount > 0) cursor.insertBlock();
  cursor.insertText(Text);
}

QPlainTextEdit* CreateStatusMemo(QWidget* Parent, int PixelSize) {
  auto* memo = new QPlainTextEdit(Parent);
  memo->setObjectName("Memo");
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  if (PixelSize > 0) font.setPixelSize(PixelSize);
  memo->setFont(font);
  return memo;
}

QString NameValue(const QString& Name, const QString& Value, int Width) {
  return Name.leftJustified(Width) + ": " + Value;
}

namespace {

// The long time format without a time zone, which a register's clock does not have.
QString LongTimeFormat() {
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format.remove('t');
  return format.trimmed();
}

}  // namespace

namespace StatusText {

QString TimeToStr(zentor::TDateTime Value) {
  return QLocale().toString(DriverToDateTime(Value).time(), LongTimeFormat());
}

QString VarDateTimeToStr(zentor::TDateTime Value) {
  const bool hasDate = std::trunc(Value.value) != 0;
  const bool hasTime = Value.value != std::trunc(Value.value);
  if (!hasDate && hasTime) return TimeToStr(Value);
  if (!hasTime) return DateToStr(Value);
  return DateToStr(Value) + ' ' + TimeToStr(Value);
}

QString FloatToStr(double Value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(Value, 'g', 15);
}

QString FloatToStrF(double Value, int Decimals) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(Value, 'f', Decimals);
}

}  // namespace StatusText
