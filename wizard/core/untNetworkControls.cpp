#include "untNetworkControls.h"

#include <QRegularExpressionValidator>

#include "SysUtils.h"
#include "untChecks.h"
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

int PortOf(const QLineEdit* Edit) {
  const int port = StrToIntDef(Edit->text().trimmed().toStdString(), 0);
  if (port < 1 || port > 65535) FieldError(Edit, Edit->text(), Tr("Нужен номер порта от 1 до 65535"));
  return port;
}

namespace {

// A text the register keeps on one line holds no control character: its lines would break
// on the register's documents.
const char* const kOneLine = "Без перевода строки, табуляции и других управляющих символов";

// The text as the error quotes it: its control characters visible.
QString Quoted(const QString& Text) { return QString::fromStdString(ShowControlChars(Text.toStdString())); }

// Why a text the register keeps on one line cannot be taken, or empty when it can.
QString OneLineRefusal(const QString& Text) { return IsOneLineText(Text.toStdString()) ? QString() : Tr(kOneLine); }

// Why row 1's Field cannot take Text, or empty when it can: a control character, or more
// characters than the register gives the field.
QString Refusal(const QString& Text, TRegField Field) {
  if (QString why = OneLineRefusal(Text); !why.isEmpty()) return why;
  const int size = TableFieldSize(Field);
  return Text.toUcs4().size() > size ? Tr("Не более %1 символов").arg(size) : QString();
}

}  // namespace

void CheckOneLine(const QLineEdit* Edit) {
  if (const QString why = OneLineRefusal(Edit->text()); !why.isEmpty()) FieldError(Edit, Quoted(Edit->text()), why);
}

void CheckFitsField(const QLineEdit* Edit, TRegField Field) {
  if (const QString why = Refusal(Edit->text(), Field); !why.isEmpty()) FieldError(Edit, Quoted(Edit->text()), why);
}

void CheckFitsField(const QString& Name, const QString& Text, TRegField Field) {
  if (const QString why = Refusal(Text, Field); !why.isEmpty()) FieldError(Name, Quoted(Text), why);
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
  return AddCaption(Page, Grid, LabelName, Caption, Control, Qt::AlignLeft);
}

std::array<int, 4> ReadOctets(TRegField First) {
  std::array<int, 4> out{};
  for (int i = 0; i < 4; ++i) out[i] = TableReadInt(OctetField(First, i));
  return out;
}

void WriteOctets(TRegField First, const std::array<int, 4>& Value) {
  for (int i = 0; i < 4; ++i) TableWriteValue(OctetField(First, i), Value[i]);
}
