#pragma once
// TfmFNTag ("Теги ОФД"): one fiscal data tag of any type, sent for the whole document or
// for the current operation, and the driver's description of a tag.

#include "untPages.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

class TfmFNTag : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNTag(QWidget* parent = nullptr);

  void btnFNSendTagClick();
  void btnSendTagOperationClick();
  void btnFNGetTagDescriptionClick();
  void btnSetCurrentClick();

  // Enables the value inputs of the selected type, and none without a selection.
  void UpdateControls();
  // Selects the item of the type code; no item for a code the list lacks.
  void SetTagType(int Code);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void UpdateDrvObject();

  QLineEdit* edtTagNumber;
  QLineEdit* edtTagDescription;
  QComboBox* cbTagType;
  QLineEdit* edtTagValueInt;
  QLineEdit* edtTagValueStr;
  QDateEdit* dtPickerDate;
  QTimeEdit* dtPickerTime;
  QLineEdit* edtTagVAlueFVLN;
  QLineEdit* edtTagValueBin;
  QLineEdit* edtTagValueLength;
};
