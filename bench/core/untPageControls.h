#pragma once
// The one set of builders every page uses: a control named as the page's field is, with
// the driver property or method it stands for as its hint (spin and line edits, password,
// number and read-only edits, lists, check boxes, date pickers, the result memo, buttons);
// captions through the translation layer; a captioned row of a grid and a column of
// buttons; the port and baud-rate lists. A button wired to an action, and the page's
// "Прервать", come from TPage (ActionButton, StopButton, ConnectGuarded).
// A page's constructor reads like its table of controls: build the inputs, the buttons,
// then lay them out with AddRow.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <climits>
#include <initializer_list>

// The tag (dynamic property "tag") of an input that is never stored between runs.
inline constexpr int kNotStoredTag = 1000;

template <class T>
T* Named(T* Control, const char* Name, const QString& Hint = {}) {
  Control->setObjectName(Name);
  if (!Hint.isEmpty()) Control->setToolTip(Hint);
  return Control;
}

// A spin edit over the whole integer range unless given one, as the driver's values may be.
QSpinBox* SpinEdit(const char* Name, const char* Hint, int Value = 0, int Min = INT_MIN, int Max = INT_MAX);
// A line edit holding Text; Hint is the driver property it feeds (none when null).
QLineEdit* PageEdit(const char* Name, const char* Hint, const QString& Text = {});
// A read-only edit that shows a result.
QLineEdit* ReadOnlyEdit(const char* Name, const char* Hint = nullptr);
// A drop-down list of Items (each through the translation layer), Index selected.
QComboBox* PageCombo(const char* Name, const char* Hint, const QStringList& Items = {}, int Index = 0);
// Caption through the translation layer; no Method, no hint.
QPushButton* PageButton(const char* Name, const char* Caption, const char* Method = nullptr);
QCheckBox* PageCheckBox(const char* Name, const char* Caption, const char* Property, bool Checked);
// A masked edit that is never stored with the other inputs: a password, a key.
QLineEdit* PasswordEdit(const char* Name, const char* Hint, const QString& Text = {}, int MaxLength = 0);
// An edit that takes digits and the point only; MaxLength 0 leaves the length free.
QLineEdit* NumberEdit(const char* Name, const char* Hint, const QString& Text, int MaxLength = 0);
// A date picker with a calendar, today by default.
QDateEdit* DatePicker(const char* Name, const char* Hint);
// The read-only memo a page shows its results in: a fixed-pitch font (PixelSize 0: its
// default size), no wrapping and both scroll bars, so that padded columns line up.
QPlainTextEdit* ResultMemo(const char* Name, int PixelSize = 13);
// A caption through the translation layer, the label's buddy set when given.
QLabel* Caption(const char* Text, QWidget* Buddy = nullptr);
// Adds the caption in column 0 (none when CaptionText is null), Input in column 1 and
// Extra (a button, a unit) in column 2 as row Row of Grid, then moves Row on.
void AddRow(QGridLayout* Grid, int& Row, const char* CaptionText, QWidget* Input, QWidget* Extra = nullptr);
// The page's buttons one below the other, the free space under them.
QVBoxLayout* ButtonColumn(std::initializer_list<QWidget*> Buttons);

// Gives a page's controls sensible widths, whichever builder made them: memos keep room
// for about 40 characters (and one in "Courier New" asks for a fixed-pitch font, so its
// columns line up where that font is missing); a drop-down list with long items sizes to a
// minimum content length (its list still opens as wide as its items); number and date
// pickers, number edits and short edits stop growing with the window. The tab sheets run
// it on every page.
void FitPageControls(QWidget* Page);

// Items "COM1" .. "COM256", each carrying its number.
void FillComNumbers(QComboBox* Combo);
// The ten rates "2400" .. "921600"; the item index is the driver's baud-rate code.
void FillBaudRates(QComboBox* Combo);
// Items written "N. text" (through the translation layer), each carrying N; the first selected.
void FillNumbered(QComboBox* Combo, const QStringList& Items);
// Selects Index, or no item when Index is not one of the combo's.
void SetItemIndex(QComboBox* Combo, int Index);

// The six statistics of a test loop ("Количество повторов:" .. "Время команды, мс.:"),
// as the connection test and the print test with port lock show them.
struct TLoopStatLabels {
  QLabel* lblRepCount = nullptr;
  QLabel* lblErrCount = nullptr;
  QLabel* lblSpeed = nullptr;
  QLabel* lblErrRate = nullptr;
  QLabel* lblTestTime = nullptr;
  QLabel* lblCommandTime = nullptr;

  // Adds a caption and a value label per statistic from Row on, in columns 0 and 1.
  void Build(QGridLayout* Grid, int& Row);
  // Speed is commands per second; the command time is 0 before the first command.
  void Show(int64_t RepCount, int64_t ErrCount, int64_t Speed, double ErrRate, int64_t TimeMs);
};
