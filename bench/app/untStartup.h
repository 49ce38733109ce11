#pragma once
// Brisko's start after the application object exists: the main window (whose creation
// builds the page tree and restores the settings), then the dialogs that pages open
// modally, each restoring its own inputs: the two payment dialogs at once, the reason-codes
// dialog when it is first opened.

#include <memory>

class TfmMain;
class TfmReasonCodes;
class TfmExPayments;
class TfmExPayments2;

class TBrisko {
 public:
  TBrisko();
  // The dialogs go first, then the main window, which frees the pages and the driver.
  ~TBrisko();
  TfmMain* MainForm() const { return FMain.get(); }

 private:
  std::unique_ptr<TfmMain> FMain;
  std::unique_ptr<TfmReasonCodes> FReasonCodes;
  std::unique_ptr<TfmExPayments2> FExPayments2;
  std::unique_ptr<TfmExPayments> FExPayments;
};
