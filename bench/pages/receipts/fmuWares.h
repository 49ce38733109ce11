#pragma once
// TfmWares ("Товары"): reads, updates and deletes a good of the register's goods base by
// its code, and lists the eight money registers the register keeps for one good.

#include "untPages.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmWares : public TPage {
  Q_OBJECT
 public:
  explicit TfmWares(QWidget* parent = nullptr);

  void btnReadWareClick();
  void btnUpdateWareClick();
  void btnDeleteWareClick();
  void btnGetWareBaseCashRegsClick();

 private:
  QSpinBox* edtWareCode;
  QSpinBox* edtDepartment;
  QLineEdit* edtPrice;
  QComboBox* cbTax[4];
  QLineEdit* edtStringForPrinting;
  QPlainTextEdit* memOut;
  QPushButton* btnReadWare;
  QPushButton* btnUpdateWare;
  QPushButton* btnDeleteWare;
  QPushButton* btnGetWareBaseCashRegs;
};
