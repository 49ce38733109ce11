#include "untStatusMemo.h"

#include <QFont>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <cmath>

#include "LangUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untTypes.h"

void TMemoLines::Clear() {
  FMemo->clear();
  FCount = 0;
  FPending.clear();
}

void TMemoLines::Add(const QString& Line) {
  if (FUpdate > 0) {
    FPending << Line;
    return;
  }
  Append(Line);
  ++FCount;
}

void TMemoLines::BeginUpdate() { ++FUpdate; }

void TMemoLines::EndUpdate() {
  if (FUpdate == 0 || --FUpdate > 0 || FPending.isEmpty()) return;
  Append(FPending.join('\n'));
  FCount += static_cast<int>(FPending.size());
  FPending.clear();
}

void TMemoLines::AddLineWidth(const QString& Name, const QString& Value, int Width) {
  AddMemoLine(NameValue(Name, Value, Width));
}

void TMemoLines::AddLine(const char* Name, const QString& Value) { AddLineWidth(GetRes(Name), Value, FShape.LineWidth); }
void TMemoLines::AddLine(const char* Name, const std::string& Value) { AddLine(Name, QString::fromStdString(Value)); }
void TMemoLines::AddLine(const char* Name, int Value) { AddLine(Name, QString::number(Value)); }

void TMemoLines::AddBool(const char* Name, bool Value) {
  AddLineWidth(GetRes(Name), QString::fromStdString(BoolToYesNo(Value)), FShape.BoolWidth);
}

void TMemoLines::AddSeparator() { AddMemoLine(QString(FShape.SeparatorLength, '-')); }

void TMemoLines::AddHeading(const char* Title) {
  Add(QString());
  AddSeparator();
  Add(GetRes(Title));
  AddSeparator();
}

QStringList TMemoLines::Lines() const {
  QStringList lines;
  if (FCount > 0) lines = FMemo->toPlainText().split('\n');
  return lines + FPending;
}

void TMemoLines::Append(const QString& Text) {
  // The document itself cannot tell one empty line from none, so the count decides.
  QTextCursor cursor(FMemo->document());
  cursor.movePosition(QTextCursor::End);
  if (FCount > 0) cursor.insertBlock();
  cursor.insertText(Text);
}

QPlainTextEdit* CreateStatusMemo(QWidget* Parent, int PixelSize) {
  auto* memo = new QPlainTextEdit(Parent);
  memo->setObjectName("Memo");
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

QString NameValue(const QString& Name, const QString& Value, int Width) {
  return Name.leftJustified(Width) + ": " + Value;
}

std::vector<TFlagRow> DeviceFlagRows(TDriver& d, bool HasFN) {
  std::vector<TFlagRow> rows{
      {"Увеличенная точность количества", d.QuantityPointPosition()},
      {"Бумага на выходе из накопителя", d.PresenterOut()},
      {"Бумага на входе в накопитель", d.PresenterIn()},
  };
  if (!HasFN) rows.push_back({"ЭКЛЗ почти заполнена", d.IsEKLZOverflow()});
  rows.insert(rows.end(), {
                              {"Денежный ящик открыт", d.IsDrawerOpen()},
                              {"Крышка корпуса поднята", d.LidPositionSensor()},
                              {"Рычаг термоголовки чека опущен", d.ReceiptRibbonLever()},
                              {"Рычаг термоголовки журнала опущен", d.JournalRibbonLever()},
                              {"Оптический датчик чека", d.ReceiptRibbonOpticalSensor()},
                              {"Оптический датчик журнала", d.JournalRibbonOpticalSensor()},
                          });
  if (!HasFN) rows.push_back({"ЭКЛЗ есть", d.EKLZIsPresent()});
  rows.insert(rows.end(), {
                              {"2 знака после запятой в цене", d.PointPosition()},
                              {"Нижний датчик ПД", d.SlipDocumentIsPresent()},
                              {"Верхний датчик ПД", d.SlipDocumentIsMoving()},
                              {"Рулон чековой ленты", d.ReceiptRibbonIsPresent()},
                              {"Рулон контрольной ленты", d.JournalRibbonIsPresent()},
                          });
  return rows;
}

std::vector<TFlagRow> FMFlagRows(TDriver& d) {
  return {
      {"24 часа в ФП кончились", d.IsFM24HoursOver()},
      {"Смена в ФП открыта", d.IsFMSessionOpen()},
      {"Последняя запись в ФП повреждена", d.IsLastFMRecordCorrupted()},
      {"Батарея ФП заряжена более 80 %", !d.IsBatteryLow()},
      {"Переполнение ФП", d.FMOverflow()},
      {"ФП2 есть", d.FM2IsPresent()},
      {"ФП1 есть", d.FM1IsPresent()},
  };
}

QStringList DeviceMetricsLines(TDriver& d, bool WithCodePageText) {
  QString codePage = QString::number(d.UCodePage());
  if (WithCodePageText) codePage += ", " + QString::fromStdString(d.UCodePageText());
  return {
      GetRes(" Кодовая страница    : ") + codePage,
      GetRes(" Описание устройства : ") + QString::fromStdString(d.UDescription()),
      GetRes(" Версия протокола    : ") + QString::number(d.UMajorProtocolVersion()),
      GetRes(" Подверсия протокола : ") + QString::number(d.UMinorProtocolVersion()),
      GetRes(" Тип устройства      : ") + QString::number(d.UMajorType()),
      GetRes(" Подтип устройства   : ") + QString::number(d.UMinorType()),
      GetRes(" Модель устройства   : ") + QString::number(d.UModel()),
  };
}

namespace {

// The long time format without a time zone, which a register's clock does not have.
QString LongTimeFormat() {
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format.remove('t');
  return format.trimmed();
}

}  // namespace

namespace StatusText {

QString TimeToStr(zentor::TDateTime Value) {
  return QLocale().toString(DriverToDateTime(Value).time(), LongTimeFormat());
}

QString VarDateTimeToStr(zentor::TDateTime Value) {
  const bool hasDate = std::trunc(Value.value) != 0;
  const bool hasTime = Value.value != std::trunc(Value.value);
  if (!hasDate && hasTime) return TimeToStr(Value);
  if (!hasTime) return DateToStr(Value);
  return DateToStr(Value) + ' ' + TimeToStr(Value);
}

QString FloatToStr(double Value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(Value, 'g', 15);
}

QString FloatToStrF(double Value, int Decimals) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(Value, 'f', Decimals);
}

}  // namespace StatusText
