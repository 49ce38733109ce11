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
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <climits>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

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

// One block of a TColumnFlow as its choice of columns sees it.
struct TFlowBlock {
  int MinWidth = 0;
  std::function<int(int Width)> Height;  // the height the block takes in a column of Width
};

// How TColumnFlow's blocks stand: each column a run of blocks, from its first block's index.
struct TFlowColumns {
  std::vector<int> Starts;
  std::vector<int> Widths;
  int Height = 0;  // of the tallest column
};

// The search tries every way to cut the blocks into columns, 2^(n-1) of them; past this many
// blocks they stand in one column. A page has at most six.
inline constexpr int kFlowSearchBlocks = 10;

// The columns TColumnFlow gives Blocks in Width, Gap apart: the tallest column as short as
// the width lets it be, fewer columns on a tie; a column as wide as its widest block, and
// the width to spare shared out evenly (the remainder to the last). One column when no two
// fit (whatever its width). No columns for no blocks.
TFlowColumns ChooseFlowColumns(const std::vector<TFlowBlock>& Blocks, int Width, int Gap);

// A page's blocks (group boxes, grids, button columns) side by side where the width allows
// and one below the other where it does not. The blocks, in order, fill columns from the
// left, each column a run of blocks, chosen so that the tallest column is as short as the
// width lets it be (fewer columns on a tie); a column is as wide as its widest block needs,
// and width to spare is shared out evenly; a block that is a layout of buttons keeps its own
// width. Height to spare in a column goes to its blocks that grow vertically (a memo). The
// order of the blocks, and so the reading order, stays (but see SetStackedOrder).
class TColumnFlow : public QLayout {
 public:
  explicit TColumnFlow(QWidget* Parent = nullptr);
  ~TColumnFlow() override;

  // A block that is a layout of its own.
  void AddLayout(QLayout* Layout);
  // The order of the blocks when they all stand in one column, by their indexes: a page's
  // buttons beside its memo go above it when the page is narrow, where they show unscrolled.
  void SetStackedOrder(std::vector<int> Order) {
    FStackedOrder = std::move(Order);
    invalidate();
  }

  void addItem(QLayoutItem* Item) override;
  int count() const override { return static_cast<int>(FItems.size()); }
  QLayoutItem* itemAt(int Index) const override;
  QLayoutItem* takeAt(int Index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& Rect) override;
  void invalidate() override;

 private:
  struct TArrangement {
    std::vector<std::vector<QLayoutItem*>> Columns;
    std::vector<int> Widths;
    int Height = 0;
  };
  const TArrangement& Arrange(int Width) const;
  TArrangement Stacked(TArrangement A) const;
  int Spacing() const;

  std::vector<QLayoutItem*> FItems;
  std::vector<int> FStackedOrder;
  mutable std::map<int, TArrangement> FCache;  // by contents width, until invalidated
};

// Gives a page's controls sensible widths, whichever builder made them: memos keep room
// for about 40 characters (and one in "Courier New" asks for a fixed-pitch font, so its
// columns line up where that font is missing); a drop-down list with long items sizes to a
// minimum content length (its list still opens as wide as its items); number and date
// pickers, number edits and short edits stop growing with the window. Drop-down lists and
// pickers take the mouse wheel only while they have the focus, so that a wheel over them
// scrolls the page instead of changing a value. The tab sheets run it on every page.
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
