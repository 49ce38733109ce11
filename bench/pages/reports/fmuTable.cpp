#include "fmuTable.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdint>

#include "LangUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

QString Line(const char* Caption, const QString& Value) { return GetRes(Caption) + ": " + Value; }
QString Line(const char* Caption, int Value) { return Line(Caption, QString::number(Value)); }
// Limits of four-byte fields go past the signed range; the driver hands over the bits.
QString LineU(const char* Caption, int Value) { return Line(Caption, QString::number(static_cast<uint32_t>(Value))); }

QString TypeLine(bool IsString) { return IsString ? GetRes("Тип поля: строка") : GetRes("Тип поля: число"); }

// The field structure the driver answered last.
QStringList FieldLines(TDriver& d) {
  const bool isString = d.FieldType();
  QStringList lines{Line("Название поля", QString::fromStdString(d.FieldName())), TypeLine(isString),
                    Line("Размер поля", d.FieldSize())};
  if (!isString) lines << LineU("Мин. значение", d.MINValueOfField()) << LineU("Макс. значение", d.MAXValueOfField());
  return lines;
}

// The field's value as the driver holds it now: text, or the number unsigned.
QString FieldValue(TDriver& d) {
  if (d.FieldType()) return QString::fromStdString(d.ValueOfFieldString());
  return QString::number(static_cast<uint32_t>(d.ValueOfFieldInteger()));
}

}  // namespace

TfmTable::TfmTable(QWidget* parent) : TPage(parent) {
  setObjectName("fmTable");
  setWindowTitle(GetRes("Таблицы"));

  seTableNumber = SpinEdit("seTableNumber", "TableNumber", 1);
  seRowNumber = SpinEdit("seRowNumber", "RowNumber", 1);
  seFieldNumber = SpinEdit("seFieldNumber", "FieldNumber", 1);
  edtValue = Named(new QLineEdit("0123456789012345678901234567890123456789"), "edtValue", "ValueOfFieldString");
  edtFileName = Named(new QLineEdit, "edtFileName", "FileName");
  Memo = Named(new QPlainTextEdit, "Memo");
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto button = [](const char* Name, const char* Caption, const char* Method) {
    return Named(new QPushButton(GetRes(Caption)), Name, Method);
  };
  btnGetTableStruct = button("btnGetTableStruct", "Получить структуру таблицы", "GetTableStruct");
  btnGetFieldStruct = button("btnGetFieldStruct", "Получить структуру поля", "GetFieldStruct");
  btnReadTable = button("btnReadTable", "Прочитать таблицу", "ReadTable");
  btnWriteTable = button("btnWriteTable", "Записать таблицу", "WriteTable");
  btnInitTable = button("btnInitTable", "Инициализировать таблицы", "InitTable");
  btnShowTablesDlg = button("btnShowTablesDlg", "Редактирование таблиц...", "ShowTablesDlg");
  btnOpenFile = Named(new QPushButton("..."), "btnOpenFile");
  btnExportTables = button("btnExportTables", "Сохранить таблицы в файл", "ExportTables");
  btnImportTables = button("btnImportTables", "Загрузить таблицы из файла", "ImportTables");

  auto* grid = new QGridLayout(this);
  grid->addWidget(Memo, 0, 0, 1, 3);
  int row = 1;
  auto addInput = [&](const char* Caption, QWidget* Input) {
    auto* label = new QLabel(GetRes(Caption));
    label->setBuddy(Input);
    grid->addWidget(label, row, 0);
    grid->addWidget(Input, row, 1, 1, 2);
    ++row;
  };
  addInput("Номер таблицы:", seTableNumber);
  addInput("Номер ряда:", seRowNumber);
  addInput("Номер поля:", seFieldNumber);
  addInput("Значение:", edtValue);
  auto* lblFileName = new QLabel(GetRes("Имя файла:"));
  lblFileName->setBuddy(edtFileName);
  grid->addWidget(lblFileName, row, 0);
  grid->addWidget(edtFileName, row, 1);
  grid->addWidget(btnOpenFile, row, 2);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {btnGetTableStruct, btnGetFieldStruct, btnReadTable, btnWriteTable, btnInitTable,
                         btnShowTablesDlg})
    buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(btnExportTables);
  buttons->addWidget(btnImportTables);
  grid->addLayout(buttons, 0, 3, row + 1, 1);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(1, 1);

  ConnectAction(btnGetTableStruct, &TfmTable::btnGetTableStructClick);
  ConnectAction(btnGetFieldStruct, &TfmTable::btnGetFieldStructClick);
  ConnectAction(btnReadTable, &TfmTable::btnReadTableClick);
  ConnectAction(btnWriteTable, &TfmTable::btnWriteTableClick);
  ConnectAction(btnInitTable, &TfmTable::btnInitTableClick);
  ConnectAction(btnShowTablesDlg, &TfmTable::btnShowTablesDlgClick);
  connect(btnOpenFile, &QPushButton::clicked, this, [this] { Guarded([this] { btnOpenFileClick(); }, this); });
  ConnectAction(btnExportTables, &TfmTable::btnExportTablesClick);
  ConnectAction(btnImportTables, &TfmTable::btnImportTablesClick);
}

