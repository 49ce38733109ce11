#pragma once
// The dialogs of the payment sums that do not fit on a receipt page. Both are created
// at program start, restore their edits, convert them into Summ, and store the edits
// when destroyed. OK converts again; the window's close button does not.

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "BaseForm.h"
#include "ZentorTypes.h"

class QLineEdit;

class TExPaymentsForm : public QDialog, public TBaseForm {
  Q_OBJECT
 public:
  ~TExPaymentsForm() override;

  // Summ[i] is the amount of the driver property "Summ<i>", as of the last conversion.
  std::array<zentor::Currency, 17> Summ{};

  // Converts every edit in index order; an invalid one raises the amount error.
  void UpdateObject();

 protected:
  struct TSummEdit {
    int Index;            // entry of Summ, and the property's number
    std::string Name;     // the edit's objectName
    std::string Caption;  // a resource text
  };
  // The edits of Summ<First> .. Summ<Last>: "edtSumm<i>", captioned "Сумма <i>:".
  static std::vector<TSummEdit> SummEdits(int First, int Last);
  TExPaymentsForm(const char* FormName, const std::vector<TSummEdit>& Edits, QWidget* parent);

 private:
  void FormCreate();
  void LoadParams();
  void SaveParams();
  void btnOkClick();

  std::vector<std::pair<int, QLineEdit*>> FEdits;
};

// Sums 3 to 13 of the FN receipts page.
class TfmExPayments : public TExPaymentsForm {
  Q_OBJECT
 public:
  explicit TfmExPayments(QWidget* parent = nullptr);
};

extern TfmExPayments* fmExPayments;
