/*
 * Exercises the table page. Three spin boxes address a table, row and field. Each button writes as
 * driver properties only the numbers its command needs, then calls the command, and the answer
 * lands in the memo and the value edit. Tests reach the simulated device's tables through table()
 * to add fields or seed values before a click, and to read them back after it. The save dialog,
 * the confirmation answers, and CSV export and import go through the fixture's scripted dialogs.
 */
#include <QPlainTextEdit>
#include <QSpinBox>

#include "TempDir.h"
#include "PageFixture.h"
#include "behaviours/Tables.h"
#include "fmuTable.h"

using namespace zentor;

namespace {

class TablePageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmTable>();
    ClearJournal();
  }
  // Sets all three boxes even though a command may send only some: GetTableStruct sends the table,
  // GetFieldStruct the table and field, and ReadTable and WriteTable the table, field, then row.
  void address(int table, int row, int field) {
    Find<QSpinBox>(page, "seTableNumber")->setValue(table);
    Find<QSpinBox>(page, "seRowNumber")->setValue(row);
    Find<QSpinBox>(page, "seFieldNumber")->setValue(field);
  }
  Table& table(int n) { return *deviceTables(World::instance().device()).find(n); }
  QString memo() { return Find<QPlainTextEdit>(page, "Memo")->toPlainText(); }
  QString value() { return Edit(page, "edtValue")->text(); }

  TfmTable* page = nullptr;
};

TEST_F(TablePageTest, Defaults) {
  for (const char* se : {"seTableNumber", "seRowNumber", "seFieldNumber"}) EXPECT_EQ(Find<QSpinBox>(page, se)->value(), 1);
  // The value edit starts with a 40-digit sample text.
  EXPECT_EQ(value(), "0123456789012345678901234567890123456789");
  EXPECT_EQ(Edit(page, "edtFileName")->text(), "");
  EXPECT_EQ(Find<QPushButton>(page, "btnInitTable")->toolTip(), "InitTable");
}

TEST_F(TablePageTest, TableStructure) {
  address(2, 1, 1);
  Click(page, "btnGetTableStruct");
  EXPECT_EQ(Actions(), (Strings{"TableNumber=2", "GetTableStruct()"}));
  EXPECT_EQ(memo(), "Название таблицы: Кассиры и администраторы\nКоличество рядов: 30\nКоличество полей: 2");
}

TEST_F(TablePageTest, FieldStructureShowsFourByteLimitsUnsigned) {
  // addIntField returns the new field's number. The limits 2147483648 and 4294967295 lie above the
  // signed 32-bit range, and the memo must show them unsigned, not as negatives.
  const int field = table(3).addIntField("Большое", 4, 0x80000000LL, 0xFFFFFFFFLL);
  address(3, 1, field);
  Click(page, "btnGetFieldStruct");
  EXPECT_EQ(Actions(), (Strings{"TableNumber=3", "FieldNumber=" + std::to_string(field), "GetFieldStruct()"}));
  EXPECT_EQ(memo(),
            "Название поля: Большое\nТип поля: число\nРазмер поля: 4\n"
            "Мин. значение: 2147483648\nМакс. значение: 4294967295");
}

TEST_F(TablePageTest, ReadStringAndNumberFields) {
  address(2, 29, 2);
  Click(page, "btnReadTable");
  EXPECT_EQ(Actions(), (Strings{"TableNumber=2", "FieldNumber=2", "RowNumber=29", "ReadTable()"}));
  EXPECT_EQ(memo(), "Название поля: Имя\nТип поля: строка\nРазмер поля: 64");
  EXPECT_EQ(value(), "АДМИНИСТРАТОР");

  // The field holds 0xFFFFFFF0, which must read back as 4294967280 rather than a negative number.
  const int field = table(3).addIntField("Большое", 4, 0, 0xFFFFFFFFLL, 0xFFFFFFF0LL);
  address(3, 1, field);
  Click(page, "btnReadTable");
  EXPECT_EQ(value(), "4294967280");
}

TEST_F(TablePageTest, WriteSendsTheTextEvenForANumberAndShowsTheValueHeld) {
  address(3, 1, 1);
  // The leading space is kept in ValueOfFieldString. The device stores 12, and the page then shows
  // the value as read back, without the space.
  Edit(page, "edtValue")->setText(" 12");
  Click(page, "btnWriteTable");
  EXPECT_EQ(Actions(),
            (Strings{"TableNumber=3", "FieldNumber=1", "RowNumber=1", "ValueOfFieldString= 12", "WriteTable()"}));
  EXPECT_EQ(memo(),
            "Структура поля:\n    Название поля: Яркость печати\nТип поля: число\n    Размер поля: 1\n"
            "Мин. значение: 1\nМакс. значение: 15");
  EXPECT_EQ(value(), "12");
  EXPECT_EQ(table(3).intAt(1, 1), 12);
}

TEST_F(TablePageTest, AFailureLeavesTheMemoEmptyAndTheValueUnchanged) {
  Find<QPlainTextEdit>(page, "Memo")->setPlainText("old");
  address(3, 1, 1);
  Edit(page, "edtValue")->setText("99");  // above the maximum
  Click(page, "btnWriteTable");
  // The field structure shows a maximum of 15, so the device answers 51. The memo is emptied even
  // though it held text, and the typed value stays.
  EXPECT_EQ(memo(), "");
  EXPECT_EQ(value(), "99");
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");

  for (const char* button : {"btnGetTableStruct", "btnGetFieldStruct", "btnReadTable"}) {
    Find<QPlainTextEdit>(page, "Memo")->setPlainText("old");
    // Table 77 is not defined on the simulated device, so every read command fails with 93 and
    // must leave the value edit alone.
    address(77, 1, 1);
    Click(page, button);
    EXPECT_EQ(memo(), "") << button;
    EXPECT_EQ(value(), "99") << button;
    EXPECT_EQ(PanelText("edtResult"), "(93) Таблица не определена") << button;
  }
}

