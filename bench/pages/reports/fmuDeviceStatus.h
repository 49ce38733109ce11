#pragma once
// TfmDeviceStatus ("Запросы"): the long and short status, device metrics, model
// parameters, error texts, driver version and serial number, each written into one
// read-only memo with every flag and mode decoded; also the reset of the device's state
// and the driver's own tables dialog.

#include <QString>
#include <string>

#include "untPages.h"
#include "untStatusMemo.h"

class QPlainTextEdit;
class QPushButton;

class TfmDeviceStatus : public TPage {
  Q_OBJECT
 public:
  explicit TfmDeviceStatus(QWidget* parent = nullptr);

  void btnEcrStatusClick();
  void btnShortEcrStatusClick();
  void btnDeviceMetricsClick();
  void btnGetModelParamsClick();
  void btnErrorListClick();
  void btnDriverVersionClick();
  void btnResetPrinterClick();
  void btnTablesClick();
  void btnSerialClick();

  // Texts of the status values.
  static QString PortNumToStr(int Value);
  static QString FMRecordTypeToStr(int Value);
  static int GetKeysCount(int Status);
  static QString UpdateKeysErrorCodeToStr(int Code, int Status);
  static QString UpdateKeysStatusToStr(int Status);

 private:
  // The flags of ECRFlags; HasFN decides the electronic journal's rows.
  void AddDeviceFlags(bool HasFN);
  void AddSKNOStatus(int Status);
  // The status lines, shown together once written; the caret goes to the start after.
  void AddEcrStatus();
  void AddShortEcrStatus();
  void CaretToStart();

  QPlainTextEdit* Memo;
  TMemoLines FLines;
  QPushButton* btnEcrStatus;
  QPushButton* btnShortEcrStatus;
  QPushButton* btnDeviceMetrics;
  QPushButton* btnGetModelParams;
  QPushButton* btnErrorList;
  QPushButton* btnDriverVersion;
  QPushButton* btnResetPrinter;
  QPushButton* btnTables;
  QPushButton* btnSerial;
};

