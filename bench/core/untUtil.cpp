/*
 * Turns operator input and device data into values and display texts, and saves and restores a
 * form's inputs in QSettings. GetSumm cleans an amount's text, parses it without a locale in
 * parseDecimal, checks its range and rounds it to 0.01 with ExRound. The persistence pair walks
 * the widget tree and keys each input by a dotted name built from object names. Save writes each
 * input's value; Load writes a value back only when the stored entry has the expected type, so a
 * damaged entry leaves the control as it was.
 */
#include "untUtil.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "CodePage.h"
#include "Translation.h"
#include "Utf8.h"

namespace {

constexpr double kMaxAmount = 10995116277.0;
// The lowest amount whose value x 10000 still fits the currency's 64-bit raw value.
constexpr double kMinAmount = -922337203685477.0;

[[noreturn]] void invalidAmount(const std::string& fieldName) {
  throw std::runtime_error(Translate("Некорректное значение в поле") + "\n\"" + fieldName + "\"");
}

// Reads a decimal number with "." as the separator, independent of any locale.
bool parseDecimal(const std::string& s, double& out) {
  std::string_view v = s;
  // from_chars takes no leading '+', so one is dropped; "+-5" keeps it and fails, and a lone "+"
  // is too short to strip and fails too.
  if (v.size() > 1 && v.front() == '+' && v[1] != '-') v.remove_prefix(1);
  if (v.empty()) return false;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out, std::chars_format::general);
  // The whole text must be consumed and the number finite: "12abc" fails the end test, and "inf"
  // or "nan", which from_chars accepts, fail isfinite.
  return ec == std::errc() && end == v.data() + v.size() && std::isfinite(out);
}

}  // namespace

zentor::Currency GetSumm(const std::string& text, const std::string& fieldName) {
  std::string s;
  s.reserve(text.size());
  // Spaces vanish and a comma becomes the separator, so "1 234,56" is parsed as "1234.56".
  for (char c : text) {
    if (c == ' ') continue;
    s += c == ',' ? '.' : c;
  }
  double value = 0;
  // The range is checked on the parsed value before rounding; an empty or all-space text already
  // fails in parseDecimal.
  if (!parseDecimal(s, value) || value > kMaxAmount || value < kMinAmount) invalidAmount(fieldName);
  return zentor::Currency::fromDouble(ExRound(value, 0.01));
}

// Rounds to a multiple of step, with halves going away from zero. For 2.345 and step 0.01: c =
// trunc(234.501) = 234, the remainder 234.5 - 234 exceeds 0.49999, so d = 1 and the result is 235
// x 0.01 = 2.35. -2.345 mirrors this to -2.35. The 0.00001 nudge and the 0.49999 threshold absorb
// the binary error of a decimal half.
double ExRound(double value, double step) {
  if (value >= 0) {
    const double c = std::trunc((value + 0.00001) / step);
    const double d = std::fabs(value / step - c) > 0.49999 ? 1 : 0;
    return (c + d) * step;
  }
  const double c = std::trunc((value - 0.00001) / step);
  const double d = std::fabs(value / step - c) > 0.49999 ? 1 : 0;
  return (c - d) * step;
}

// Only the length is checked: more than 1024 by utf8Length raises the field's error, and the
// content itself is not examined.
void CheckIntStr(const std::string& text, const std::string& fieldName) {
  if (utf8Length(text) > 1024)
    throw std::runtime_error(Translate("Некорректное значение в поле") + " \"" + fieldName + "\"");
}

// An empty value shows as the translated placeholder, any other as given; GetRNM and
// GetSerialNumber work the same way.
std::string GetINN(const std::string& text) { return text.empty() ? Translate("не задан") : text; }

std::string GetRNM(const std::string& text) { return text.empty() ? Translate("не задан") : text; }

std::string GetSerialNumber(const std::string& text) { return text.empty() ? Translate("не введен") : text; }

