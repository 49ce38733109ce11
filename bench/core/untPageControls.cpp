/*
 * Builds the named, hinted controls that pages are assembled from, and FitPageControls afterwards
 * sizes them and routes wheel events. TColumnFlow is a QLayout that places a page's blocks in
 * columns. It asks ChooseFlowColumns to search every way of cutting the visible blocks into runs,
 * caches the result per contents width until invalidate, and in setGeometry hands spare height to
 * vertically growing blocks. Further helpers fill the port, baud-rate and numbered lists, and
 * TLoopStatLabels builds and updates the statistics grid of a test loop.
 */
#include "untPageControls.h"

#include <QAbstractSpinBox>
#include <algorithm>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QLocale>
#include <QRegularExpressionValidator>

#include "ComPort.h"
#include "DateNames.h"
#include "LangUtils.h"

// The range is set before the value because setValue clamps to the current range; in the other
// order a value would be clamped against the spin box's default range.
QSpinBox* SpinEdit(const char* Name, const char* Hint, int Value, int Min, int Max) {
  auto* se = Named(new QSpinBox, Name, Hint);
  se->setRange(Min, Max);
  se->setValue(Value);
  return se;
}

QLineEdit* PageEdit(const char* Name, const char* Hint, const QString& Text) {
  // A null Hint becomes an empty QString, and Named then leaves the tooltip unset.
  return Named(new QLineEdit(Text), Name, Hint ? QString(Hint) : QString());
}

QLineEdit* ReadOnlyEdit(const char* Name, const char* Hint) {
  auto* edit = PageEdit(Name, Hint);
  edit->setReadOnly(true);
  return edit;
}

QComboBox* PageCombo(const char* Name, const char* Hint, const QStringList& Items, int Index) {
  auto* combo = Named(new QComboBox, Name, Hint ? QString(Hint) : QString());
  // The translation lookup is keyed by the item's UTF-8 text.
  for (const QString& item : Items) combo->addItem(GetRes(item.toUtf8().constData()));
  // An empty list selects nothing; otherwise SetItemIndex turns an out-of-range Index into no
  // selection.
  SetItemIndex(combo, Items.isEmpty() ? -1 : Index);
  return combo;
}

QPushButton* PageButton(const char* Name, const char* Caption, const char* Method) {
  // The Method name becomes the button's tooltip, in the same way a Hint does for the other
  // builders.
  return Named(new QPushButton(GetRes(Caption)), Name, Method ? QString(Method) : QString());
}

QCheckBox* PageCheckBox(const char* Name, const char* Caption, const char* Property, bool Checked) {
  auto* box = Named(new QCheckBox(GetRes(Caption)), Name, Property ? QString(Property) : QString());
  box->setChecked(Checked);
  return box;
}

QLineEdit* PasswordEdit(const char* Name, const char* Hint, const QString& Text, int MaxLength) {
  auto* edit = PageEdit(Name, Hint, Text);
  if (MaxLength > 0) edit->setMaxLength(MaxLength);
  edit->setEchoMode(QLineEdit::Password);
  // This dynamic property is what marks the edit as one never stored between runs.
  edit->setProperty("tag", kNotStoredTag);
  return edit;
}

QLineEdit* NumberEdit(const char* Name, const char* Hint, const QString& Text, int MaxLength) {
  auto* edit = PageEdit(Name, Hint, Text);
  if (MaxLength > 0) edit->setMaxLength(MaxLength);
  // The validator is parented to the edit, so it is deleted with it. The pattern accepts any
  // number of digits and points, the empty text included, and IsNumberEdit recognises it as a
  // number edit.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), edit));
  return edit;
}

QDateEdit* DatePicker(const char* Name, const char* Hint) {
  auto* picker = Named(new QDateEdit(QDate::currentDate()), Name, Hint ? QString(Hint) : QString());
  picker->setCalendarPopup(true);
  UseRussianDateInput(picker);
  return picker;
}

QPlainTextEdit* ResultMemo(const char* Name, int PixelSize) {
  auto* memo = Named(new QPlainTextEdit, Name);
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // If Courier New is missing, the monospace style hint and fixed pitch let font matching fall
  // back to another fixed-pitch family, so padded columns still line up.
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  if (PixelSize > 0) font.setPixelSize(PixelSize);
  memo->setFont(font);
  return memo;
}

