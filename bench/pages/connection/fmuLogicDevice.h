#pragma once
// TfmLogicDevice ("ЛУ"): the driver's logical devices, named and numbered link settings
// it keeps: add, delete, list, edit and activate them.

#include "untPages.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zentor {
class TZentor;
}

class TfmLogicDevice : public TPage {
  Q_OBJECT
 public:
  explicit TfmLogicDevice(QWidget* parent = nullptr);

  void Initialize() override;

  void btnAddLDClick();
  void btnDeleteLDClick();
  void btnGetCountLDClick();
  void btnEnumLDClick();
  void btnSetParamLDClick();
  void btnGetParamLDClick();
  void btnSetActiveLDClick();
  void btnGetActiveLDClick();
  void btnComputerNameClick();

 private:
  void SetLDParams();
  void GetLDParams();
  // LDNumber, the method, then the parameters read back.
  void CallNumbered(int (zentor::TZentor::*Method)());

  QSpinBox* seLDIndex;
  QLineEdit* edtLDCount;
  QSpinBox* seLDNumber;
  QLineEdit* edtLDName;
  QComboBox* cbComNumber;
  QComboBox* cbBaudRate;
  QSpinBox* seTimeout;
  QLineEdit* edtComputerName;
  QPushButton* btnComputerName;
  QPushButton* btnAddLD;
  QPushButton* btnDeleteLD;
  QPushButton* btnGetCountLD;
  QPushButton* btnEnumLD;
  QPushButton* btnSetParamLD;
  QPushButton* btnGetParamLD;
  QPushButton* btnSetActiveLD;
  QPushButton* btnGetActiveLD;
};
