/*
 * Reads fiscal documents from the FN through the driver and shows them either as text in the memo
 * or as rows in a document list. The left-hand buttons work on the number in the edit box: they
 * send the memo's hex as TLV data, request or read a document, or print it. To fill the list, a
 * background worker reads a chosen range of documents into FDocuments and posts each finished
 * number on the "ReadEvent" bus channel, which drives the progress label. When the worker ends,
 * the tree is rebuilt from FDocuments and its first row is selected, and selecting a row reads
 * that document into the memo. FInReadingState switches the list button between starting a read
 * and stopping one.
 */
#include "fmuFNData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "AmountText.h"
#include "AnsiText.h"
#include "BinUtils.h"
#include "LangUtils.h"
#include "QtText.h"
#include "SysUtils.h"
#include "fmuFN.h"
#include "fmuSelectFNDocumentRange.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untEventBus.h"
#include "untFNTexts.h"
#include "untMemoLines.h"
#include "untPageControls.h"
#include "untUtil.h"

namespace {

// The worker posts each document number here; the constructor subscribes the page to this channel
// and the destructor unsubscribes it.
const QString ReadEventChannel = QStringLiteral("ReadEvent");

// The memo's text in the system's ANSI code page.
QByteArray AnsiBytes(const QString& Text) { return ToAnsi(Text); }

// Splits the day-count value back into its fields and formats it as dd.mm.yyyy hh:mm:ss; the
// milliseconds are dropped.
QString FormatDocDate(double Value) {
  int y, mo, d, h, mi, s, ms;
  zentor::decodeDateTime(zentor::TDateTime{Value}, y, mo, d, h, mi, s, ms);
  return QString::asprintf("%02d.%02d.%04d %02d:%02d:%02d", d, mo, y, h, mi, s);
}

}  // namespace

// Passes the record's type, check type and session number to the text overload and converts its
// result for Qt.
QString FNDocumentTypeToStr(const TDocumentRec& Rec) {
  return Q(FNDocumentTypeToStr(Rec.DocType, Rec.CheckType, Rec.SessionNumber));
}

