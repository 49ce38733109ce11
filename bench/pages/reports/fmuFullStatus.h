#pragma once
// TfmFullStatus ("Полное состояние"): everything the device reports in one text: the long
// and short status, the device metrics, every field of every table, all cash and all
// operation registers. The operator can stop the dump; the memo can be saved as text.

#include <QString>
#include <atomic>

#include "untPages.h"
#include "untStatusMemo.h"

class QPlainTextEdit;
class QPushButton;

class TfmFullStatus : public TPage {
  Q_OBJECT
 public:
  explicit TfmFullStatus(QWidget* parent = nullptr);

  void btnFullEcrStatusClick();
  void btnSaveToFileClick();

 private:
  void CaretToStart();
  // Lets the window work, ends the dump when "Прервать" was pressed, then Check.
  void Check2(int ResultCode);
  bool HasFN();

  void AddFullStatus();
  void AddShortStatus();
  void AddDeviceFlags();
  void AddDeviceMetrics();
  void AddTables();
  // 0, or the first failing result code.
  int AddTable(int Number);
  void AddCashTotalizers();
  void AddOperationRegisters();

  QPlainTextEdit* Memo;
  TMemoLines FLines;
  QPushButton* btnFullEcrStatus;
  QPushButton* btnSaveToFile;
  QPushButton* btnInterrupt;
  // Whether the device has an FN, read once a dump when first needed.
  int FHasFN = -1;
  // The running dump's loop.
  TPageLoop* FLoop = nullptr;
};
