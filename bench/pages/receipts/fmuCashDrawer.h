#pragma once
// TfmCashDrawer ("Денежный ящик"): opens a cash drawer by its number.

#include "untPages.h"

class QPushButton;
class QSpinBox;

class TfmCashDrawer : public TPage {
  Q_OBJECT
 public:
  explicit TfmCashDrawer(QWidget* parent = nullptr);

  void btnOpenDrawerClick();

 private:
  QSpinBox* seDrawer;
  QPushButton* btnOpenDrawer;
};
