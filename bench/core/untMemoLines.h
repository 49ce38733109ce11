#pragma once
// The lines of the result memos. Every memo page lays its lines out with these builders,
// padded by characters, not bytes: a name and its value, a flag, a separator, a numbered
// register, and the texts that end a stopped walk. TMemoLines writes lines into a memo
// (ResultMemo of the page controls) exactly as they are, empty ones included.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

class QPlainTextEdit;

// Text padded with blanks to Width characters on the right, never cut (Delphi's "%-*s").
QString PadRight(const QString& Text, int Width);
// " " + Name padded to Width + ": " + Value (" %-*s: %s").
QString NameValueLine(const QString& Name, const QString& Value, int Width = 24);
// The name-value line of a flag: "[да]" or "[нет]".
QString FlagLine(const QString& Name, bool Value, int Width);
// Length dashes, the separator between a memo's blocks.
QString SeparatorLine(int Length);
// " %3d.%-*s : %s": a register's number, its name padded to Width and its value.
QString RegisterLine(int Number, const QString& Name, const QString& Value, int Width);
// The last line of a walk the operator stopped (a resource text).
inline constexpr const char* kAbortedByUser = "<Прервано пользователем>";
// The last line of a walk a failed read ended: "<Прервано в результате ошибки: %d %s>".
QString AbortedByErrorText(int ResultCode, const std::string& Description);

// Lines as a text file: each in the system's ANSI code page (Windows-1251), ended by CR LF.
QByteArray AnsiTextFile(const QStringList& Lines);
// Writes a memo's text as AnsiTextFile (an empty memo, an empty file); raises with the
// file's error when it cannot be written (nothing half written is left).
void SaveTextAnsi(const QString& FileName, const QString& Text);

// The name-value shape of a page's memo: the width of names, of flag names, and the
// separator's length.
struct TLineShape {
  int LineWidth;
  int BoolWidth;
  int SeparatorLength;
};

// A memo filled line by line. Lines added between BeginUpdate and EndUpdate are shown
// together at the end.
class TMemoLines {
 public:
  TMemoLines(QPlainTextEdit* Memo, TLineShape Shape) : FMemo(Memo), FShape(Shape) {}

  void Clear();
  // Appends one line as it is.
  void Add(const QString& Line);
  void BeginUpdate();
  void EndUpdate();
  // A blank and the text.
  void AddMemoLine(const QString& Text) { Add(' ' + Text); }
  // NameValueLine with its own width.
  void AddLineWidth(const QString& Name, const QString& Value, int Width);
  // The name is a resource text; the value as it is, or a number.
  void AddLine(const char* Name, const QString& Value);
  void AddLine(const char* Name, const std::string& Value);
  void AddLine(const char* Name, int Value);
  // FlagLine in the flag width.
  void AddBool(const char* Name, bool Value);
  void AddSeparator();
  // An empty line and the title (a resource text) between two separators.
  void AddHeading(const char* Title);

  int Count() const { return FCount + static_cast<int>(FPending.size()); }
  QStringList Lines() const;

  // Keeps the memo's update open for one scope, closed on every path.
  class TUpdate {
   public:
    explicit TUpdate(TMemoLines& Lines) : F(Lines) { F.BeginUpdate(); }
    ~TUpdate() { F.EndUpdate(); }
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;

   private:
    TMemoLines& F;
  };

 private:
  void Append(const QString& Text);

  QPlainTextEdit* FMemo;
  TLineShape FShape;
  int FCount = 0;  // lines shown
  int FUpdate = 0;
  QStringList FPending;
};
