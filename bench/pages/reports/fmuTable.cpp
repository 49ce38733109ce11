/*
 * Works the register's settings tables from one page. The structure, read and write handlers copy
 * the table, field and, where needed, row numbers from the spin boxes into the driver from
 * Driver() and call one driver method. Only when that method returns 0 do they fill the memo, and
 * sometimes the value edit, from the driver's answer properties. The anonymous helpers turn those
 * properties into caption-and-value lines, and they show number limits and number values unsigned.
 * Initialisation, the driver's own editor, export and import hand over at most the file name and
 * leave the rest to the driver.
 */
#include "fmuTable.h"

#include <QFileInfo>
#include <QGridLayout>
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

// Each memo line is the caption passed through GetRes, a colon and the value; the int overload
// writes the number in decimal, so a field size of 8 ends in ": 8".
QString Line(const char* Caption, const QString& Value) { return GetRes(Caption) + ": " + Value; }
QString Line(const char* Caption, int Value) { return Line(Caption, QString::number(Value)); }
// Limits of four-byte fields go past the signed range; the driver hands over the bits.
QString LineU(const char* Caption, int Value) { return Line(Caption, QString::number(static_cast<uint32_t>(Value))); }

// The bool is the driver's FieldType as the helpers below read it, where true means a string
// field.
QString TypeLine(bool IsString) { return IsString ? GetRes("Тип поля: строка") : GetRes("Тип поля: число"); }

// The field structure the driver answered last.
QStringList FieldLines(TDriver& d) {
  // FieldType is read once here and decides both the type line and whether limit lines follow.
  const bool isString = d.FieldType();
  QStringList lines{Line("Название поля", QString::fromStdString(d.FieldName())), TypeLine(isString),
                    Line("Размер поля", d.FieldSize())};
  // Only number fields get limit lines; through LineU a limit the driver hands over as -1 shows as
  // 4294967295, not as a negative number.
  if (!isString) lines << LineU("Мин. значение", d.MINValueOfField()) << LineU("Макс. значение", d.MAXValueOfField());
  return lines;
}

// The field's value as the driver holds it now: text, or the number unsigned.
QString FieldValue(TDriver& d) {
  // A string field's text comes back unchanged; a number is cast to unsigned like the limits, so
  // value and range are shown the same way.
  if (d.FieldType()) return QString::fromStdString(d.ValueOfFieldString());
  return QString::number(static_cast<uint32_t>(d.ValueOfFieldInteger()));
}

}  // namespace

// The order is needed: CreateLayout places the spin boxes, edits, memo and buttons, so it runs
// only after CreateInputs and CreateButtons have set those members.
TfmTable::TfmTable(QWidget* parent) : TPage(parent, "fmTable", "Таблицы") {
  CreateInputs();
  CreateButtons();
  CreateLayout();
}

void TfmTable::CreateInputs() {
  seTableNumber = SpinEdit("seTableNumber", "TableNumber", 1);
  seRowNumber = SpinEdit("seRowNumber", "RowNumber", 1);
  seFieldNumber = SpinEdit("seFieldNumber", "FieldNumber", 1);
  edtValue = PageEdit("edtValue", "ValueOfFieldString", "0123456789012345678901234567890123456789");
  edtFileName = PageEdit("edtFileName", "FileName");
  Memo = ResultMemo("Memo", 0);
}

void TfmTable::CreateButtons() {
  btnGetTableStruct = ActionButton("btnGetTableStruct", "Получить структуру таблицы", "GetTableStruct",
                                   &TfmTable::btnGetTableStructClick);
  btnGetFieldStruct = ActionButton("btnGetFieldStruct", "Получить структуру поля", "GetFieldStruct",
                                   &TfmTable::btnGetFieldStructClick);
  btnReadTable = ActionButton("btnReadTable", "Прочитать таблицу", "ReadTable", &TfmTable::btnReadTableClick);
  btnWriteTable = ActionButton("btnWriteTable", "Записать таблицу", "WriteTable", &TfmTable::btnWriteTableClick);
  btnInitTable = ActionButton("btnInitTable", "Инициализировать таблицы", "InitTable", &TfmTable::btnInitTableClick);
  btnShowTablesDlg = ActionButton("btnShowTablesDlg", "Редактирование таблиц...", "ShowTablesDlg",
                                  &TfmTable::btnShowTablesDlgClick);
  // Choosing a file name is no driver action.
  btnOpenFile = PageButton("btnOpenFile", "...");
  ConnectGuarded(btnOpenFile, &TfmTable::btnOpenFileClick);
  btnExportTables = ActionButton("btnExportTables", "Сохранить таблицы в файл", "ExportTables",
                                 &TfmTable::btnExportTablesClick);
  btnImportTables = ActionButton("btnImportTables", "Загрузить таблицы из файла", "ImportTables",
                                 &TfmTable::btnImportTablesClick);
}