QLabel* Caption(const char* Text, QWidget* Buddy) {
  auto* label = new QLabel(GetRes(Text));
  if (Buddy) label->setBuddy(Buddy);
  return label;
}

// Row advances even when all three widgets are null, which leaves an empty row.
void AddRow(QGridLayout* Grid, int& Row, const char* CaptionText, QWidget* Input, QWidget* Extra) {
  if (CaptionText) Grid->addWidget(Caption(CaptionText, Input), Row, 0);
  if (Input) Grid->addWidget(Input, Row, 1);
  if (Extra) Grid->addWidget(Extra, Row, 2);
  ++Row;
}

QVBoxLayout* ButtonColumn(std::initializer_list<QWidget*> Buttons) {
  auto* column = new QVBoxLayout;
  for (QWidget* b : Buttons) column->addWidget(b);
  // The stretch takes the free height, so the buttons stay packed at the top.
  column->addStretch(1);
  return column;
}

namespace {

// These widths are counted in characters and turned into pixels through CharWidth.
constexpr int kMemoChars = 40;
constexpr int kComboChars = 24;
constexpr int kPickerChars = 16;
constexpr int kNumberChars = 20;
constexpr int kShortEditChars = 24;

// The advance of the digit '0' stands in for one character of the font.
int CharWidth(const QFontMetrics& Metrics) { return Metrics.horizontalAdvance(QLatin1Char('0')); }

void FitMemo(QAbstractScrollArea* Memo, int DocumentMargin) {
  QFont font = Memo->font();
  // A Courier New font that is not marked fixed-pitch gets the monospace hint, in the same way
  // ResultMemo's font does.
  if (font.family() == QLatin1String("Courier New") && !font.fixedPitch()) {
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    Memo->setFont(font);
  }
  // For example, with '0' 8 px wide the text needs 40 × 8 = 320 px, and chrome adds two frames,
  // two document margins and the vertical scroll bar.
  const int text = kMemoChars * CharWidth(QFontMetrics(font));
  const int chrome = 2 * Memo->frameWidth() + 2 * DocumentMargin + Memo->verticalScrollBar()->sizeHint().width();
  // A minimum that is already larger is kept.
  Memo->setMinimumWidth(qMax(Memo->minimumWidth(), text + chrome));
}

// An edit that holds a number: a validator of numbers, or of digits and points only.
bool IsNumberEdit(const QLineEdit* Edit) {
  const QValidator* v = Edit->validator();
  if (qobject_cast<const QIntValidator*>(v) || qobject_cast<const QDoubleValidator*>(v)) return true;
  if (auto* re = qobject_cast<const QRegularExpressionValidator*>(v)) {
    // The check reads the validator's pattern, not the text, and accepts only patterns made of
    // brackets, digits, point, comma, plus, minus and star; NumberEdit's "[0-9.]*" passes.
    static const QRegularExpression digitsOnly(R"(^[\[\]0-9.,+\-*]*$)");
    return digitsOnly.match(re->regularExpression().pattern()).hasMatch();
  }
  return false;
}

// The wheel turns a drop-down list or a number picker only once the user has put the focus
// in it; over one without the focus it goes on to the page, which scrolls. One per page.
class TWheelNeedsFocus : public QObject {
 public:
  using QObject::QObject;
  void Watch(QWidget* Control) {
    // The wheel no longer hands the focus over on its own.
    if (Control->focusPolicy() == Qt::WheelFocus) Control->setFocusPolicy(Qt::StrongFocus);
    // One filter object serves every control it watches.
    Control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Wheel && !static_cast<QWidget*>(Watched)->hasFocus()) {
      Event->ignore();  // ignored, the event travels on to the parents
      // Returning true keeps the event from the control itself.
      return true;
    }
    return QObject::eventFilter(Watched, Event);
  }
};

}  // namespace

