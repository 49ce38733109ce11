#pragma once
// TfmReasonCodes: edits the 32-bit mask of reasons for a change of the register's
// registration data, one check box per reason, the box's bit in its "tag".

#include <QDialog>
#include <cstdint>
#include <functional>

#include "BaseForm.h"

class QCheckBox;
class QScrollArea;
class QWheelEvent;

class TfmReasonCodes : public QDialog, public TBaseForm {
  Q_OBJECT
 public:
  // Without Persistence the dialog keeps no settings (the wizard's use).
  explicit TfmReasonCodes(QWidget* parent = nullptr, TFormPersistence Persistence = {});
  ~TfmReasonCodes() override;

  uint32_t GetCode() const;
  void SetCode(uint32_t Value);
  QCheckBox* FindCheckBox(int Tag) const;

  virtual void UpdateObject() {}

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  void FormCreate();
  void btnOkClick();

  TFormPersistence FPersistence;
  QScrollArea* scrlbx;
};

// The program's dialog, once built.
extern TfmReasonCodes* fmReasonCodes;

// The program's dialog: fmReasonCodes, built by the maker on first use when there is none
// yet; nullptr when there is neither. Building it lays out long word-wrapped captions, which
// a start-up that may never open it should not pay for.
TfmReasonCodes* ReasonCodesDialog();
// The maker ReasonCodesDialog calls (an empty one: none). It answers the dialog it built and
// keeps owning it.
void SetReasonCodesMaker(std::function<TfmReasonCodes*()> Maker);

// The translated caption of the reason at a bit of the mask, as the dialog shows it
// ("1. Замена фискального накопителя"); empty for a bit without a reason.
QString ReasonCodeCaption(int Bit);
