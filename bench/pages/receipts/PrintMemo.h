#pragma once
// What the text printing pages share about their memos: the lines as the pages count and
// print them, the 4096-character limit on typing, text file load and save through the
// dialogs interface, and the stoppable loop that prints the lines one by one.

#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QWidget;
class TDriver;
class TPageLoop;

inline constexpr int MaxTextLength = 4096;

// A memo that takes at most MaxTextLength characters from the user.
QPlainTextEdit* TextMemo(const char* Name);

// The memo's lines; a line break at the very end starts no new line, an empty memo has none.
QStringList MemoLines(const QPlainTextEdit* Memo);
// Fills the memo, past the typing limit, and puts the caret at the start.
void SetMemoLines(QPlainTextEdit* Memo, const QStringList& Lines);
// The memo's line count in the label beside "Количество строк:".
void ShowLineCount(QLabel* Label, const QPlainTextEdit* Memo);

// Lines of a text file (DecodeTextFile; CR, LF or CR LF end a line). Raises the file error.
QStringList LoadTextLines(const QString& FileName);
// Writes every line followed by a line break. Raises the file error.
void SaveTextLines(const QString& FileName, const QStringList& Lines);
// Asks for a text file and loads it into / saves the memo into it; a cancelled dialog does nothing.
void LoadMemo(QWidget* Parent, QPlainTextEdit* Memo);
void SaveMemo(QWidget* Parent, QPlainTextEdit* Memo);

// Prints each line with PrintStringWithFont (FontType already set), checked, until Loop is
// stopped; window messages are processed after every line, so a "Прервать" click gets through.
void PrintLinesWithFont(TDriver& Driver, const QStringList& Lines, TPageLoop& Loop);