// Each byte becomes two uppercase digits, followed by a space when spaces is set, the last byte
// included: 0x0A 0xFF gives "0A FF ".
std::string StrToHex(std::string_view data, bool spaces) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(data.size() * 3);
  for (char ch : data) {
    // The cast keeps bytes above 0x7F from turning into negative indexes into digits.
    const auto b = static_cast<unsigned char>(ch);
    out += digits[b >> 4];
    out += digits[b & 0x0F];
    if (spaces) out += ' ';
  }
  return out;
}

// The table is built on the first call and is then indexed directly by the byte.
uint8_t Char866To1251(uint8_t c) {
  // Every byte of 866 is a character, so each one is one byte of 1251 or '?'.
  static const std::string table = [] {
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    return utf8ToCodePage(CodePage::Windows1251, codePageToUtf8(CodePage::Cp866, all));
  }();
  return static_cast<uint8_t>(table[c]);
}

std::string Str866To1251(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Char866To1251(static_cast<uint8_t>(c)));
  return out;
}

// The code's high nibble becomes the port's top four bits and its low nibble the port's lowest
// four, with 0x30 fixed between them: 0x1A decodes to 0x103A, which is 4154.
uint16_t DecodeTCPPort(uint8_t code) {
  return static_cast<uint16_t>(((code & 0xF0) << 8) | 0x30 | (code & 0x0F));
}

// Keeps only bits 12-15 and 0-3: 4154 (0x103A) encodes back to 0x1A, so a port whose bits 4-11 are
// not 0x03 does not round-trip.
uint8_t EncodeTCPPort(uint16_t port) {
  return static_cast<uint8_t>((((port & 0xF000) >> 12) << 4) | (port & 0x0F));
}

// ---- Control persistence (LoadControlParams / SaveControlParams) ----

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QTextEdit>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "RadioGroup.h"
#include "ZentorTypes.h"

namespace {

constexpr int MaxTextLength = 4096;
// A widget whose "tag" property equals this is skipped, together with everything inside it.
constexpr int ExcludeTag = 1000;

// The Delphi date-time: days since 1899-12-30, the time of day as the fraction.
QByteArray dateTimeToBytes(const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  // The double's bits are stored as 8 little-endian bytes, so the value reads back the same on any
  // host byte order.
  const double value = zentor::encodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()).value;
  QByteArray bytes(8, '\0');
  quint64 bits;
  std::memcpy(&bits, &value, 8);
  qToLittleEndian(bits, bytes.data());
  return bytes;
}

bool bytesToDateTime(const QVariant& v, QDateTime& out) {
  if (v.typeId() != QMetaType::QByteArray) return false;
  const QByteArray bytes = v.toByteArray();
  // Anything but exactly 8 bytes is rejected, and the control keeps its value.
  if (bytes.size() != 8) return false;
  const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
  double value;
  std::memcpy(&value, &bits, 8);
  // Years 1 .. 9999 of the Delphi range.
  if (!std::isfinite(value) || value < -693593.0 || value >= 2958466.0) return false;
  int y, mo, d, h, mi, s, ms;
  zentor::decodeDateTime(zentor::TDateTime{value}, y, mo, d, h, mi, s, ms);
  out = QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
  return out.isValid();
}

bool readInt(const QVariant& v, int& out) {
  // Lists and byte arrays are refused; a stored text such as "12" still reads as 12 through toInt,
  // while "abc" fails.
  if (!v.isValid() || v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QByteArray) return false;
  bool ok = false;
  out = v.toInt(&ok);
  return ok;
}

bool readText(const QVariant& v, QString& out) {
  // Only a string is accepted, so a number stored under a text control's name is ignored.
  if (v.typeId() != QMetaType::QString) return false;
  out = v.toString();
  return true;
}

// Inputs whose inner widgets are their own business: the walk does not enter them.
bool isLeaf(QWidget* w) {
  return qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
         qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<TRadioGroup*>(w) ||
         qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractButton*>(w);
}

// Qt's own inner widgets, and the unnamed content widget of a scroll area, whose
// controls belong to the scroll area itself as in a Delphi scroll box.
bool isTransparent(QWidget* w) {
  if (w->objectName().startsWith(QLatin1String("qt_"))) return true;
  if (!w->objectName().isEmpty()) return false;
  QWidget* viewport = w->parentWidget();
  // The content widget's parent is the viewport, whose parent is the scroll area; only the area's
  // exact widget counts.
  auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
  return area && area->widget() == w;
}

