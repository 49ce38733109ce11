#pragma once
// TfmFNOFD ("ОФД"): the FN's information exchange with the OFD, unconfirmed documents,
// the OFD ticket of a document, the notification transfer state, and (without the cash
// core) the device's OFD log, OFD and network parameters and the "Dorvane" service.

#include "fmuFN.h"
#include "untPages.h"

class QLineEdit;
class QPlainTextEdit;

class TfmFNOFD : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNOFD(QWidget* parent = nullptr);

  void btnFNGetInfoExchangeStatusClick();
  void btnFNGetUnconfirmedDocCountClick();
  void btnFNGetOFDTicketByDocNumberClick();
  void btnFNPrintOperatorConfirmClick();
  void btnFNGetKMServerExchangeStatusClick();
  void btnFNGetInfoExchangeStatusExClick();
  void btnPrintClick();
  void btnSaveAsClick();

 private:
  void AddInfoExchangeStatus();
  void AddDeviceReport();
  void AddLine(const QString& Line);

  QLineEdit* edtDocumentNumber;
  QPlainTextEdit* Memo;
  TFNMemo M;
};
