#pragma once
// TfmTestReceipt ("Тестовый чек"): one receipt of N sales of the older command set,
// each followed by M text lines.

#include <functional>

#include "untPages.h"

class QPushButton;
class QSpinBox;

class TfmTestReceipt : public TPage {
  Q_OBJECT
 public:
  explicit TfmTestReceipt(QWidget* parent = nullptr);

  void btnTestReceiptClick();

 private:
  void PrintTestReceipt();

  QSpinBox* seSaleCount;
  QSpinBox* seLineCount;
  QPushButton* btnTestReceipt;
  QPushButton* btnStop;
};
