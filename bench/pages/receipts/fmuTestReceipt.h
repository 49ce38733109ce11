#pragma once
// TfmTestReceipt ("Тестовый чек"): one receipt of N sales of the older command set,
// each followed by M text lines.

#include <functional>

#include "untPages.h"

class QPushButton;
class QSpinBox;

// Busy answers that the generated receipts repeat.
inline constexpr int kDeviceBusy = 80;
inline constexpr int kPreviousDocumentPrinting = 50;

// The bracket of a run that locks the driver's port: Body between EnableButtons(false) and
// EnableButtons(true); then AfterEnable, then UnlockPort, also after an error or a silent
// stop; the error, if any, is shown last.
void PortLockedAction(TPage* Page, const std::function<void()>& Body, const std::function<void()>& AfterEnable = {});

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
};
