#include "untWizardControls.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVariant>
#include <cstring>
#include <stdexcept>

#include "untDialogs.h"

#include "untController.h"

QListWidget* NewChoiceList(TParamPage* Page, QBoxLayout* Layout, const QStringList& Items) {
  auto* list = new QListWidget(Page);
  list->setObjectName("listBox");
  list->addItems(Items);
  list->setFixedWidth(360);
  QFont font = list->font();
  font.setPointSizeF(font.pointSizeF() * 1.2);
  list->setFont(font);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(list);
  row->addStretch(1);
  Layout->addLayout(row, 1);
  QObject::connect(list, &QListWidget::itemDoubleClicked, Page, [] { Controller().Next(); });
  return list;
}

void SelectFirst(QListWidget* List) {
  if (List->count() > 0) List->setCurrentRow(0);
  List->setFocus();
}

void SetLabelColor(QLabel* Label, const QColor& Color) {
  QPalette p = Label->palette();
  p.setColor(QPalette::WindowText, Color);
  Label->setPalette(p);
}

void SetLabelBold(QLabel* Label) {
  QFont font = Label->font();
  font.setBold(true);
  Label->setFont(font);
}

QGridLayout* NewFormGrid(QBoxLayout* Layout) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setColumnStretch(1, 1);
  Layout->addLayout(grid);
  return grid;
}

namespace {

QLabel* AddCaption(QWidget* Page, QGridLayout* Grid, const char* Name, const QString& Caption, QWidget* Input) {
  QString name = QString::fromUtf8(Name);
  for (const char* prefix : {"edt", "cbb", "cb", "se"})
    if (name.startsWith(prefix)) {
      name = name.mid(int(strlen(prefix)));
      break;
    }
  auto* label = new QLabel(Caption, Page);
  label->setObjectName("lbl" + name);
  label->setBuddy(Input);
  const int row = Grid->rowCount();
  Grid->addWidget(label, row, 0);
  Grid->addWidget(Input, row, 1);
  Input->setProperty("captionLabel", QVariant::fromValue<QObject*>(label));
  return label;
}

}  // namespace

QLineEdit* NewEdit(QWidget* Page, QGridLayout* Grid, const char* Name, const QString& Caption, int MaxLength) {
  auto* edit = new QLineEdit(Page);
  edit->setObjectName(Name);
  if (MaxLength > 0) edit->setMaxLength(MaxLength);
  AddCaption(Page, Grid, Name, Caption, edit);
  return edit;
}

QComboBox* NewCombo(QWidget* Page, QGridLayout* Grid, const char* Name, const QString& Caption,
                    const QStringList& Items) {
  auto* combo = new QComboBox(Page);
  combo->setObjectName(Name);
  combo->addItems(Items);
  if (!Items.isEmpty()) combo->setCurrentIndex(0);
  AddCaption(Page, Grid, Name, Caption, combo);
  return combo;
}

QLabel* CaptionOf(QWidget* Input) { return qobject_cast<QLabel*>(Input->property("captionLabel").value<QObject*>()); }

QLabel* NewNote(QWidget* Page, QBoxLayout* Layout, const QString& Text, const char* Name) {
  auto* label = new QLabel(Text, Page);
  if (*Name) label->setObjectName(Name);
  label->setWordWrap(true);
  Layout->addWidget(label);
  return label;
}

void DigitsOnly(QLineEdit* Edit) {
  Edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Edit));
}

void RequireValue(const QString& Text, const char* Name) {
  if (Text.isEmpty())
    throw std::runtime_error((Tr("Введите значение ") + "\"" + Tr(Name) + "\"!").toStdString());
}

bool AskOkCancel(QWidget* Parent, const QString& Caption, const QString& Text, bool CancelIsDefault) {
  return Dialogs().messageBox(Parent, Caption, Text, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
                              CancelIsDefault ? QMessageBox::Cancel : QMessageBox::Ok) == QMessageBox::Ok;
}

QString AskTextFileName(QWidget* Parent, const QString& Caption, const QString& Suggested, bool Save) {
  const QString filter = "*.txt (*.txt);;*.* (*)";
  QString name = Save ? Dialogs().saveFileName(Parent, Caption, Suggested, filter)
                      : Dialogs().openFileName(Parent, Caption, Suggested, filter);
  // A name saved without an extension gets ".txt"; a file chosen to open is opened as chosen.
  if (Save && !name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += ".txt";
  return name;
}
