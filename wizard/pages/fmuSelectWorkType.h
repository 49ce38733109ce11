#pragma once
// TfmSelectWorkType: the job. Registration, re-registration with or without a new FN,
// the settlement report, closing the FN archive and, on a register with an OFD table,
// the OFD link setup.

#include "untPages.h"

class QLabel;
class QListWidget;

class TfmSelectWorkType : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmSelectWorkType(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

 private:
  QListWidget* listBox;
  QLabel* lblDevice;
};
