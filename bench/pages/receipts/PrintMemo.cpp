#include "PrintMemo.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <stdexcept>

#include "LangUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// Set while the program fills a memo, which may hold more than a user may type.
constexpr const char* FillingProperty = "qx_filling";

QString TextFileFilter() { return GetRes("Текстовые файлы (*.txt);;Все файлы (*.*)"); }

QStringList SplitLines(const QString& Text) {
  if (Text.isEmpty()) return {};
  QStringList lines = Text.split(QRegularExpression("\r\n|\r|\n"));
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

std::runtime_error FileError(const char* Kind, const QString& FileName, const QFile& File) {
  return std::runtime_error(QString("%1 \"%2\". %3").arg(Kind, FileName, File.errorString()).toStdString());
}

}  // namespace

QPlainTextEdit* TextMemo(const char* Name) {
  auto* memo = Named(new QPlainTextEdit, Name);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
    if (memo->property(FillingProperty).toBool()) return;
    const QString text = memo->toPlainText();
    if (text.size() <= MaxTextLength) return;
    const int caret = std::min<int>(memo->textCursor().position(), MaxTextLength);
    memo->setPlainText(text.left(MaxTextLength));
    QTextCursor c = memo->textCursor();
    c.setPosition(caret);
    memo->setTextCursor(c);
  });
  return memo;
}

QStringList MemoLines(const QPlainTextEdit* Memo) { return SplitLines(Memo->toPlainText()); }

void SetMemoLines(QPlainTextEdit* Memo, const QStringList& Lines) {
  Memo->setProperty(FillingProperty, true);
  Memo->setPlainText(Lines.join('\n'));
  Memo->setProperty(FillingProperty, false);
  Memo->moveCursor(QTextCursor::Start);
}

QStringList LoadTextLines(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) throw FileError("Cannot open file", FileName, f);
  const QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError) throw FileError("Cannot read file", FileName, f);
  return SplitLines(QString::fromUtf8(data));
}

void SaveTextLines(const QString& FileName, const QStringList& Lines) {
  QFile f(FileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw FileError("Cannot create file", FileName, f);
  QByteArray data;
  for (const QString& line : Lines) data += line.toUtf8() + '\n';
  if (f.write(data) != data.size() || !f.flush()) throw FileError("Cannot write file", FileName, f);
}

void LoadMemo(QWidget* Parent, QPlainTextEdit* Memo) {
  const QString name = Dialogs().openFileName(Parent, QString(), QString(), TextFileFilter());
  if (!name.isEmpty()) SetMemoLines(Memo, LoadTextLines(name));
}

void SaveMemo(QWidget* Parent, QPlainTextEdit* Memo) {
  // The save dialog asks before it overwrites a file.
  const QString name = Dialogs().saveFileName(Parent, QString(), QString(), TextFileFilter());
  if (!name.isEmpty()) SaveTextLines(name, MemoLines(Memo));
}

void PrintLinesWithFont(TDriver& Driver, const QStringList& Lines, const std::atomic<bool>& Stop) {
  for (const QString& line : Lines) {
    if (Stop) break;
    Driver.setStringForPrinting(line.toStdString());
    Check(Driver.PrintStringWithFont());
    QCoreApplication::processEvents();
  }
}
