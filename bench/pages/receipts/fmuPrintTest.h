#pragma once
// TfmPrintTest ("Тесты"): a print job repeated under the driver's port lock with live
// statistics, a print-speed test and a test print of every device font.

#include <atomic>

#include "untPageControls.h"
#include "untPages.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TfmPrintTest : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintTest(QWidget* parent = nullptr);

  // The lock test's "Начать" / "Прервать" follow its own state whatever another action did;
  // the speed test's "Прервать" is enabled only while that test runs.
  void EnableButtons(bool Value) override;

  void btnStartPrintWithLockClick();
  void btnStopPrintWithLockClick();
  void btnStartSpeedPrintTestClick();
  void btnFontsClick();

 private:
  void UpdateLockButtons();

  bool FLockRunning = false;

  QPushButton* btnStartPrintWithLock;
  QPushButton* btnStopPrintWithLock;
  QCheckBox* chbStopOnError;
  TLoopStatLabels Stats;
  QSpinBox* sePrintCount;
  QLabel* lblPrintSpeed;
  QPushButton* btnStartSpeedPrintTest;
  QPushButton* btnStopSpeedPrintTest;
  QPushButton* btnFonts;
};