void TfmTable::CreateLayout() {
  auto* grid = new QGridLayout(this);
  // The memo fills the first row across columns 0 to 2, leaving column 3 for the button column
  // added below.
  grid->addWidget(Memo, 0, 0, 1, 3);
  // Input rows start under the memo; AddRow takes row by reference and moves it on past each row
  // it adds.
  int row = 1;
  AddRow(grid, row, "Номер таблицы:", seTableNumber);
  AddRow(grid, row, "Номер ряда:", seRowNumber);
  AddRow(grid, row, "Номер поля:", seFieldNumber);
  AddRow(grid, row, "Значение:", edtValue);
  AddRow(grid, row, "Имя файла:", edtFileName, btnOpenFile);

  auto* buttons = ButtonColumn({btnGetTableStruct, btnGetFieldStruct, btnReadTable, btnWriteTable, btnInitTable,
                                btnShowTablesDlg});
  buttons->addWidget(btnExportTables);
  buttons->addWidget(btnImportTables);
  // With row now past the last input row, a span of row rows from 0 puts the button column beside
  // the memo and every input row.
  grid->addLayout(buttons, 0, 3, row, 1);
  // Extra height goes to the memo row and extra width to column 1, where the inputs sit.
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(1, 1);
}

void TfmTable::btnGetTableStructClick() {
  TDriver& d = Driver();
  // Cleared first, so a failed call leaves the memo empty rather than showing an older answer.
  Memo->clear();
  d.setTableNumber(seTableNumber->value());
  // Any nonzero result ends here with the memo empty; on 0 the driver's RowNumber and FieldNumber
  // are the table's counts as answered, not the spin box values, since neither was set.
  if (d.GetTableStruct() != 0) return;
  Memo->setPlainText(QStringList{Line("Название таблицы", QString::fromStdString(d.TableName())),
                                 Line("Количество рядов", d.RowNumber()), Line("Количество полей", d.FieldNumber())}
                         .join('\n'));
}

void TfmTable::btnGetFieldStructClick() {
  TDriver& d = Driver();
  Memo->clear();
  // A structure query needs only the table and field numbers; the row spin box is not sent.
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
  // ReadTable runs only after the table, field and row numbers are all set.
  if (d.ReadTable() != 0) return;
  Memo->setPlainText(FieldLines(d).join('\n'));
  // The value edit changes only on success, so after a failed read it still shows its earlier
  // text.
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
  // On success the memo shows the field structure under a heading, and the value edit is refilled
  // from the driver, so it shows the value the driver holds after the write, not the typed text.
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
  // Any answer other than Yes leaves the tables untouched.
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
  // The dialog's default extension; an existing file of that name is not replaced unasked.
  const QString name = SaveNameWithExt(
      this, Dialogs().saveFileName(this, QString(), edtFileName->text(), "CSV (*.csv);;ALL (*.*)"), ".csv");
  // An empty name leaves the field as it was.
  if (name.isEmpty()) return;
  edtFileName->setText(name);
}

void TfmTable::btnExportTablesClick() {
  TDriver& d = Driver();
  // The field's text goes to the driver as typed, even when empty; the driver writes the file
  // itself.
  d.setFileName(edtFileName->text().toStdString());
  d.ExportTables();
}

void TfmTable::btnImportTablesClick() {
  TDriver& d = Driver();
  // Import reads the same FileName property as export, so one typed name serves both directions.
  d.setFileName(edtFileName->text().toStdString());
  d.ImportTables();
}