TfmFNData::TfmFNData(QWidget* parent) : TPage(parent) {
  setObjectName("fmFNData");
  setWindowTitle(GetRes("Данные"));

  edtDocumentNumber = PageEdit("edtDocumentNumber", "DocumentNumber", "0");
  SetNumberKeys(edtDocumentNumber);
  chbShowTag = PageCheckBox("chbShowTag", "Показ. номера тегов", "ShowTagNumber", true);
  Memo = Named(new QPlainTextEdit, "Memo");
  Memo->setFont(QFont("Courier New"));
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  lvDocuments = Named(new QTreeWidget, "lvDocuments");
  lvDocuments->setRootIsDecorated(false);
  lvDocuments->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvDocuments->setSelectionMode(QAbstractItemView::SingleSelection);
  lvDocuments->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvDocuments->setHeaderLabels({GetRes("№"), GetRes("Дата"), GetRes("Тип"), GetRes("Сумма"), GetRes("ФП")});
  // Only the first four columns get fixed widths; the fifth (fiscal sign) stretches to fill the
  // rest and is resized to its contents after each refill.
  const int widths[] = {45, 115, 130, 70};
  for (int i = 0; i < 4; ++i) lvDocuments->setColumnWidth(i, widths[i]);
  lvDocuments->header()->setStretchLastSection(true);
  lblDocs = Named(new QLabel(GetRes("Документы ФН:")), "lblDocs");
  btnUpdateDocuments = PageButton("btnUpdateDocuments", "Обновить список", "FNFindDocument");
  auto* btnSave = PageButton("btnSave", "Сохранить в файл...");

  // Each entry ties a button's name, caption and driver method name, which go to PageButton, to
  // its click handler.
  struct TButton {
    const char* name;
    const char* caption;
    const char* method;
    void (TfmFNData::*handler)();
  };
  const TButton buttons[] = {
      {"btnFNSendTLV", "Передать данные TLV", "FNSendTLV", &TfmFNData::btnFNSendTLVClick},
      {"btnFNSendTLVOperation", "ПередатьTLV прив. к операции", "FNSendTLVOperation",
       &TfmFNData::btnFNSendTLVOperationClick},
      {"btnFNRequestFiscalDocumentTLV", "Запросить фиск. документ в TLV ", "FNRequestFiscalDocumentTLV",
       &TfmFNData::btnFNRequestFiscalDocumentTLVClick},
      {"btnReadFiscalDocumentTLV", "Прочитать весь фиск. док. в TLV", "FNReadFiscalDocumentTLV",
       &TfmFNData::btnReadFiscalDocumentTLVClick},
      {"btnReadTLVDoc", "Прочитать фиск. документ", "FNGetDocumentAsString", &TfmFNData::btnReadTLVDocClick},
      {"btnPrintText", "Прочитать и распечатать ФД", "FNPrintDocument", &TfmFNData::btnPrintTextClick},
      {"btnReadLastDocument", "Прочитать последний документ", "FNGetDocumentAsString",
       &TfmFNData::btnReadLastDocumentClick},
      {"btnReadAndPrintLastDocument", "Распечатать последний документ", "FNPrintDocument",
       &TfmFNData::btnReadAndPrintLastDocumentClick},
  };

  auto* controls = new QGridLayout;
  int row = 0;
  AddRow(controls, row, "№Док.", edtDocumentNumber);
  controls->addWidget(chbShowTag, row++, 0, 1, 2);
  // The buttons go in table order, one per grid row, below the number edit and the checkbox.
  for (const TButton& b : buttons) {
    auto* btn = PageButton(b.name, b.caption, b.method);
    ConnectAction(btn, b.handler);
    controls->addWidget(btn, row++, 0, 1, 2);
  }
  controls->setRowStretch(row, 1);

  // The list reading and the file choice run outside the bracket: the worker keeps the
  // buttons disabled until it ends, and a cancelled file dialog is no action.
  ConnectGuarded(btnUpdateDocuments, &TfmFNData::btnUpdateDocumentsClick);
  ConnectGuarded(btnSave, &TfmFNData::btnSaveClick);
  // Only a non-empty selection triggers a read, so clearing the list never starts one.
  connect(lvDocuments, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!lvDocuments->selectedItems().isEmpty()) lvDocumentsSelectItem();
  });

  auto* listPanel = new QWidget;
  auto* listLayout = new QVBoxLayout(listPanel);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(lblDocs);
  listLayout->addWidget(lvDocuments);
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(btnUpdateDocuments);
  listButtons->addStretch();
  listLayout->addLayout(listButtons);

  auto* memoPanel = new QWidget;
  auto* memoLayout = new QVBoxLayout(memoPanel);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  memoLayout->addWidget(Caption("Данные TLV (HEX):", Memo));
  memoLayout->addWidget(Memo);
  auto* memoButtons = new QHBoxLayout;
  memoButtons->addStretch();
  memoButtons->addWidget(btnSave);
  memoLayout->addLayout(memoButtons);

  auto* splitter = Named(new QSplitter(Qt::Vertical), "Splitter");
  splitter->addWidget(listPanel);
  splitter->addWidget(memoPanel);
  splitter->setChildrenCollapsible(false);

  auto* grid = new QGridLayout(this);
  grid->addLayout(controls, 0, 0);
  grid->addWidget(splitter, 0, 1);
  grid->setColumnStretch(1, 1);

  // FormCreate
  FInReadingState = false;
  // Progress from the worker arrives here as the text of the document number just read.
  TEventBus::Default().Subscribe(this, ReadEventChannel, [this](const QString& Msg) { OnReadEvent(Msg); });
}

TfmFNData::~TfmFNData() {
  // The worker ends before the list it fills and the bus it posts to go; its end is not reported.
  FWorker.StopAndWait();
  TEventBus::Default().Unsubscribe(this);
  FDocuments.clear();
}

// The memo text is converted to ANSI bytes and hex-decoded into the driver's TLV data before the
// chosen send method runs; its result goes to Check.
void TfmFNData::SendTLV(int (TDriver::*Method)()) {
  TDriver& d = Driver();
  d.setTLVData(HexToStr(AnsiBytes(Memo->toPlainText()).toStdString()));
  Check((d.*Method)());
}

void TfmFNData::btnFNSendTLVClick() { SendTLV(&TDriver::FNSendTLV); }

void TfmFNData::btnFNSendTLVOperationClick() { SendTLV(&TDriver::FNSendTLVOperation); }

void TfmFNData::btnFNRequestFiscalDocumentTLVClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setDocumentNumber(StrToInt(edtDocumentNumber->text().toStdString()));
  Check(d.FNRequestFiscalDocumentTLV());
  // Type and length come from the driver's state after the request, and the memo was cleared
  // first, so it holds only these two lines.
  Memo->appendPlainText(QString("%1: %2").arg(GetRes("Тип документа")).arg(d.DocumentType()));
  Memo->appendPlainText(QString("%1: %2").arg(GetRes("Длина док-та")).arg(d.DataLength()));
}

