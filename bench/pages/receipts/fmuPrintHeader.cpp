#include "fmuPrintHeader.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "PrintControls.h"
#include "PrintMemo.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmPrintHeader::TfmPrintHeader(QWidget* parent) : TPage(parent) {
  setObjectName("fmPrintHeader");
  setWindowTitle(GetRes("Клише"));

  seDocumentNumber = SpinEdit("seDocumentNumber", "DocumentNumber", 0, 0);
  edtDocumentName = Named(new QLineEdit(GetRes("Заголовок документа")), "edtDocumentName", "DocumentName");
  edtDocumentName->setMaxLength(MaxTextLength);
  edtOpenDocumentNumber = Named(new QLineEdit, "edtOpenDocumentNumber", "OpenDocumentNumber");
  edtOpenDocumentNumber->setReadOnly(true);
  chbPrintTrailer = PageCheckBox("chbPrintTrailer", "С рекламным текстом", "FinishDocumentMode", true);

  btnPrintDocumentTitle = PageButton("btnPrintDocumentTitle", "Печать заголовка", "PrintDocumentTitle");
  btnPrintDocumentTitle2 = PageButton("btnPrintDocumentTitle2", "Печать заголовка 2", "PrintDocumentTitle");
  btnPrintDocumentTitle2->setVisible(false);
  btnPrintCliche = PageButton("btnPrintCliche", "Печать клише", "PrintCliche");
  btnPrintTrailer = PageButton("btnPrintTrailer", "Печать рекламного текста", "PrintTrailer");
  btnFinishDocument = PageButton("btnFinishDocument", "Конец документа", "FinishDocument");

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(GetRes("Номер документа:")), 0, 0);
  grid->addWidget(seDocumentNumber, 0, 1);
  grid->addWidget(new QLabel(GetRes("Название документа:")), 1, 0);
  grid->addWidget(edtDocumentName, 1, 1);
  grid->addWidget(btnPrintDocumentTitle, 1, 2);
  grid->addWidget(btnPrintDocumentTitle2, 2, 2);
  grid->addWidget(new QLabel(GetRes("Сквозной номер:")), 3, 0);
  grid->addWidget(edtOpenDocumentNumber, 3, 1);
  grid->addWidget(btnPrintCliche, 4, 2);
  grid->addWidget(btnPrintTrailer, 5, 2);
  grid->addWidget(chbPrintTrailer, 6, 1);
  grid->addWidget(btnFinishDocument, 6, 2);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);

  ConnectAction(btnPrintDocumentTitle, &TfmPrintHeader::btnPrintDocumentTitleClick);
  ConnectAction(btnPrintDocumentTitle2, &TfmPrintHeader::btnPrintDocumentTitle2Click);
  ConnectAction(btnPrintCliche, &TfmPrintHeader::btnPrintClicheClick);
  ConnectAction(btnPrintTrailer, &TfmPrintHeader::btnPrintTrailerClick);
  ConnectAction(btnFinishDocument, &TfmPrintHeader::btnFinishDocumentClick);
}

void TfmPrintHeader::btnPrintDocumentTitleClick() {
  TDriver& d = Driver();
  d.setDocumentNumber(seDocumentNumber->value());
  d.setDocumentName(edtDocumentName->text().toStdString());
  if (d.PrintDocumentTitle() == 0)
    edtOpenDocumentNumber->setText(QString::number(d.OpenDocumentNumber()));
  else
    edtOpenDocumentNumber->clear();
}

void TfmPrintHeader::btnPrintDocumentTitle2Click() {
  TDriver& d = Driver();
  d.setDocumentNumber(123);
  d.setDocumentName("Doc");
  for (int i = 0; i < 10; ++i) {
    if (d.PrintDocumentTitle() != 0) break;
    if (d.WaitForPrinting() != 0) break;
  }
}

void TfmPrintHeader::btnPrintClicheClick() { Driver().PrintCliche(); }

void TfmPrintHeader::btnPrintTrailerClick() { Driver().PrintTrailer(); }

void TfmPrintHeader::btnFinishDocumentClick() {
  TDriver& d = Driver();
  d.setFinishDocumentMode(chbPrintTrailer->isChecked() ? 1 : 0);
  d.FinishDocument();
}