void FitPageControls(QWidget* Page) {
  // An existing filter on the page is reused, so running this again on the same page adds no
  // second one.
  TWheelNeedsFocus* wheel = nullptr;
  for (QObject* child : Page->children())
    if ((wheel = dynamic_cast<TWheelNeedsFocus*>(child))) break;
  if (!wheel) wheel = new TWheelNeedsFocus(Page);
  for (QPlainTextEdit* memo : Page->findChildren<QPlainTextEdit*>())
    FitMemo(memo, static_cast<int>(memo->document()->documentMargin()));
  for (QTextEdit* memo : Page->findChildren<QTextEdit*>())
    FitMemo(memo, static_cast<int>(memo->document()->documentMargin()));
  for (QComboBox* combo : Page->findChildren<QComboBox*>()) {
    wheel->Watch(combo);
    // A combo already set to this policy, whether by an earlier run or by its builder, keeps its
    // own sizing.
    if (combo->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon) continue;
    const QFontMetrics metrics = combo->fontMetrics();
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) widest = qMax(widest, metrics.horizontalAdvance(combo->itemText(i)));
    // Only a combo whose widest item is wider than 24 '0' characters is limited; with 8 px digits
    // that limit is 192 px.
    if (widest <= kComboChars * CharWidth(metrics)) continue;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(kComboChars);
  }
  for (QAbstractSpinBox* picker : Page->findChildren<QAbstractSpinBox*>()) {
    wheel->Watch(picker);
    // The cap is never below the picker's own size hint.
    picker->setMaximumWidth(qMax(picker->sizeHint().width(), kPickerChars * CharWidth(picker->fontMetrics())));
  }
  for (QLineEdit* edit : Page->findChildren<QLineEdit*>()) {
    // The edits inside pickers and drop-down lists follow their owners.
    if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget()))
      continue;
    // Number edits get 20 characters, and edits with maxLength ≤ 24 get maxLength + 2; when both
    // apply the smaller wins. A NumberEdit with MaxLength 8 gets min(20, 10) = 10, while a plain
    // edit keeps QLineEdit's large default maxLength, gets 0 and is skipped.
    int chars = IsNumberEdit(edit) ? kNumberChars : 0;
    if (edit->maxLength() <= kShortEditChars) chars = chars ? qMin(chars, edit->maxLength() + 2) : edit->maxLength() + 2;
    if (chars == 0) continue;
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    // The fixed 12 px leaves room beyond the text and margins.
    const int width = chars * CharWidth(edit->fontMetrics()) + margins.left() + margins.right() + 12;
    // The cap is never below the edit's minimum size hint.
    edit->setMaximumWidth(qMax(width, edit->minimumSizeHint().width()));
  }
}

TColumnFlow::TColumnFlow(QWidget* Parent) : QLayout(Parent) {}

TColumnFlow::~TColumnFlow() {
  // A block that is a layout leaves this one as it goes.
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TColumnFlow::AddLayout(QLayout* Layout) {
  // addChildLayout makes the layout a child of this one before it joins the item list.
  addChildLayout(Layout);
  addItem(Layout);
}

void TColumnFlow::addItem(QLayoutItem* Item) {
  FItems.push_back(Item);
  // Every change to the items drops the cached arrangements through invalidate.
  invalidate();
}

QLayoutItem* TColumnFlow::itemAt(int Index) const {
  // Out-of-range indexes answer nullptr, which is how QLayout code finds the end of the items;
  // Stacked also relies on this.
  return Index >= 0 && Index < count() ? FItems[static_cast<size_t>(Index)] : nullptr;
}

QLayoutItem* TColumnFlow::takeAt(int Index) {
  if (Index < 0 || Index >= count()) return nullptr;
  QLayoutItem* item = FItems[static_cast<size_t>(Index)];
  FItems.erase(FItems.begin() + Index);
  invalidate();
  return item;
}

Qt::Orientations TColumnFlow::expandingDirections() const {
  Qt::Orientations out;
  // The flow expands in every direction that any of its items expands in.
  for (QLayoutItem* item : FItems) out |= item->expandingDirections();
  return out;
}

void TColumnFlow::invalidate() {
  // The cache is cleared together with QLayout's own cached state, so the next query recomputes.
  FCache.clear();
  QLayout::invalidate();
}

int TColumnFlow::Spacing() const {
  const int s = spacing();
  // A negative spacing means none was set; the parent's style metric is used instead, or 6 px
  // without a parent.
  if (s >= 0) return s;
  const QWidget* w = parentWidget();
  return w ? w->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, w) : 6;
}

