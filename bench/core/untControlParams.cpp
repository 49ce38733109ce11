/*
 * Saves the states of the input controls under a widget to QSettings and loads them back, keyed by
 * a dotted path of objectNames. SaveControlParams and LoadControlParams share one recursive walk
 * and differ only in the visitor they pass it. The walk skips windows, labels and tagged subtrees,
 * and descends only into widgets that are not input leaves. Both sides therefore produce the same
 * names for the same widget tree, so a key written by one is found by the other as long as the
 * tree and its names stay the same. OpenParamsKey opens the settings group both of them work in.
 */
#include "untControlParams.h"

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

#include "DriverTypes.h"
#include "RadioGroup.h"
#include "ZentorTypes.h"

namespace {

// Saved texts are cut to this many characters; QString::left returns a shorter text whole.
constexpr int MaxTextLength = 4096;
// A widget whose "tag" property equals this is skipped by the walk along with everything inside
// it, because the skip happens before any recursion.
constexpr int ExcludeTag = 1000;

// The Delphi date-time: days since 1899-12-30, the time of day as the fraction.
QByteArray dateTimeToBytes(const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  // The value is encoded through the driver's own encoder, so the stored number matches the
  // driver's day count: noon on 1899-12-31 gives 1.5.
  const double value = zentor::encodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()).value;
  QByteArray bytes(8, '\0');
  quint64 bits;
  std::memcpy(&bits, &value, 8);
  // The double's bits are written little-endian, so the eight stored bytes do not depend on the
  // host's byte order.
  qToLittleEndian(bits, bytes.data());
  return bytes;
}

bool bytesToDateTime(const QVariant& v, QDateTime& out) {
  if (v.typeId() != QMetaType::QByteArray) return false;
  const QByteArray bytes = v.toByteArray();
  // Any other length (a text, a number, a cut value) fails, and the loader leaves the control
  // unchanged.
  if (bytes.size() != 8) return false;
  const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
  double value;
  std::memcpy(&value, &bits, 8);
  // Years 1 .. 9999 of the Delphi range.
  if (!std::isfinite(value) || value < -693593.0 || value >= 2958466.0) return false;
  int y, mo, d, h, mi, s, ms;
  zentor::decodeDateTime(zentor::TDateTime{value}, y, mo, d, h, mi, s, ms);
  out = QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
  // The result is reported as not read when the decoded parts do not form a valid QDateTime.
  return out.isValid();
}

bool readInt(const QVariant& v, int& out) {
  // Lists and byte arrays are refused, so a stored date-time's bytes never load into a numeric
  // control. Other types go through QVariant::toInt, so a stored string "5" still gives 5, and ok
  // stays false when nothing converts.
  if (!v.isValid() || v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QByteArray) return false;
  bool ok = false;
  out = v.toInt(&ok);
  return ok;
}

bool readText(const QVariant& v, QString& out) {
  // Only a real string is accepted; a number stored under a text control's name is not turned into
  // text.
  if (v.typeId() != QMetaType::QString) return false;
  out = v.toString();
  return true;
}

// Inputs whose inner widgets are their own business: the walk does not enter them.
bool isLeaf(QWidget* w) {
  // QAbstractButton covers check boxes and radio buttons, and QAbstractSpinBox covers date-time
  // edits, so none of their inner widgets add a path segment or get visited.
  return qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
         qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<TRadioGroup*>(w) ||
         qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractButton*>(w);
}

// Qt's own inner widgets, and the content widget of a scroll area, whose controls
// belong to the scroll area itself as in a Delphi scroll box.
bool isTransparent(QWidget* w) {
  if (w->objectName().startsWith(QLatin1String("qt_"))) return true;
  QWidget* viewport = w->parentWidget();
  auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
  // The scroll area's content widget is the child of the viewport, whose parent is the area. With
  // area "scr", content "w" and edit "e", the edit's key is Prefix.scr.e, not Prefix.scr.w.e.
  return area && area->widget() == w;
}

template <class Visit>
void walk(const QString& Prefix, QWidget* Parent, Visit& visit) {
  for (QObject* o : Parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || qobject_cast<QLabel*>(w)) continue;
    if (w->property("tag").toInt() == ExcludeTag) continue;
    const bool inner = isTransparent(w);
    // A transparent widget passes Prefix to its children unchanged and is itself never visited.
    const QString name = inner ? Prefix : Prefix + '.' + w->objectName();
    // Children are walked before their parent is visited, so a container's controls are handled
    // before the container itself.
    if (!isLeaf(w)) walk(name, w, visit);
    if (!inner) visit(name, w);
  }
}

}  // namespace

void SaveControlParams(const QString& Prefix, QWidget* Parent, QSettings& Registry) {
  auto visit = [&Registry](const QString& name, QWidget* w) {
    // QDateTimeEdit is not a QSpinBox and the buttons are not line edits, so at most one branch
    // matches a widget. Kinds not listed here are walked but not stored.
    if (auto* c = qobject_cast<QSpinBox*>(w)) {
      Registry.setValue(name, c->value());
    } else if (auto* c = qobject_cast<QLineEdit*>(w)) {
      if (!c->isReadOnly()) Registry.setValue(name, c->text().left(MaxTextLength));
    } else if (auto* c = qobject_cast<QPlainTextEdit*>(w)) {
      if (!c->isReadOnly()) Registry.setValue(name, c->toPlainText().left(MaxTextLength));
    } else if (auto* c = qobject_cast<QTextEdit*>(w)) {
      if (!c->isReadOnly()) Registry.setValue(name, c->toPlainText().left(MaxTextLength));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      Registry.setValue(name, c->currentIndex());
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      // Checked states are stored as the integers 1 and 0, which readInt reads back.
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
    // A key that is absent leaves its control as it is, so controls added after the last save keep
    // their defaults.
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
      // A stored index outside the current items selects the first item: 7 with three items gives
      // index 0.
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

std::unique_ptr<QSettings> OpenParamsKey(bool CanCreate) {
  // Native format in user scope; on Windows this is the current user's registry.
  auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              QString::fromLatin1(REGSTR_ORGANIZATION),
                                              QString::fromLatin1(REGSTR_APPLICATION));
  settings->beginGroup(QString::fromLatin1(REGSTR_KEY_PARAM));
  // A group that holds no values counts as absent, so callers that only read get nullptr. With
  // CanCreate the settings are returned even when empty, and the first write creates the values.
  if (!CanCreate && settings->allKeys().isEmpty()) return nullptr;
  return settings;
}
