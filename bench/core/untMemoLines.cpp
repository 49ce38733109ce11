/*
 * Builds padded text lines for fixed-pitch result memos and writes them into a QPlainTextEdit
 * through TMemoLines. TMemoLines counts the lines it has shown and holds lines back while an
 * update is open. Add goes straight to Append unless BeginUpdate has been called, and the
 * outermost EndUpdate writes all held lines in one insert. Lines rebuilds the list from the
 * document plus the held lines, and AnsiTextFile and SaveTextAnsi turn lines into a file with CR
 * LF endings.
 */
#include "untMemoLines.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "AnsiText.h"
#include "LangUtils.h"
#include "SysUtils.h"
#include "WholeFile.h"
#include "untTypes.h"

// Passing false means a text longer than Width is kept whole, so a long name pushes its value
// right instead of being cut.
QString PadRight(const QString& Text, int Width) { return Text.leftJustified(Width, ' ', false); }

QString NameValueLine(const QString& Name, const QString& Value, int Width) {
  return ' ' + PadRight(Name, Width) + ": " + Value;
}

QString FlagLine(const QString& Name, bool Value, int Width) {
  return NameValueLine(Name, QString::fromStdString(BoolToYesNo(Value)), Width);
}

QString SeparatorLine(int Length) { return QString(Length, '-'); }

QString RegisterLine(int Number, const QString& Name, const QString& Value, int Width) {
  // With Number 7, Name "X" and Width 4 this gives " " + "  7" + "." + "X   " + " : " + Value.
  return ' ' + QString::number(Number).rightJustified(3) + '.' + PadRight(Name, Width) + " : " + Value;
}

QString AbortedByErrorText(int ResultCode, const std::string& Description) {
  return QString::fromStdString(
      Format(GetRes("<Прервано в результате ошибки: %d %s>").toStdString().c_str(), ResultCode, Description.c_str()));
}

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
  // An EndUpdate without a matching BeginUpdate is ignored, only the outermost EndUpdate flushes,
  // and an empty batch writes nothing.
  if (FUpdate == 0 || --FUpdate > 0 || FPending.isEmpty()) return;
  // Each '\n' becomes a block separator when inserted, so the memo gains one line per held line;
  // Append still sees the old FCount, so a first batch gets no leading empty block.
  Append(FPending.join('\n'));
  FCount += static_cast<int>(FPending.size());
  FPending.clear();
}

void TMemoLines::AddLineWidth(const QString& Name, const QString& Value, int Width) {
  Add(NameValueLine(Name, Value, Width));
}

void TMemoLines::AddLine(const char* Name, const QString& Value) {
  AddLineWidth(GetRes(Name), Value, FShape.LineWidth);
}
void TMemoLines::AddLine(const char* Name, const std::string& Value) { AddLine(Name, QString::fromStdString(Value)); }
void TMemoLines::AddLine(const char* Name, int Value) { AddLine(Name, QString::number(Value)); }

void TMemoLines::AddBool(const char* Name, bool Value) { Add(FlagLine(GetRes(Name), Value, FShape.BoolWidth)); }

void TMemoLines::AddSeparator() { AddMemoLine(SeparatorLine(FShape.SeparatorLength)); }

void TMemoLines::AddHeading(const char* Title) {
  Add(QString());
  AddSeparator();
  Add(GetRes(Title));
  AddSeparator();
}

QStringList TMemoLines::Lines() const {
  QStringList lines;
  // Nothing is read when no line is shown, because splitting an empty text would yield one empty
  // line.
  if (FCount > 0) lines = FMemo->toPlainText().split('\n');
  return lines + FPending;
}

void TMemoLines::Append(const QString& Text) {
  // The document itself cannot tell one empty line from none, so the count decides.
  QTextCursor cursor(FMemo->document());
  cursor.movePosition(QTextCursor::End);
  // If the first line added is "", the document holds one empty block and FCount is 1; adding "x"
  // then opens a new block, giving the lines "" and "x".
  if (FCount > 0) cursor.insertBlock();
  cursor.insertText(Text);
}

QByteArray AnsiTextFile(const QStringList& Lines) {
  QByteArray data;
  for (const QString& line : Lines) data += ToAnsi(line) + "\r\n";
  return data;
}

void SaveTextAnsi(const QString& FileName, const QString& Text) {
  // An empty text becomes no lines; otherwise every line, the last included, ends with CR LF.
  WriteWholeFile(FileName, AnsiTextFile(Text.isEmpty() ? QStringList() : Text.split('\n')));
}