namespace {

// A block that is, or holds, a control growing vertically (a memo, a list).
bool HoldsGrowingControl(QLayoutItem* Item) {
  QLayout* l = Item->layout();
  if (QWidget* w = Item->widget()) {
    // A hidden widget counts as not growing, even if its size policy expands.
    if (w->isHidden()) return false;
    if (w->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag) return true;
    // A widget that carries a layout, such as a group box, is searched through that layout's
    // items.
    l = w->layout();
  }
  if (l)
    for (int i = 0; i < l->count(); ++i)
      if (HoldsGrowingControl(l->itemAt(i))) return true;
  return false;
}

// The height a block takes at Width.
int BlockHeight(QLayoutItem* Item, int Width) {
  const int least = Item->minimumSize().height();
  // A block that has a height-for-width never gets less than its minimum height.
  return Item->hasHeightForWidth() ? qMax(least, Item->heightForWidth(Width)) : least;
}

}  // namespace

TFlowColumns ChooseFlowColumns(const std::vector<TFlowBlock>& Blocks, int Width, int Gap) {
  const int n = static_cast<int>(Blocks.size());
  auto block = [&](int i) -> const TFlowBlock& { return Blocks[static_cast<size_t>(i)]; };
  auto columnHeight = [&](int From, int To, int ColumnWidth) {
    int h = 0;
    // Heights are taken at the column's width and separated by Gap; blocks of 100 and 50 with Gap
    // 6 give 156.
    for (int i = From; i < To; ++i) h += block(i).Height(ColumnWidth) + (i > From ? Gap : 0);
    return h;
  };
  auto columnWidth = [&](int From, int To) {
    int w = 0;
    for (int i = From; i < To; ++i) w = qMax(w, block(i).MinWidth);
    return w;
  };
  // The columns of the runs that start at Starts, the width to spare shared out evenly;
  // answers false when they do not fit Width (one column always does).
  auto place = [&](const std::vector<int>& Starts, TFlowColumns& Out) {
    const int k = static_cast<int>(Starts.size());
    // Column c runs from its start up to the next column's start, and the last column runs to n.
    auto end = [&](int c) { return c + 1 < k ? Starts[static_cast<size_t>(c + 1)] : n; };
    std::vector<int> widths;
    int total = Gap * (k - 1);
    for (int c = 0; c < k; ++c) {
      widths.push_back(columnWidth(Starts[static_cast<size_t>(c)], end(c)));
      total += widths.back();
    }
    // A single column is accepted even when its widest block is wider than Width.
    if (k > 1 && total > Width) return false;
    const int spare = qMax(0, Width - total);
    Out = TFlowColumns{Starts, {}, 0};
    for (int c = 0; c < k; ++c) {
      // For example, Width 500, widths 200 and 150 and Gap 10 give a total of 360 and a spare of
      // 140, so 70 each; a spare of 141 gives 70 and 71, the remainder going to the last column.
      const int width = widths[static_cast<size_t>(c)] + spare / k + (c == k - 1 ? spare % k : 0);
      Out.Widths.push_back(width);
      // Heights are measured at the final, widened column widths, because a block's height may
      // shrink as it gets wider.
      Out.Height = qMax(Out.Height, columnHeight(Starts[static_cast<size_t>(c)], end(c), width));
    }
    return true;
  };

  TFlowColumns best;
  if (n == 0) return best;
  // Past kFlowSearchBlocks the search would try 2^(n-1) cuts, so all blocks go into one column.
  if (n > kFlowSearchBlocks) {
    place({0}, best);
    return best;
  }
  // Every way to cut the blocks into columns, a bit per gap between two.
  TFlowColumns trial;
  // Bit i-1 set means a new column starts at block i. With n = 3, masks 0 to 3 give {0}, {0,1},
  // {0,2} and {0,1,2}, and mask 0 is the single column.
  for (unsigned mask = 0; mask < (1u << (n - 1)); ++mask) {
    std::vector<int> starts{0};
    for (int i = 1; i < n; ++i)
      if ((mask >> (i - 1)) & 1u) starts.push_back(i);
    if (!place(starts, trial)) continue;
    // Only a strictly lower height, or the same height in fewer columns, replaces the best, so on
    // a full tie the earlier mask is kept.
    if (best.Starts.empty() || trial.Height < best.Height ||
        (trial.Height == best.Height && trial.Starts.size() < best.Starts.size()))
      best = trial;
  }
  return best;
}

