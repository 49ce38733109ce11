#include "untNetworkControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVariant>

#include "SysUtils.h"
#include "untDriverObject.h"
#include "untPages.h"
#include "untWizardControls.h"

TIPAddressEdit::TIPAddressEdit(const QString& Name, QWidget* parent) : QLineEdit(parent) {
  setObjectName(Name);
  setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}(\\.[0-9]{0,3}){0,3}"), this));
  setFixedWidth(160);
}

std::array<int, 4> TIPAddressEdit::Octets() const {
  const QStringList parts = text().trimmed().split('.');
  std::array<int, 4> out{};
  bool valid = parts.size() == 4;
  for (int i = 0; valid && i < 4; ++i) {
    bool ok = false;
    out[i] = parts[i].toInt(&ok);
    valid = ok && !parts[i].isEmpty() && out[i] >= 0 && out[i] <= 255;
  }
  if (!valid) FieldError(this, text(), Tr("Нужен IP адрес вида 192.168.1.10"));
  return out;
}

QString FieldName(const QWidget* Control) {
  const QLabel* label = CaptionOf(const_cast<QWidget*>(Control));
  QString name = label ? label->text() : Control->objectName();
  if (name.endsWith(':')) name.chop(1);
  return name;
}

void FieldError(const QWidget* Control, const QString& Text, const QString& Expected) {
  QString message = Tr("Некорректное значение поля") + " \"" + FieldName(Control) + "\"";
  // A masked field (a password) is never shown.
  const auto* edit = qobject_cast<const QLineEdit*>(Control);
  if (!edit || edit->echoMode() == QLineEdit::Normal) message += ": \"" + Text + "\"";
  throw EConvertError((message + "\n" + Expected).toStdString());
}

int PortOf(const QLineEdit* Edit) {
  const int port = StrToIntDef(Edit->text().trimmed().toStdString(), 0);
  if (port < 1 || port > 65535) FieldError(Edit, Edit->text(), Tr("Нужен номер порта от 1 до 65535"));
  return port;
}

void CheckFitsField(const QLineEdit* Edit, int Table, int Field) {
  auto& d = DriverObject();
  d.setTableNumber(Table);
  d.setRowNumber(1);
  d.setFieldNumber(Field);
  CheckDriverResult(d.GetFieldStruct());
  const int size = d.FieldSize();
  if (Edit->text().toUcs4().size() > size) FieldError(Edit, Edit->text(), Tr("Не более %1 символов").arg(size));
}

void TIPAddressEdit::SetOctets(const std::array<int, 4>& Value) {
  setText(QString::fromStdString(Format("%d.%d.%d.%d", Value[0], Value[1], Value[2], Value[3])));
}

QLineEdit* NewPortEdit(QWidget* Page, const QString& Text) {
  auto* edit = new QLineEdit(Text, Page);
  edit->setObjectName("edtTCPPort");
  DigitsOnly(edit);
  edit->setFixedWidth(160);
  return edit;
}

QLabel* AddLabeledRow(QGridLayout* Grid, QWidget* Page, const char* LabelName, const QString& Caption,
                      QWidget* Control) {
  auto* label = new QLabel(Caption, Page);
  label->setObjectName(LabelName);
  label->setBuddy(Control);
  Control->setProperty("captionLabel", QVariant::fromValue<QObject*>(label));
  const int row = Grid->rowCount();
  Grid->addWidget(label, row, 0);
  Grid->addWidget(Control, row, 1, Qt::AlignLeft);
  return label;
}

std::array<int, 4> ReadOctets(int Table, int FirstField) {
  std::array<int, 4> out{};
  for (int i = 0; i < 4; ++i) out[i] = TableReadInt(Table, 1, FirstField + i);
  return out;
}

void WriteOctets(int Table, int FirstField, const std::array<int, 4>& Value) {
  for (int i = 0; i < 4; ++i) TableWriteValue(Table, 1, FirstField + i, Value[i]);
}
