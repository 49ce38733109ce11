#pragma once
// TfmFNData ("Данные"): TLV data sent to the FN, its documents read as TLV or text (and
// printed), and the list of a range of documents read on a worker, which reports each
// document on the event-bus channel "ReadEvent".

#include <QString>
#include <atomic>
#include <vector>

#include "ZentorTypes.h"
#include "untPages.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TDriver;

// One listed document.
struct TDocumentRec {
  int DocNumber = 0;
  double DocDate = 0;  // driver date-time: Date + Time
  int DocType = 0;
  int CheckType = 0;
  int SessionNumber = 0;
  zentor::Currency DocSum;
  QString DocFS;
  bool HasOFDTicket = false;
};

// The list's type column: FNDocumentTypeToStr of the record's type, settlement and session.
QString FNDocumentTypeToStr(const TDocumentRec& Rec);

class TfmFNData : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNData(QWidget* parent = nullptr);
  ~TfmFNData() override;

  void btnFNSendTLVClick();
  void btnFNSendTLVOperationClick();
  void btnFNRequestFiscalDocumentTLVClick();
  void btnReadFiscalDocumentTLVClick();
  void btnReadTLVDocClick();
  void btnPrintTextClick();
  void btnReadLastDocumentClick();
  void btnReadAndPrintLastDocumentClick();
  void btnSaveClick();
  void btnUpdateDocumentsClick();
  void lvDocumentsSelectItem();

  bool InReadingState() const { return FInReadingState; }
  const std::vector<TDocumentRec>& Documents() const { return FDocuments; }

  // A generous bound of the TLV blocks of one document: a driver that keeps answering
  // with data cannot hold the window.
  static constexpr int MaxTLVBlocks = 100000;

 private:
  void ReadTLVDoc();
  void SendTLV(int (TDriver::*Method)());
  void ThreadReadingDocumentsProc(TDriver& d);
  void ReadDocument(TDriver& d, int N);
  void FinishReadingDocumentsProc();
  void OnReadEvent(const QString& AMsg);
  void UpdateReadingState(const QString& Msg);
  void UpdateDocumentsView();

  bool FInReadingState = false;
  std::vector<TDocumentRec> FDocuments;
  int FFirstDocumentNumber = 0;
  int FLastDocumentNumber = 0;

  QLineEdit* edtDocumentNumber;
  QCheckBox* chbShowTag;
  QPlainTextEdit* Memo;
  QTreeWidget* lvDocuments;
  QLabel* lblDocs;
  QPushButton* btnUpdateDocuments;
  // Last: it stops and awaits the reading before the list goes.
  TPageWorker FWorker{this};
};