const TColumnFlow::TArrangement& TColumnFlow::Arrange(int Width) const {
  auto cached = FCache.find(Width);
  if (cached != FCache.end()) return cached->second;
  std::vector<QLayoutItem*> items;
  std::vector<TFlowBlock> blocks;
  // Empty items, such as hidden widgets, are left out, so the indexes in Starts refer to this
  // filtered list and not to FItems.
  for (QLayoutItem* item : FItems)
    if (!item->isEmpty()) {
      items.push_back(item);
      // Each block's height function captures its item and asks it for the height at whatever
      // width is tried.
      blocks.push_back({item->minimumSize().width(), [item](int W) { return BlockHeight(item, W); }});
    }
  const TFlowColumns chosen = ChooseFlowColumns(blocks, Width, Spacing());
  TArrangement a;
  a.Widths = chosen.Widths;
  a.Height = chosen.Height;
  for (size_t c = 0; c < chosen.Starts.size(); ++c) {
    const size_t to = c + 1 < chosen.Starts.size() ? static_cast<size_t>(chosen.Starts[c + 1]) : items.size();
    a.Columns.emplace_back(items.begin() + chosen.Starts[c], items.begin() + static_cast<std::ptrdiff_t>(to));
  }
  // The single-column reorder is applied before caching, so every cached arrangement is already
  // final.
  return FCache[Width] = Stacked(std::move(a));
}

TColumnFlow::TArrangement TColumnFlow::Stacked(TArrangement A) const {
  if (A.Columns.size() != 1 || FStackedOrder.empty()) return A;
  std::vector<QLayoutItem*> column;
  // FStackedOrder holds indexes into all of FItems. Out-of-range indexes (itemAt answers nullptr),
  // empty items and repeats are skipped.
  for (int index : FStackedOrder) {
    QLayoutItem* item = itemAt(index);
    if (item && !item->isEmpty() && std::find(column.begin(), column.end(), item) == column.end())
      column.push_back(item);
  }
  // Blocks that the order does not name follow in their original order; with blocks 0, 1 and 2 and
  // the order {2}, the column reads 2, 0, 1.
  for (QLayoutItem* item : A.Columns[0])
    if (std::find(column.begin(), column.end(), item) == column.end()) column.push_back(item);
  A.Columns[0] = column;
  return A;
}

int TColumnFlow::heightForWidth(int Width) const {
  const QMargins m = contentsMargins();
  // The width is clamped at 0 after removing the margins, so a width narrower than the margins
  // asks for the arrangement at width 0.
  return Arrange(qMax(0, Width - m.left() - m.right())).Height + m.top() + m.bottom();
}

