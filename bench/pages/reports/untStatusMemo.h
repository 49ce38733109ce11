#pragma once
// What the status pages share: a read-only memo filled line by line (every line kept
// exactly, empty ones included; BeginUpdate gathers lines and shows them at once), and
// the text forms of the driver's times, variant dates and fractional numbers in the
// system's format.

#include <QString>
#include <QStringList>

#include "ZentorTypes.h"

class QPlainTextEdit;
class QWidget;

class TMemoLines {
 public:
  explicit TMemoLines(QPlainTextEdit* Memo) : FMemo(Memo) {}

  void Clear();
  // Appends one line as it is.
  void Add(const QString& Line);
  // Lines added between the two are shown together at EndUpdate.
  void BeginUpdate();
  void EndUpdate();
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
  int FCount = 0;  // lines shown
  int FUpdate = 0;
  QStringList FPending;
};

// A read-only memo in a fixed-pitch font, both scroll bars, no wrapping, so padded
// columns line up.
QPlainTextEdit* CreateStatusMemo(QWidget* Parent, int PixelSize = 0);

// Name left-justified in Width characters (never cut), ": " and the value.
QString NameValue(const QString& Name, const QString& Value, int Width);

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