void TfmFNData::btnReadFiscalDocumentTLVClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setDocumentNumber(StrToInt(edtDocumentNumber->text().toStdString()));
  QString text;
  // The blocks read stay shown however the loop ends, a failing read included.
  const auto show = qScopeGuard([&] { Memo->setPlainText(text); });
  // Each block is appended as hex followed by a space. MaxTLVBlocks bounds the loop, so a document
  // that never ends raises an error instead of looping forever.
  for (int blocks = 0;; ++blocks) {
    if (blocks >= MaxTLVBlocks)
      throw std::runtime_error(GetRes("Документ не закончился после предельного числа блоков TLV").toStdString());
    const int rc = d.FNReadFiscalDocumentTLV();
    // Result 8 ends the loop as a normal end and is not passed to Check; an empty block also ends
    // it.
    if (rc == 8) break;
    Check(rc);
    const std::string data = d.TLVData();
    if (data.empty()) break;
    text += Q(StrToHex(data)) + " ";
  }
}

// The document type is set to 0 and the tag-number flag is copied before the read, and the
// driver's print string fills the memo.
void TfmFNData::ReadTLVDoc() {
  TDriver& d = Driver();
  Memo->clear();
  d.setRequestDocumentType(0);
  d.setShowTagNumber(chbShowTag->isChecked());
  d.setDocumentNumber(StrToInt(edtDocumentNumber->text().toStdString()));
  d.FNGetDocumentAsString();
  Memo->setPlainText(Q(d.StringForPrinting()));
}

void TfmFNData::btnReadTLVDocClick() { ReadTLVDoc(); }

void TfmFNData::btnPrintTextClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setRequestDocumentType(0);
  d.setShowTagNumber(chbShowTag->isChecked());
  d.setDocumentNumber(StrToInt(edtDocumentNumber->text().toStdString()));
  // The memo is filled only when printing returns 0.
  if (d.FNPrintDocument() == 0) Memo->setPlainText(Q(d.StringForPrinting()));
}

void TfmFNData::btnReadLastDocumentClick() {
  TDriver& d = Driver();
  Check(d.FNGetStatus());
  d.setRequestDocumentType(0);
  d.setShowTagNumber(chbShowTag->isChecked());
  // The status reports the last document number, which is copied into the edit so ReadTLVDoc reads
  // that document and the user sees which one it was.
  edtDocumentNumber->setText(QString::number(d.DocumentNumber()));
  ReadTLVDoc();
}

void TfmFNData::btnReadAndPrintLastDocumentClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.FNGetStatus());
  d.setRequestDocumentType(0);
  d.setShowTagNumber(chbShowTag->isChecked());
  // Unlike reading the last document, this passes the number straight to the driver and leaves the
  // edit unchanged.
  d.setDocumentNumber(d.DocumentNumber());
  if (d.FNPrintDocument() == 0) Memo->setPlainText(Q(d.StringForPrinting()));
}

void TfmFNData::btnSaveClick() {
  // The suggested name comes from the edit: for example, "12" gives "Doc12.hex".
  const QString preset = "Doc" + edtDocumentNumber->text() + ".hex";
  const QString name =
      Dialogs().saveFileName(this, QString(), preset, "Hex files (*.hex);;" + GetRes("Все файлы (*.*)"));
  if (name.isEmpty()) return;
  SaveTextAnsi(name, Memo->toPlainText());
}

void TfmFNData::btnUpdateDocumentsClick() {
  // A press while a read is in progress asks the worker to stop instead of starting a new read.
  if (FInReadingState) {
    Stop();
    return;
  }
  TDriver& d = Driver();
  Check(d.FNGetStatus());
  FLastDocumentNumber = d.DocumentNumber();
  // An FN without documents has no range to choose and nothing to read.
  if (FLastDocumentNumber <= 0) {
    lvDocuments->clear();
    FDocuments.clear();
    return;
  }
  // The dialog may change FFirstDocumentNumber and FLastDocumentNumber; if it is cancelled, the
  // current list stays as it is.
  if (!QuerySelectFNDocumentRange(this, FFirstDocumentNumber, FLastDocumentNumber)) return;

  lvDocuments->clear();
  FDocuments.clear();
  // The state is set before the worker starts so the label reads "Чтение /25" at once, for a last
  // number of 25.
  EnableButtons(false);
  FInReadingState = true;
  UpdateReadingState(QString());
  // The worker uses the driver fetched here on the GUI thread. The finish callback ignores the
  // exception pointer and only restores the page.
  FWorker.Start([this, driver = &d] { ThreadReadingDocumentsProc(*driver); },
                [this](const std::exception_ptr&) { FinishReadingDocumentsProc(); });
  // The list's button is its "Прервать" meanwhile.
  EnableStop(btnUpdateDocuments);
}