QSize TColumnFlow::minimumSize() const {
  // The narrowest: one column as wide as the widest block. The least height: the tallest
  // block, as when every block has a column of its own; heightForWidth tells the rest.
  QSize least(0, 0);
  for (QLayoutItem* item : FItems)
    if (!item->isEmpty()) least = least.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TColumnFlow::sizeHint() const {
  // Wide enough for every block beside the others.
  int width = 0, blocks = 0;
  for (QLayoutItem* item : FItems)
    if (!item->isEmpty()) {
      width += item->minimumSize().width();
      ++blocks;
    }
  const QMargins m = contentsMargins();
  width += Spacing() * qMax(0, blocks - 1) + m.left() + m.right();
  return {width, heightForWidth(width)};
}

void TColumnFlow::setGeometry(const QRect& Rect) {
  QLayout::setGeometry(Rect);
  const QRect area = Rect.marginsRemoved(contentsMargins());
  // A copy: placing a block may invalidate the cache.
  const TArrangement a = Arrange(area.width());
  // Columns are Spacing apart horizontally, and so are the blocks within a column vertically.
  const int gap = Spacing();
  int x = area.x();
  for (size_t c = 0; c < a.Columns.size(); ++c) {
    const std::vector<QLayoutItem*>& column = a.Columns[c];
    const int width = a.Widths[c];
    // Height to spare goes to the blocks that grow vertically: those holding a control that
    // does (a memo) before the free space under a column of buttons.
    auto grows = [](QLayoutItem* Item, bool ByControl) {
      return (Item->expandingDirections() & Qt::Vertical) && (!ByControl || HoldsGrowingControl(Item));
    };
    std::vector<int> heights;
    // The gaps between the blocks are counted first, and each block's height at the column's width
    // is then added to them.
    int used = gap * (static_cast<int>(column.size()) - 1), growing = 0;
    for (QLayoutItem* item : column) {
      heights.push_back(BlockHeight(item, width));
      used += heights.back();
      if (grows(item, true)) ++growing;
    }
    const bool byControl = growing > 0;
    // When no block holds a growing control, the spare height goes to blocks that merely expand
    // vertically, such as a button column with its stretch.
    if (!byControl)
      for (QLayoutItem* item : column) growing += grows(item, false);
    int spare = qMax(0, area.height() - used);
    int y = area.y();
    for (size_t i = 0; i < column.size(); ++i) {
      int h = heights[i];
      if (growing && grows(column[i], byControl)) {
        // Dividing by the count still remaining spreads the rounding: 100 spare over 3 blocks
        // gives 33, then 67 / 2 = 33, then 34.
        const int share = spare / growing--;
        h += share;
        spare -= share;
      }
      // A layout of buttons keeps its own width; inputs, memos and groups fill the column.
      int w = width;
      // A layout that does not expand horizontally gets the larger of its size hint and minimum
      // width, but never more than the column.
      if (column[i]->layout() && !(column[i]->expandingDirections() & Qt::Horizontal))
        w = qMin(width, qMax(column[i]->sizeHint().width(), column[i]->minimumSize().width()));
      column[i]->setGeometry(QRect(x, y, w, h));
      y += h + gap;
    }
    x += width + gap;
  }
}

void FillComNumbers(QComboBox* Combo) {
  Combo->clear();
  // Each item carries its port number as item data, 1 to 256.
  for (int i = 1; i <= 256; ++i) Combo->addItem(QString("COM%1").arg(i), i);
}

void FillBaudRates(QComboBox* Combo) {
  Combo->clear();
  // Item index i shows the rate for code i, and the items carry no data.
  for (int code = 0; code <= 9; ++code) Combo->addItem(QString::number(IntToBaudRate(code)));
}

void FillNumbered(QComboBox* Combo, const QStringList& Items) {
  Combo->clear();
  for (const QString& item : Items)
    Combo->addItem(GetRes(item.toUtf8().constData()), item.section('.', 0, 0).trimmed().toInt());
  Combo->setCurrentIndex(0);
}

void SetItemIndex(QComboBox* Combo, int Index) {
  // An Index outside the combo's items becomes -1, which clears the selection.
  Combo->setCurrentIndex(Index >= 0 && Index < Combo->count() ? Index : -1);
}

void TLoopStatLabels::Build(QGridLayout* Grid, int& Row) {
  auto add = [&](const char* Caption, const char* Name) {
    // Each value label starts at "0" and is named after its field.
    auto* value = Named(new QLabel("0"), Name);
    // The lambda's parameter named Caption hides the free function, so the global one is named
    // explicitly; the value label becomes the caption's buddy.
    Grid->addWidget(::Caption(Caption, value), Row, 0);
    Grid->addWidget(value, Row, 1);
    ++Row;
    return value;
  };
  lblRepCount = add("Количество повторов:", "lblRepCount");
  lblErrCount = add("Количество ошибок:", "lblErrCount");
  lblSpeed = add("Скорость, команд/c:", "lblSpeed");
  lblErrRate = add("Процент ошибок:", "lblErrRate");
  lblTestTime = add("Время теста, секунд:", "lblTestTime");
  lblCommandTime = add("Время команды, мс.:", "lblCommandTime");
}

void TLoopStatLabels::Show(int64_t RepCount, int64_t ErrCount, int64_t Speed, double ErrRate, int64_t TimeMs) {
  lblRepCount->setText(QString::number(RepCount));
  lblErrCount->setText(QString::number(ErrCount));
  lblSpeed->setText(QString::number(Speed));
  // The rate is shown with two decimals and the current locale's decimal separator.
  lblErrRate->setText(QLocale().toString(ErrRate, 'f', 2));
  // Whole seconds only, so the fraction is dropped: 2999 ms shows as 2.
  lblTestTime->setText(QString::number(TimeMs / 1000));
  // The average milliseconds per command, shown as 0 when there has been no repeat, which avoids
  // dividing by zero.
  lblCommandTime->setText(QString::number(RepCount != 0 ? TimeMs / RepCount : 0));
}
