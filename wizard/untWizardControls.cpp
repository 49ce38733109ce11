/*
 * Builds and adjusts controls for wizard pages.
 */
#include "untWizardControls.h"

#include <QBoxLayout>
#include <QHBoxLayout>

#include "untController.h"

QListWidget* NewChoiceList(TParamPage* Page, QBoxLayout* Layout, const QStringList& Items) {
  auto* list = new QListWidget(Page);
  list->setObjectName("listBox");
  list->addItems(Items);
  list->setFixedWidth(360);
  QFont font = list->font();
  // Scales the list's font to 1.2 times its size, so 10 pt becomes 12 pt.
  font.setPointSizeF(font.pointSizeF() * 1.2);
  list->setFont(font);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(list);
  row->addStretch(1);
  Layout->addLayout(row, 1);
  // Any double-clicked item runs the controller's Next, whatever row is current.
  QObject::connect(list, &QListWidget::itemDoubleClicked, Page, [] { Controller().Next(); });
  return list;
}

void SelectFirst(QListWidget* List) {
  // An empty list gets no current row but still takes the focus.
  if (List->count() > 0) List->setCurrentRow(0);
  List->setFocus();
}

void SetLabelColor(QLabel* Label, const QColor& Color) {
  QPalette p = Label->palette();
  p.setColor(QPalette::WindowText, Color);
  Label->setPalette(p);
}