template <class Visit>
void walk(const QString& Prefix, QWidget* Parent, Visit& visit) {
  for (QObject* o : Parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || qobject_cast<QLabel*>(w)) continue;
    if (w->property("tag").toInt() == ExcludeTag) continue;
    const bool inner = isTransparent(w);
    // A transparent widget passes Prefix down unchanged, so an edit inside scroll area "sa" is
    // keyed "Page.sa.edName" rather than "Page.sa..edName".
    const QString name = inner ? Prefix : Prefix + '.' + w->objectName();
    // Children are walked before the widget itself is visited, and leaf inputs are not entered, so
    // a spin box's inner line edit gets no key of its own.
    if (!isLeaf(w)) walk(name, w, visit);
    if (!inner) visit(name, w);
  }
}

}  // namespace

void SaveControlParams(const QString& Prefix, QWidget* Parent, QSettings& Registry) {
  auto visit = [&Registry](const QString& name, QWidget* w) {
    if (auto* c = qobject_cast<QSpinBox*>(w)) {
      Registry.setValue(name, c->value());
    } else if (auto* c = qobject_cast<QLineEdit*>(w)) {
      // Read-only texts are neither saved nor restored.
      if (!c->isReadOnly()) Registry.setValue(name, c->text().left(MaxTextLength));
    } else if (auto* c = qobject_cast<QPlainTextEdit*>(w)) {
      if (!c->isReadOnly()) Registry.setValue(name, c->toPlainText().left(MaxTextLength));
    } else if (auto* c = qobject_cast<QTextEdit*>(w)) {
      if (!c->isReadOnly()) Registry.setValue(name, c->toPlainText().left(MaxTextLength));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      Registry.setValue(name, c->currentIndex());
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      Registry.setValue(name, c->isChecked() ? 1 : 0);
    } else if (auto* c = qobject_cast<QRadioButton*>(w)) {
      Registry.setValue(name, c->isChecked() ? 1 : 0);
    } else if (auto* c = qobject_cast<TRadioGroup*>(w)) {
      Registry.setValue(name, c->ItemIndex());
    } else if (auto* c = qobject_cast<QDateTimeEdit*>(w)) {
      Registry.setValue(name, dateTimeToBytes(c->dateTime()));
    }
  };
  walk(Prefix, Parent, visit);
}

void LoadControlParams(const QString& Prefix, QWidget* Parent, QSettings& Registry) {
  auto visit = [&Registry](const QString& name, QWidget* w) {
    // A control with no stored entry keeps its current value.
    if (!Registry.contains(name)) return;
    const QVariant v = Registry.value(name);
    int i = 0;
    QString text;
    if (auto* c = qobject_cast<QSpinBox*>(w)) {
      if (readInt(v, i)) c->setValue(i);
    } else if (auto* c = qobject_cast<QLineEdit*>(w)) {
      if (!c->isReadOnly() && readText(v, text)) c->setText(text);
    } else if (auto* c = qobject_cast<QPlainTextEdit*>(w)) {
      if (!c->isReadOnly() && readText(v, text)) c->setPlainText(text);
    } else if (auto* c = qobject_cast<QTextEdit*>(w)) {
      if (!c->isReadOnly() && readText(v, text)) c->setPlainText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      // An index outside the list falls back to the first item: a stored 7 with three items
      // selects 0.
      if (readInt(v, i)) c->setCurrentIndex(i < 0 || i >= c->count() ? 0 : i);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      if (readInt(v, i)) c->setChecked(i != 0);
    } else if (auto* c = qobject_cast<QRadioButton*>(w)) {
      if (readInt(v, i)) c->setChecked(i != 0);
    } else if (auto* c = qobject_cast<TRadioGroup*>(w)) {
      if (readInt(v, i)) c->setItemIndex(i);
    } else if (auto* c = qobject_cast<QDateTimeEdit*>(w)) {
      QDateTime dt;
      if (bytesToDateTime(v, dt)) c->setDateTime(dt);
    }
  };
  walk(Prefix, Parent, visit);
}