void TfmTable::btnGetTableStructClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setTableNumber(seTableNumber->value());
  if (d.GetTableStruct() != 0) return;
  Memo->setPlainText(QStringList{Line("Название таблицы", QString::fromStdString(d.TableName())),
                                 Line("Количество рядов", d.RowNumber()), Line("Количество полей", d.FieldNumber())}
                         .join('\n'));
}

void TfmTable::btnGetFieldStructClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setTableNumber(seTableNumber->value());
  d.setFieldNumber(seFieldNumber->value());
  if (d.GetFieldStruct() != 0) return;
  Memo->setPlainText(FieldLines(d).join('\n'));
}

void TfmTable::btnReadTableClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setTableNumber(seTableNumber->value());
  d.setFieldNumber(seFieldNumber->value());
  d.setRowNumber(seRowNumber->value());
  if (d.ReadTable() != 0) return;
  Memo->setPlainText(FieldLines(d).join('\n'));
  edtValue->setText(FieldValue(d));
}

void TfmTable::btnWriteTableClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setTableNumber(seTableNumber->value());
  d.setFieldNumber(seFieldNumber->value());
  d.setRowNumber(seRowNumber->value());
  // Number fields too: the driver converts the text.
  d.setValueOfFieldString(edtValue->text().toStdString());
  if (d.WriteTable() != 0) return;
  const bool isString = d.FieldType();
  QStringList lines{GetRes("Структура поля") + ":",
                    "    " + Line("Название поля", QString::fromStdString(d.FieldName())), TypeLine(isString),
                    "    " + Line("Размер поля", d.FieldSize())};
  if (!isString) lines << LineU("Мин. значение", d.MINValueOfField()) << LineU("Макс. значение", d.MAXValueOfField());
  Memo->setPlainText(lines.join('\n'));
  edtValue->setText(FieldValue(d));
}

void TfmTable::btnInitTableClick() {
  // No is the default: every setting of the register is lost on Yes.
  const auto answer = Dialogs().messageBox(this, GetRes("Инициализировать таблицы"), GetRes("Вы уверены?"),
                                           QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  Driver().InitTable();
}

void TfmTable::btnShowTablesDlgClick() {
  TDriver& d = Driver();
  // The top-level window: a native handle for a child inside a scroll area would break its drawing.
  d.setParentWnd(static_cast<int>(window()->winId()));
  d.ShowTablesDlg();
}

void TfmTable::btnOpenFileClick() {
  QString name = Dialogs().saveFileName(this, QString(), edtFileName->text(), "CSV (*.csv);;ALL (*.*)");
  if (name.isEmpty()) return;
  // The dialog's default extension.
  if (QFileInfo(name).suffix().isEmpty()) name += ".csv";
  edtFileName->setText(name);
}

void TfmTable::btnExportTablesClick() {
  TDriver& d = Driver();
  d.setFileName(edtFileName->text().toStdString());
  d.ExportTables();
}

void TfmTable::btnImportTablesClick() {
  TDriver& d = Driver();
  d.setFileName(edtFileName->text().toStdString());
  d.ImportTables();
}
