/*
 * Builds the controls that pages lay out and the checks that refuse a step. A form row is a
 * caption label beside its input in a grid. AddCaption stores the label on the input as the
 * "captionLabel" property. CaptionOf reads that property back, so FieldName, FieldError and
 * RequireValue name a field by the caption the user sees. A failed check throws EConvertError or
 * std::runtime_error, which is how a page refuses its step.
 */
#include "untWizardControls.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVariant>
#include <charconv>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "SysUtils.h"
#include "fmuReasonCodes.h"
#include "untChecks.h"
#include "untController.h"
#include "untDialogs.h"
#include "untDriverObject.h"

// The list sits centred between two stretches, and its row takes the layout's spare height. A
// double click on an item acts as "Далее >" through the controller.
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
  // Page is the connection's context, so the connection ends when the page is destroyed.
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
  // Column 1 holds the inputs and takes all extra width. Column 0, with the captions, keeps its
  // natural width.
  grid->setColumnStretch(1, 1);
  Layout->addLayout(grid);
  return grid;
}

QLabel* AddCaption(QWidget* Page, QGridLayout* Grid, const QString& LabelName, const QString& Caption,
                   QWidget* Input, Qt::Alignment InputAlignment) {
  auto* label = new QLabel(Caption, Page);
  label->setObjectName(LabelName);
  label->setBuddy(Input);
  const int row = Grid->rowCount();
  Grid->addWidget(label, row, 0);
  Grid->addWidget(Input, row, 1, InputAlignment);
  // Stored so that CaptionOf and FieldName can find the caption from the input alone.
  Input->setProperty("captionLabel", QVariant::fromValue<QObject*>(label));
  return label;
}

namespace {

// "lbl" and the input's name without its type prefix.
QString CaptionName(const char* InputName) {
  QString name = QString::fromUtf8(InputName);
  // "cbb" must be tried before "cb", or "cbbFFD" would become "lblbFFD". In this order,
  // "edtTCPPort" gives "lblTCPPort" and "cbbFFD" gives "lblFFD".
  for (const char* prefix : {"edt", "cbb", "cb", "se"})
    if (name.startsWith(prefix)) return "lbl" + name.mid(int(strlen(prefix)));
  return "lbl" + name;
}

}  // namespace

QLineEdit* NewEdit(QWidget* Page, QGridLayout* Grid, const char* Name, const QString& Caption, int MaxLength) {
  auto* edit = new QLineEdit(Page);
  edit->setObjectName(Name);
  if (MaxLength > 0) edit->setMaxLength(MaxLength);
  AddCaption(Page, Grid, CaptionName(Name), Caption, edit);
  return edit;
}

QComboBox* NewCombo(QWidget* Page, QGridLayout* Grid, const char* Name, const QString& Caption,
                    const QStringList& Items) {
  auto* combo = new QComboBox(Page);
  combo->setObjectName(Name);
  combo->addItems(Items);
  if (!Items.isEmpty()) combo->setCurrentIndex(0);
  AddCaption(Page, Grid, CaptionName(Name), Caption, combo);
  return combo;
}

void AddFFDChoices(QComboBox* Combo, std::initializer_list<int> Codes) {
  // Each item's data is its code, which SelectFFD later finds with findData.
  for (int code : Codes) Combo->addItem(Tr(FFDName(code).c_str()), code);
}

// Prefers the job's FFD when the combo offers it. Otherwise it uses the version read from the
// register under a TDisconnectGuard, and then Fallback. If Fallback is also absent, findData gives
// -1 and no item is selected.
void SelectFFD(QComboBox* Combo, int Fallback) {
  int index = Combo->findData(Controller().RegParams.FFD);
  if (index < 0) {
    TDisconnectGuard disconnect;
    index = Combo->findData(ReadFFDVersion());
  }
  Combo->setCurrentIndex(index < 0 ? Combo->findData(Fallback) : index);
}

// Null for an input that was not added through AddCaption: the property is then invalid, its
// QObject* value is null, and qobject_cast passes the null on.
QLabel* CaptionOf(const QWidget* Input) { return qobject_cast<QLabel*>(Input->property("captionLabel").value<QObject*>()); }

QLabel* NewNote(QWidget* Page, QBoxLayout* Layout, const QString& Text, const char* Name) {
  auto* label = new QLabel(Text, Page);
  if (*Name) label->setObjectName(Name);
  label->setWordWrap(true);
  Layout->addWidget(label);
  return label;
}

QString FieldName(const QWidget* Control) {
  const QLabel* label = CaptionOf(Control);
  QString name = label ? label->text() : Control->objectName();
  if (name.endsWith(':')) name.chop(1);
  return name;
}

namespace {

// Text is null for a value that is not shown.
[[noreturn]] void RaiseFieldError(const QString& Name, const QString* Text, const QString& Expected) {
  QString message = Tr("Некорректное значение поля") + " \"" + Name + "\"";
  if (Text) message += ": \"" + *Text + "\"";
  throw EConvertError((message + "\n" + Expected).toStdString());
}

}  // namespace

