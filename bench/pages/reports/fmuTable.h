#pragma once
// TfmTable ("Таблицы"): single fields of the register's settings tables (structure,
// read, write), initialisation of all tables, the driver's own table editor, and the
// tables saved to or loaded from a file whose format belongs to the driver.

#include "untPages.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmTable : public TPage {
  Q_OBJECT
 public:
  explicit TfmTable(QWidget* parent = nullptr);

  void btnGetTableStructClick();
  void btnGetFieldStructClick();
  void btnReadTableClick();
  void btnWriteTableClick();
  void btnInitTableClick();
  void btnShowTablesDlgClick();
  void btnOpenFileClick();
  void btnExportTablesClick();
  void btnImportTablesClick();

 private:
  void CreateInputs();
  void CreateButtons();
  void CreateLayout();

  QSpinBox* seTableNumber;
  QSpinBox* seRowNumber;
  QSpinBox* seFieldNumber;
  QLineEdit* edtValue;
  QLineEdit* edtFileName;
  QPlainTextEdit* Memo;
  QPushButton* btnGetTableStruct;
  QPushButton* btnGetFieldStruct;
  QPushButton* btnReadTable;
  QPushButton* btnWriteTable;
  QPushButton* btnInitTable;
  QPushButton* btnShowTablesDlg;
  QPushButton* btnOpenFile;
  QPushButton* btnExportTables;
  QPushButton* btnImportTables;
};
