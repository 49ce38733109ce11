#pragma once
// TfmFNCheckAttributes ("Атрибуты чека"): the requisites of the current receipt that do
// not belong to a position: the customer's contact, the sender's e-mail, a user
// requisite, the correction data, and the structured requisites (customer data, the
// operation requisite, the industry requisite, cashless payment data).

#include "untPages.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QScrollArea;
class QTimeEdit;

class TfmFNCheckAttributes : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNCheckAttributes(QWidget* parent = nullptr);

  void UpdatePage() override;

  void btnFnSendCustomerEmailClick();
  void btnSendSenderEmailClick();
  void btnSendUserAttributeClick();
  void btnSendCorrectionDataClick();
  void btnSendCustomerDataClick();
  void btnSendOperationRequisiteClick();
  void btnSendIndustryRequisiteClick();
  void btnSendIndustryRequisiteOperationClick();
  void btnSendCashlessPaymentInfoClick();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void FormCreate();
  // The industry requisite's tags (1262..1265) of the checked boxes, in their order.
  void AddIndustryTags(bool Operation);

  QScrollArea* ScrollBox1;
  QLineEdit* edtCustomerEmail;
  QLineEdit* edtSenderEmail;
  QLineEdit* edtUserAttributeName;
  QLineEdit* edtUserAttributeValue;
  QComboBox* cbCorrectionType;
  QLineEdit* edtDocNumber;
  QDateEdit* dtpDate;
  QLineEdit* edtCustomer;
  QCheckBox* chkCustomer;
  QLineEdit* edtCustomerINN;
  QCheckBox* chkCustomerINN;
  QDateEdit* dtCustomerBirthday;
  QCheckBox* chkCustomerBirthday;
  QLineEdit* edtCustomerOrigin;
  QCheckBox* chkCustomerOrigin;
  QComboBox* cbCustomerDocumentType;
  QCheckBox* chkCustomerDocumentType;
  QLineEdit* edtCustomerDocumentData;
  QCheckBox* chkCustomerDocumentData;
  QLineEdit* edtCustomerAddress;
  QCheckBox* chkCustomerAddress;
  QLineEdit* edtOperationID;
  QCheckBox* chkOperationID;
  QLineEdit* edtOperationData;
  QCheckBox* chkOperationData;
  QDateEdit* dtOperationDate;
  QTimeEdit* dtOperationTime;
  QCheckBox* chkOperationDateTime;
  QLineEdit* edtFOIV;
  QCheckBox* chkFOIV;
  QDateEdit* dtIndustryDocDate;
  QCheckBox* chkIndustryDocDate;
  QLineEdit* edtIndustryDocNumber;
  QCheckBox* chkIndustryDocNumber;
  QLineEdit* edtIndustryReqValue;
  QCheckBox* chkIndustryReqValue;
  QLineEdit* edtCashlessSumm;
  QLineEdit* edtCashlessPaymentSign;
  QLineEdit* edtCashlessID;
  QLineEdit* edtCashlessDet;
  QCheckBox* chCashlessDet;
};