void FieldError(const QWidget* Control, const QString& Text, const QString& Expected) {
  // A masked field (a password) is never shown.
  const auto* edit = qobject_cast<const QLineEdit*>(Control);
  // A control that is not a QLineEdit, or a line edit in Normal echo mode, has its text quoted in
  // the message. Any other echo mode leaves the value out.
  RaiseFieldError(FieldName(Control), !edit || edit->echoMode() == QLineEdit::Normal ? &Text : nullptr, Expected);
}

void FieldError(const QString& Name, const QString& Text, const QString& Expected) {
  RaiseFieldError(Name, &Text, Expected);
}

TReasonCodesRow NewReasonCodesRow(QWidget* Page, QGridLayout* Grid) {
  TReasonCodesRow r;
  r.Edit = new QLineEdit("0", Page);
  r.Edit->setObjectName("edtReasonCodes");
  // The edit allows up to 20 digits, but ReasonCodesOf fails on any value above 4294967295, which
  // does not fit in 32 bits.
  r.Edit->setMaxLength(20);
  DigitsOnly(r.Edit);
  r.Button = new QPushButton(Tr("Выбрать коды..."), Page);
  r.Button->setObjectName("btnSelectReasonCodes");
  r.Label = new QLabel(Tr("Расширенн. коды причин изменения сведений о ККТ (ФФД 1.2):"), Page);
  r.Label->setObjectName("lblReasonCodexEx");
  auto* codes = new QHBoxLayout;
  codes->addWidget(r.Edit, 1);
  codes->addWidget(r.Button);
  const int row = Grid->rowCount();
  Grid->addWidget(r.Label, row, 0);
  Grid->addLayout(codes, row, 1);
  QObject::connect(r.Button, &QPushButton::clicked, Page, [Page, edit = r.Edit] {
    Guarded(
        [Page, edit] {
          // The code is read first, so a malformed value in the edit throws before any dialog
          // opens.
          const std::uint32_t code = ReasonCodesOf(edit);
          // The program's dialog, else one of the page's own (tests, a page shown alone).
          std::unique_ptr<TfmReasonCodes> own;
          TfmReasonCodes* dialog = fmReasonCodes;
          if (!dialog) {
            own = std::make_unique<TfmReasonCodes>(Page);
            dialog = own.get();
          }
          dialog->SetCode(code);
          // Only an accepted dialog writes the code back. Cancelling leaves the edit as it was.
          if (Dialogs().exec(dialog) == QDialog::Accepted) edit->setText(QString::number(dialog->GetCode()));
        },
        Page);
  });
  return r;
}

std::uint32_t ReasonCodesOf(const QLineEdit* Edit) {
  const std::string text = Edit->text().toStdString();
  std::uint32_t value = 0;
  // from_chars takes no sign or spaces. For example, "12a" stops at 'a', so the end check fails,
  // and "4294967296" gives result_out_of_range.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw std::runtime_error(
        (Tr("Некорректные расширенные коды причин изменения сведений о ККТ: ") + Edit->text()).toStdString());
  return value;
}

void RequireReasonCodes(std::uint32_t Codes) {
  if (Codes == 0)
    Fail("Внимание!\r\nНе выбрана ни один из расширенных кодов\r\nпричин изменения сведений о "
         "ККТ.\r\nЕсли причины нет в списке, укажите \"32. Иные причины\"");
}

void DigitsOnly(QLineEdit* Edit) {
  // The pattern allows empty text, so the edit can still be left blank. RequireValue is what
  // refuses an empty field.
  Edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Edit));
}

namespace {

void RequireText(const QString& Text, const QString& Name) {
  // Only an empty string fails. A value made only of spaces passes.
  if (Text.isEmpty()) throw std::runtime_error((Tr("Введите значение ") + "\"" + Name + "\"!").toStdString());
}

}  // namespace

// Here Name is translated before it is quoted, whereas the overload for an edit quotes the caption
// as shown.
void RequireValue(const QString& Text, const char* Name) { RequireText(Text, Tr(Name)); }

void RequireValue(const QLineEdit* Edit) { RequireText(Edit->text(), FieldName(Edit)); }

bool AskOkCancel(QWidget* Parent, const QString& Caption, const QString& Text, bool CancelIsDefault) {
  // Returns true only when Ok is chosen. CancelIsDefault makes Cancel the default button instead
  // of Ok.
  return Dialogs().messageBox(Parent, Caption, Text, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
                              CancelIsDefault ? QMessageBox::Cancel : QMessageBox::Ok) == QMessageBox::Ok;
}

bool AskForeignRNM(QWidget* Parent) {
  return AskOkCancel(Parent, Tr("Внимание!"), Tr("Введен некорректный РНМ для данной ККТ\r\nВсе равно продолжить?"));
}

QString AskTextFileName(QWidget* Parent, const QString& Caption, const QString& Suggested, bool Save) {
  const QString filter = "*.txt (*.txt);;*.* (*)";
  // A name saved without an extension gets ".txt", asking before that replaces a file; a file
  // chosen to open is opened as chosen.
  if (Save) return SaveNameWithExt(Parent, Dialogs().saveFileName(Parent, Caption, Suggested, filter), ".txt");
  return Dialogs().openFileName(Parent, Caption, Suggested, filter);
}
