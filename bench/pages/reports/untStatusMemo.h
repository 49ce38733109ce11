#pragma once
// What the status pages share: a read-only memo filled line by line (every line kept
// exactly, empty ones included; BeginUpdate gathers lines and shows them at once), and
// the text forms of the driver's times, variant dates and fractional numbers in the
// system's format.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "ZentorTypes.h"

class QPlainTextEdit;
class QWidget;
class TDriver;

// The name-value line shape of a page: name widths and the separator's length.
struct TLineShape {
  int LineWidth;
  int BoolWidth;
  int SeparatorLength;
};

class TMemoLines {
 public:
  TMemoLines(QPlainTextEdit* Memo, TLineShape Shape) : FMemo(Memo), FShape(Shape) {}

  void Clear();
  // Appends one line as it is.
  void Add(const QString& Line);
  // Lines added between the two are shown together at EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  // A blank and the text.
  void AddMemoLine(const QString& Text) { Add(' ' + Text); }
  // A blank, the name left-justified in Width characters (never cut), ": " and the value.
  void AddLineWidth(const QString& Name, const QString& Value, int Width);
  // The name is a resource text; the value as it is, or a number.
  void AddLine(const char* Name, const QString& Value);
  void AddLine(const char* Name, const std::string& Value);
  void AddLine(const char* Name, int Value);
  // "[да]" or "[нет]".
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

// A read-only memo in a fixed-pitch font, both scroll bars, no wrapping, so padded
// columns line up.
QPlainTextEdit* CreateStatusMemo(QWidget* Parent, int PixelSize = 0);

// Name left-justified in Width characters (never cut), ": " and the value.
QString NameValue(const QString& Name, const QString& Value, int Width);

// The flag rows both status pages show, as labels (resource texts) and values read from
// the driver after a long or short status.
struct TFlagRow {
  const char* Name;
  bool Value;
};
// The sixteen device flags of ECRFlags; the electronic journal's two only without an FN.
std::vector<TFlagRow> DeviceFlagRows(TDriver& Driver, bool HasFN);
// The fiscal memory's flags of FMFlags.
std::vector<TFlagRow> FMFlagRows(TDriver& Driver);
// The seven lines of the device metrics; the code page's text only when asked.
QStringList DeviceMetricsLines(TDriver& Driver, bool WithCodePageText);

// Text forms of the status values beside untDateText's DateToStr; in a namespace of their
// own, apart from other pages' helpers of this library.
namespace StatusText {

// The time of day in the system's long time format.
QString TimeToStr(zentor::TDateTime Value);
// A date-time as a variant shows it: the date, then the time unless it is midnight; a
// value without a date part shows the time alone.
QString VarDateTimeToStr(zentor::TDateTime Value);
// A fractional number with the system's decimal separator and no fixed decimals.
QString FloatToStr(double Value);
// A number with the given decimals and the system's decimal separator.
QString FloatToStrF(double Value, int Decimals);

}  // namespace StatusText
