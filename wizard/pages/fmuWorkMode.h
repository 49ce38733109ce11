#pragma once
// TfmWorkMode: tax systems, work modes, extended work modes, agent signs, the automatic
// device number, the re-registration reasons and the register's time zone.

#include <cstdint>

#include "untPages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The hint of a time-zone entry: the zone's heading and its regions; Zone from 1 to 11.
QString TimeZoneDescription(int Zone);

class TfmWorkMode : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmWorkMode(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;
  void ClearEntries() override;

  void UpdateAutomatNumberEdit();
  bool CheckOSUSupport();

 private:
  static constexpr int kTaxBits[5] = {0, 1, 2, 4, 5};
  void cbTimeZoneChange();
  static unsigned GetBits(QCheckBox* const* Boxes, int Count);
  // A row of boxes through the job, each flag by box index: the boxes the user has seen
  // enabled (offered), those enabled at the last showing, and what the user left on them.
  struct TBoxesState {
    unsigned Offered = 0;
    unsigned Enabled = 0;
    unsigned User = 0;
  };
  // Shows the boxes with those of Enabled enabled: an offered box keeps the user's value; one
  // not yet offered, or disabled, shows its flag of Fresh.
  static void ShowBoxes(QCheckBox* const* Boxes, int Count, TBoxesState& State, unsigned Enabled, unsigned Fresh);

  TBoxesState FTax, FWorkMode, FWorkModeEx, FAgent;

  QCheckBox* chkTax[5];
  QCheckBox* chkWorkMode[8];
  QCheckBox* chkWorkModeEx[8];
  QCheckBox* chkAgent[7];
  QLabel* lblTax;
  QLabel* lbl1;
  QLabel* lblAgent;
  QLineEdit* edtAutomatNumber;
  QComboBox* cbReasonCode;
  QLabel* lblReasonCode;
  QLineEdit* edtReasonCodes;
  QLabel* lblReasonCodexEx;
  QPushButton* btnSelectReasonCodes;
  QComboBox* cbTimeZone;
};
