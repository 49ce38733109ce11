#pragma once
// TfmDump ("Дамп"): a downloaded memory dump as a hexadecimal grid, 16 bytes a row; it
// saves the dump and compares it with a reference file.

#include <QDialog>
#include <string>

#include "BaseForm.h"

class QPushButton;
class QTableView;
class TDumpModel;

struct TDeviceRec {
  int Code = 0;
  QString Description;
};

// Asks for a file name and writes the dump's bytes into it; nothing when cancelled. The
// file is replaced only once it is written whole.
void SaveDumpFile(QWidget* Parent, const std::string& Dump);

class TfmDump : public QDialog, public TBaseForm {
  Q_OBJECT
 public:
  explicit TfmDump(QWidget* Owner);

  void SetDump(const std::string& Dump, const TDeviceRec& Device);
  // Fills the grid from the dump.
  void UpdatePage();
  void btnSaveClick();
  void btnCompareClick();

 private:
  std::string FDump;
  TDeviceRec FDevice;
  TDumpModel* FModel;
  QTableView* Grid;
  QPushButton* btnSave;
  QPushButton* btnCompare;
};

// Shows the dump modally in a TfmDump owned by Owner.
void ShowDumpDlg(QWidget* Owner, const std::string& Dump, const TDeviceRec& Device);
