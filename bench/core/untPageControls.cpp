#include "untPageControls.h"

#include <QAbstractSpinBox>
#include <QFont>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QLocale>
#include <QRegularExpressionValidator>

#include "ComPort.h"
#include "LangUtils.h"

QSpinBox* SpinEdit(const char* Name, const char* Hint, int Value, int Min, int Max) {
  auto* se = Named(new QSpinBox, Name, Hint);
  se->setRange(Min, Max);
  se->setValue(Value);
  return se;
}

QLineEdit* PageEdit(const char* Name, const char* Hint, const QString& Text) {
  return Named(new QLineEdit(Text), Name, Hint ? QString(Hint) : QString());
}

QLineEdit* ReadOnlyEdit(const char* Name, const char* Hint) {
  auto* edit = PageEdit(Name, Hint);
  edit->setReadOnly(true);
  return edit;
}

QComboBox* PageCombo(const char* Name, const char* Hint, const QStringList& Items, int Index) {
  auto* combo = Named(new QComboBox, Name, Hint ? QString(Hint) : QString());
  for (const QString& item : Items) combo->addItem(GetRes(item.toUtf8().constData()));
  SetItemIndex(combo, Items.isEmpty() ? -1 : Index);
  return combo;
}

QPushButton* PageButton(const char* Name, const char* Caption, const char* Method) {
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
  edit->setProperty("tag", kNotStoredTag);
  return edit;
}

QLineEdit* NumberEdit(const char* Name, const char* Hint, const QString& Text, int MaxLength) {
  auto* edit = PageEdit(Name, Hint, Text);
  if (MaxLength > 0) edit->setMaxLength(MaxLength);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), edit));
  return edit;
}

QDateEdit* DatePicker(const char* Name, const char* Hint) {
  auto* picker = Named(new QDateEdit(QDate::currentDate()), Name, Hint ? QString(Hint) : QString());
  picker->setCalendarPopup(true);
  return picker;
}

QPlainTextEdit* ResultMemo(const char* Name, int PixelSize) {
  auto* memo = Named(new QPlainTextEdit, Name);
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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

void AddRow(QGridLayout* Grid, int& Row, const char* CaptionText, QWidget* Input, QWidget* Extra) {
  if (CaptionText) Grid->addWidget(Caption(CaptionText, Input), Row, 0);
  if (Input) Grid->addWidget(Input, Row, 1);
  if (Extra) Grid->addWidget(Extra, Row, 2);
  ++Row;
}

QVBoxLayout* ButtonColumn(std::initializer_list<QWidget*> Buttons) {
  auto* column = new QVBoxLayout;
  for (QWidget* b : Buttons) column->addWidget(b);
  column->addStretch(1);
  return column;
}

namespace {

constexpr int kMemoChars = 40;
constexpr int kComboChars = 24;
constexpr int kPickerChars = 16;
constexpr int kNumberChars = 20;
constexpr int kShortEditChars = 24;

int CharWidth(const QFontMetrics& Metrics) { return Metrics.horizontalAdvance(QLatin1Char('0')); }

void FitMemo(QAbstractScrollArea* Memo, int DocumentMargin) {
  QFont font = Memo->font();
  if (font.family() == QLatin1String("Courier New") && !font.fixedPitch()) {
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    Memo->setFont(font);
  }
  const int text = kMemoChars * CharWidth(QFontMetrics(font));
  const int chrome = 2 * Memo->frameWidth() + 2 * DocumentMargin + Memo->verticalScrollBar()->sizeHint().width();
  Memo->setMinimumWidth(qMax(Memo->minimumWidth(), text + chrome));
}

// An edit that holds a number: a validator of numbers, or of digits and points only.
bool IsNumberEdit(const QLineEdit* Edit) {
  const QValidator* v = Edit->validator();
  if (qobject_cast<const QIntValidator*>(v) || qobject_cast<const QDoubleValidator*>(v)) return true;
  if (auto* re = qobject_cast<const QRegularExpressionValidator*>(v)) {
    static const QRegularExpression digitsOnly(R"(^[\[\]0-9.,+\-*]*$)");
    return digitsOnly.match(re->regularExpression().pattern()).hasMatch();
  }
  return false;
}

}  // namespace

void FitPageControls(QWidget* Page) {
  for (QPlainTextEdit* memo : Page->findChildren<QPlainTextEdit*>())
    FitMemo(memo, static_cast<int>(memo->document()->documentMargin()));
  for (QTextEdit* memo : Page->findChildren<QTextEdit*>())
    FitMemo(memo, static_cast<int>(memo->document()->documentMargin()));
  for (QComboBox* combo : Page->findChildren<QComboBox*>()) {
    if (combo->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon) continue;
    const QFontMetrics metrics = combo->fontMetrics();
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) widest = qMax(widest, metrics.horizontalAdvance(combo->itemText(i)));
    if (widest <= kComboChars * CharWidth(metrics)) continue;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(kComboChars);
  }
  for (QAbstractSpinBox* picker : Page->findChildren<QAbstractSpinBox*>())
    picker->setMaximumWidth(qMax(picker->sizeHint().width(), kPickerChars * CharWidth(picker->fontMetrics())));
  for (QLineEdit* edit : Page->findChildren<QLineEdit*>()) {
    // The edits inside pickers and drop-down lists follow their owners.
    if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget()))
      continue;
    int chars = IsNumberEdit(edit) ? kNumberChars : 0;
    if (edit->maxLength() <= kShortEditChars) chars = chars ? qMin(chars, edit->maxLength() + 2) : edit->maxLength() + 2;
    if (chars == 0) continue;
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    const int width = chars * CharWidth(edit->fontMetrics()) + margins.left() + margins.right() + 12;
    edit->setMaximumWidth(qMax(width, edit->minimumSizeHint().width()));
  }
}

void FillComNumbers(QComboBox* Combo) {
  Combo->clear();
  for (int i = 1; i <= 256; ++i) Combo->addItem(QString("COM%1").arg(i), i);
}

void FillBaudRates(QComboBox* Combo) {
  Combo->clear();
  for (int code = 0; code <= 9; ++code) Combo->addItem(QString::number(IntToBaudRate(code)));
}

void FillNumbered(QComboBox* Combo, const QStringList& Items) {
  Combo->clear();
  for (const QString& item : Items)
    Combo->addItem(GetRes(item.toUtf8().constData()), item.section('.', 0, 0).trimmed().toInt());
  Combo->setCurrentIndex(0);
}

void SetItemIndex(QComboBox* Combo, int Index) {
  Combo->setCurrentIndex(Index >= 0 && Index < Combo->count() ? Index : -1);
}

void TLoopStatLabels::Build(QGridLayout* Grid, int& Row) {
  auto add = [&](const char* Caption, const char* Name) {
    auto* value = Named(new QLabel("0"), Name);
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
  lblErrRate->setText(QLocale().toString(ErrRate, 'f', 2));
  lblTestTime->setText(QString::number(TimeMs / 1000));
  lblCommandTime->setText(QString::number(RepCount != 0 ? TimeMs / RepCount : 0));
}
