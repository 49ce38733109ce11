/*
 * Builds the page that prints a document title, the cliché, the advertising trailer and the end of
 * a document. The title handler sends the typed number and name and, on success, shows the running
 * document number the driver returns. The hidden second title button repeats a fixed title up to
 * ten times. The cliché, trailer and finish handlers call the driver and show no result, and
 * finishing sends the trailer box as FinishDocumentMode 1 or 0.
 */
#include "fmuPrintHeader.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "PrintMemo.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmPrintHeader::TfmPrintHeader(QWidget* parent) : TPage(parent, "fmPrintHeader", "Клише") {
  seDocumentNumber = SpinEdit("seDocumentNumber", "DocumentNumber", 0, 0);
  edtDocumentName = PageEdit("edtDocumentName", "DocumentName", GetRes("Заголовок документа"));
  // The name is capped at MaxTextLength characters, so no longer name can reach setDocumentName.
  edtDocumentName->setMaxLength(MaxTextLength);
  edtOpenDocumentNumber = ReadOnlyEdit("edtOpenDocumentNumber", "OpenDocumentNumber");
  // Checked by default, so finishing a document prints the trailer unless the box is cleared.
  chbPrintTrailer = PageCheckBox("chbPrintTrailer", "С рекламным текстом", "FinishDocumentMode", true);

  btnPrintDocumentTitle = ActionButton("btnPrintDocumentTitle", "Печать заголовка", "PrintDocumentTitle",
                                       &TfmPrintHeader::btnPrintDocumentTitleClick);
  btnPrintDocumentTitle2 = ActionButton("btnPrintDocumentTitle2", "Печать заголовка 2", "PrintDocumentTitle",
                                        &TfmPrintHeader::btnPrintDocumentTitle2Click);
  // Hidden, so its fixed-title loop runs only if the button is shown.
  btnPrintDocumentTitle2->setVisible(false);
  btnPrintCliche = ActionButton("btnPrintCliche", "Печать клише", "PrintCliche", &TfmPrintHeader::btnPrintClicheClick);
  btnPrintTrailer = ActionButton("btnPrintTrailer", "Печать рекламного текста", "PrintTrailer",
                                 &TfmPrintHeader::btnPrintTrailerClick);
  btnFinishDocument =
      ActionButton("btnFinishDocument", "Конец документа", "FinishDocument", &TfmPrintHeader::btnFinishDocumentClick);

  auto* grid = new QGridLayout;
  grid->addWidget(Caption("Номер документа:"), 0, 0);
  grid->addWidget(seDocumentNumber, 0, 1);
  grid->addWidget(Caption("Название документа:"), 1, 0);
  grid->addWidget(edtDocumentName, 1, 1);
  grid->addWidget(btnPrintDocumentTitle, 1, 2);
  grid->addWidget(btnPrintDocumentTitle2, 2, 2);
  grid->addWidget(Caption("Сквозной номер:"), 3, 0);
  grid->addWidget(edtOpenDocumentNumber, 3, 1);
  grid->addWidget(btnPrintCliche, 4, 2);
  grid->addWidget(btnPrintTrailer, 5, 2);
  grid->addWidget(chbPrintTrailer, 6, 1);
  grid->addWidget(btnFinishDocument, 6, 2);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
}

void TfmPrintHeader::btnPrintDocumentTitleClick() {
  TDriver& d = Driver();
  d.setDocumentNumber(seDocumentNumber->value());
  d.setDocumentName(edtDocumentName->text().toStdString());
  // A result code of 0 shows the running number; any other code clears the field so no number from
  // an earlier title stays on screen.
  if (d.PrintDocumentTitle() == 0)
    edtOpenDocumentNumber->setText(QString::number(d.OpenDocumentNumber()));
  else
    edtOpenDocumentNumber->clear();
}

// Prints the fixed title "Doc" number 123 up to ten times, waiting for printing after each, and
// stops at the first nonzero result of either call.
void TfmPrintHeader::btnPrintDocumentTitle2Click() {
  TDriver& d = Driver();
  d.setDocumentNumber(123);
  d.setDocumentName("Doc");
  for (int i = 0; i < 10; ++i) {
    if (d.PrintDocumentTitle() != 0) break;
    if (d.WaitForPrinting() != 0) break;
  }
}

// No Check here: a failing cliché or trailer print leaves no message from this page.
void TfmPrintHeader::btnPrintClicheClick() { Driver().PrintCliche(); }

void TfmPrintHeader::btnPrintTrailerClick() { Driver().PrintTrailer(); }

void TfmPrintHeader::btnFinishDocumentClick() {
  TDriver& d = Driver();
  // The box maps to FinishDocumentMode 1 when checked and 0 when not.
  d.setFinishDocumentMode(chbPrintTrailer->isChecked() ? 1 : 0);
  d.FinishDocument();
}
