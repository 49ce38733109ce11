#pragma once
// TfmSelectClientType: a legal entity or an individual entrepreneur.

#include "untPages.h"

class QListWidget;

class TfmSelectClientType : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmSelectClientType(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

 private:
  QListWidget* listBox;
};