void TfmFNData::ThreadReadingDocumentsProc(TDriver& d) {
  // A range with last below first reads nothing.
  if (FLastDocumentNumber < FFirstDocumentNumber) return;
  // FStopFlag is checked before each document, so a stop takes effect after the current read. For
  // the range 3..5, the worker reads 3, 4 and 5 and posts "3", "4" and "5".
  for (int N = FFirstDocumentNumber; N <= FLastDocumentNumber && !FStopFlag; ++N) {
    ReadDocument(d, N);
    TEventBus::Default().Post(ReadEventChannel, QString::number(N));
  }
}

void TfmFNData::ReadDocument(TDriver& d, int N) {
  d.setDocumentNumber(N);
  Check(d.FNFindDocument());
  TDocumentRec rec;
  rec.DocNumber = N;
  // Date and time are added into one day-count value, which FormatDocDate later splits back into
  // its fields.
  rec.DocDate = d.Date().value + d.Time().value;
  rec.DocType = d.DocumentType();
  rec.CheckType = d.OperationType();
  rec.SessionNumber = d.SessionNumber();
  // Only types that carry a sum store one; the others keep the default, and the list shows "-" for
  // them.
  if (FNDocumentHasSum(rec.DocType)) rec.DocSum = d.Summ1();
  rec.DocFS = Q(d.FiscalSignAsString());
  rec.HasOFDTicket = d.OFDTicketReceived();
  FDocuments.push_back(std::move(rec));
}

void TfmFNData::OnReadEvent(const QString& AMsg) { UpdateReadingState(AMsg); }

// While reading, the label shows the last posted number against the range end, for example "Чтение
// 7/25".
void TfmFNData::UpdateReadingState(const QString& Msg) {
  if (FInReadingState) {
    btnUpdateDocuments->setText(GetRes("Прервать"));
    lblDocs->setText(GetRes("Чтение ") + Msg + "/" + QString::number(FLastDocumentNumber));
  } else {
    btnUpdateDocuments->setText(GetRes("Обновить список"));
    lblDocs->setText(GetRes("Документы ФН:"));
  }
}

// Runs when the worker ends. The state is reset before the view is rebuilt, and selecting the
// first row fires the selection handler, which reads that document into the memo.
void TfmFNData::FinishReadingDocumentsProc() {
  FInReadingState = false;
  UpdateReadingState(QString());
  EnableButtons(true);
  UpdateDocumentsView();
  if (lvDocuments->topLevelItemCount() > 0) lvDocuments->setCurrentItem(lvDocuments->topLevelItem(0));
  // The worker's error is shown after this; a driver error is silent (the result panel shows it).
}

void TfmFNData::UpdateDocumentsView() {
  // Signals are blocked during the clear and refill so the selection handler does not fire while
  // rows change; with updates disabled, the list repaints once.
  const QSignalBlocker blocker(lvDocuments);
  lvDocuments->setUpdatesEnabled(false);
  lvDocuments->clear();
  const QLocale locale;
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(FDocuments.size()));
  for (const TDocumentRec& rec : FDocuments) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::number(rec.DocNumber));
    // The number is kept in UserRole so the selection handler reads it independently of the column
    // text.
    item->setData(0, Qt::UserRole, rec.DocNumber);
    item->setText(1, FormatDocDate(rec.DocDate));
    item->setText(2, FNDocumentTypeToStr(rec));
    // The sum is formatted with the current locale's decimal separator.
    item->setText(3, FNDocumentHasSum(rec.DocType)
                         ? Q(FormatCurr2(rec.DocSum, locale.decimalPoint().toStdString()))
                         : QString("-"));
    item->setText(4, rec.DocFS);
    items.append(item);
  }
  lvDocuments->addTopLevelItems(items);
  lvDocuments->resizeColumnToContents(4);
  lvDocuments->setUpdatesEnabled(true);
}

void TfmFNData::lvDocumentsSelectItem() {
  // The selection changes before the current item does: read the selected row.
  const QList<QTreeWidgetItem*> selected = lvDocuments->selectedItems();
  if (selected.isEmpty()) return;
  QTreeWidgetItem* item = selected.first();
  // The selected row's number is copied into the edit so the read and any later button press use
  // it.
  edtDocumentNumber->setText(QString::number(item->data(0, Qt::UserRole).toInt()));
  Action([this] { ReadTLVDoc(); });
}