TEST_F(TablePageTest, InitialisationOnlyAfterYes) {
  // Seeded with 5 so that initialisation, which sets the field to 8, is visible.
  table(3).at(1, 1) = int64_t{5};
  // The first answer is No. Nothing is sent, and the question must be a warning with this caption
  // and text.
  TestDialogs.answers = {QMessageBox::No};
  Click(page, "btnInitTable");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(TestDialogs.messages[0].caption, "Инициализировать таблицы");
  EXPECT_EQ(TestDialogs.messages[0].text, "Вы уверены?");
  EXPECT_EQ(TestDialogs.messages[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(Actions().empty());
  // No is also what a bare Enter answers.
  Click(page, "btnInitTable");
  EXPECT_TRUE(Actions().empty());

  TestDialogs.answers = {QMessageBox::Yes};
  Click(page, "btnInitTable");
  EXPECT_EQ(Actions(), (Strings{"InitTable()"}));
  EXPECT_EQ(table(3).intAt(1, 1), 8);
}

TEST_F(TablePageTest, TableEditorGetsTheWindowHandle) {
  Click(page, "btnShowTablesDlg");
  const Strings a = Actions();
  ASSERT_EQ(a.size(), 2u);
  // The window handle, narrowed to int, goes as ParentWnd before the dialog is called.
  EXPECT_EQ(a[0], "ParentWnd=" + std::to_string(static_cast<int>(page->window()->winId())));
  EXPECT_EQ(a[1], "ShowTablesDlg()");
}

TEST_F(TablePageTest, TheAddedExtensionDoesNotChooseAnExistingFileUnasked) {
  TempDir dir;
  writeAll(dir.path("tables.csv"), "kept");
  Edit(page, "edtFileName")->setText("before.csv");
  // The dialog returns a name without extension, and the page adds .csv. Since tables.csv already
  // exists, the page asks: No keeps the old name and Yes takes the full path.
  TestDialogs.saveFiles = {QString::fromStdString(dir.path("tables"))};
  TestDialogs.answers = {QMessageBox::No};
  Click(page, "btnOpenFile");
  ASSERT_EQ(TestDialogs.messages.size(), 1u);
  EXPECT_EQ(Edit(page, "edtFileName")->text(), "before.csv");
  TestDialogs.saveFiles = {QString::fromStdString(dir.path("tables"))};
  TestDialogs.answers = {QMessageBox::Yes};
  Click(page, "btnOpenFile");
  EXPECT_EQ(Edit(page, "edtFileName")->text().toStdString(), dir.path("tables.csv"));
}

TEST_F(TablePageTest, FileNameFromTheSaveDialogAndPassedAsTyped) {
  TempDir dir;
  TestDialogs.saveFiles = {QString::fromStdString(dir.path("tables"))};
  Click(page, "btnOpenFile");
  const std::string file = dir.path("tables.csv");
  EXPECT_EQ(Edit(page, "edtFileName")->text().toStdString(), file);
  Click(page, "btnOpenFile");  // cancelled
  EXPECT_EQ(Edit(page, "edtFileName")->text().toStdString(), file);
  // Choosing a file sends nothing to the driver.
  EXPECT_TRUE(Actions().empty());

  // The value is exported at 5, then changed to 6, and the import must restore 5, so both commands
  // used the same file.
  table(3).at(1, 1) = int64_t{5};
  Click(page, "btnExportTables");
  EXPECT_EQ(Actions(), (Strings{"FileName=" + file, "ExportTables()"}));
  table(3).at(1, 1) = int64_t{6};
  ClearJournal();
  Click(page, "btnImportTables");
  EXPECT_EQ(Actions(), (Strings{"FileName=" + file, "ImportTables()"}));
  EXPECT_EQ(table(3).intAt(1, 1), 5);

  // An empty name is passed as it is, and the driver's file error -34 reaches the panel.
  Edit(page, "edtFileName")->clear();
  ClearJournal();
  Click(page, "btnExportTables");
  EXPECT_EQ(Actions(), (Strings{"FileName=", "ExportTables()"}));
  EXPECT_EQ(PanelText("edtResult"), "(-34) Ошибка открытия файла");
}

// A file with a bad number is refused whole, and the panel names the line and the field.
TEST_F(TablePageTest, ImportOfABadNumberNamesItsLineAndField) {
  TempDir dir;
  const std::string file = dir.path("tables.csv");
  writeAll(file, "Table,Row,Field,Value\r\n3,1,1,5\r\n3,1,2,abc\r\n");
  Edit(page, "edtFileName")->setText(QString::fromStdString(file));
  const int64_t before = table(3).intAt(1, 1);
  ClearJournal();
  Click(page, "btnImportTables");
  EXPECT_EQ(Actions(), (Strings{"FileName=" + file, "ImportTables()"}));
  EXPECT_EQ(PanelText("edtResult"),
            "(-3) Некорректное значение параметра: строка 3, таблица 3, ряд 1, поле 2 «Скорость печати»: \"abc\" не число");
  EXPECT_EQ(table(3).intAt(1, 1), before);
}

}  // namespace
