#include "BaseForm.h"

#include <QApplication>

namespace {
void collectButtons(QWidget* parent, QList<QPushButton*>& out) {
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    collectButtons(w, out);
    if (auto* b = qobject_cast<QPushButton*>(w)) out.append(b);
  }
}
}  // namespace

QList<QPushButton*> TBaseForm::Buttons() const {
  QList<QPushButton*> out;
  collectButtons(FForm, out);
  return out;
}

void TBaseForm::EnableButtons(bool Value) {
  // Taken once: a focused button that goes off hands the focus on, maybe to a later one.
  const QWidget* focus = QApplication::focusWidget();
  for (QPushButton* b : Buttons()) {
    if (!Value) {
      if (b == focus) FActiveControl = b;
      if (!b->testAttribute(Qt::WA_ForceDisabled)) {  // its own flag, not the parents'
        b->setProperty("tag", 1);
        b->setEnabled(false);
      }
    } else {
      if (b->property("tag").toInt() == 1) {
        b->setProperty("tag", 0);
        b->setEnabled(true);
      }
      if (b == FActiveControl && b->isVisible() && b->isEnabled()) b->setFocus();
    }
  }
}
