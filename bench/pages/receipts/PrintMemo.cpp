/*
 * Holds the memo helpers of the text printing pages. The typing handler trims user input back to
 * MaxTextLength, and SplitLines turns text into lines the same way for memos and files.
 * SetMemoLines raises the filling property around setPlainText so that the handler lets longer
 * loaded text through. Load and save go through the dialogs interface, and PrintLinesWithFont
 * sends the lines one at a time while checking the loop.
 */
#include "PrintMemo.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <stdexcept>

#include "FileUtils.h"
#include "LangUtils.h"
#include "TextFile.h"
#include "WholeFile.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untPages.h"

namespace {

// Set while the program fills a memo, which may hold more than a user may type.
constexpr const char* FillingProperty = "qx_filling";

QString TextFileFilter() { return GetRes("Текстовые файлы (*.txt);;Все файлы (*.*)"); }

QStringList SplitLines(const QString& Text) {
  if (Text.isEmpty()) return {};
  // CR LF is tried before a lone CR, so it counts as one break. For example, "a\r\nb\n" splits
  // into "a", "b" and "", and the empty last piece is dropped, which leaves two lines.
  QStringList lines = Text.split(QRegularExpression("\r\n|\r|\n"));
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

QPlainTextEdit* TextMemo(const char* Name) {
  auto* memo = Named(new QPlainTextEdit, Name);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Trimming calls setPlainText, which fires textChanged again; that second call sees text within
  // the limit and returns. The caret is clamped, so a paste that ends at 5000 leaves it at 4096.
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

void ShowLineCount(QLabel* Label, const QPlainTextEdit* Memo) {
  Label->setText(QString::number(MemoLines(Memo).size()));
}

void SetMemoLines(QPlainTextEdit* Memo, const QStringList& Lines) {
  // The property has to be set before setPlainText, because textChanged fires inside that call.
  Memo->setProperty(FillingProperty, true);
  Memo->setPlainText(Lines.join('\n'));
  Memo->setProperty(FillingProperty, false);
  Memo->moveCursor(QTextCursor::Start);
}

QStringList LoadTextLines(const QString& FileName) {
  return SplitLines(QString::fromStdString(DecodeTextFile(ReadFileData(QFile::encodeName(FileName).toStdString()))));
}

void SaveTextLines(const QString& FileName, const QStringList& Lines) {
  QByteArray data;
  for (const QString& line : Lines) data += line.toUtf8() + '\n';
  // Whole or not at all: a failed save leaves the old file as it was.
  WriteWholeFile(FileName, data);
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

void PrintLinesWithFont(TDriver& Driver, const QStringList& Lines, TPageLoop& Loop) {
  for (const QString& line : Lines) {
    // The stop is checked before each line, so a stop takes effect between lines and never cuts
    // one short.
    if (Loop.Stopped()) break;
    Driver.setStringForPrinting(line.toStdString());
    Check(Driver.PrintStringWithFont());
  }
}
