#include "PicturePage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

#include "LangUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

TPicturePage::TPicturePage(QWidget* parent) : TPage(parent) {
  imgPicture = Named(new QLabel, "imgPicture");
  imgPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  sbPicture = Named(new QScrollArea, "sbPicture");
  sbPicture->setWidget(imgPicture);
  sbPicture->setWidgetResizable(true);
  sbPicture->setMinimumSize(160, 120);
  seFirstLineNumber = SpinEdit("seFirstLineNumber", "FirstLineNumber", 1, 0, 65535);
  seLastLineNumber = SpinEdit("seLastLineNumber", "LastLineNumber", 200, 0, 65535);
  chbUseReceiptRibbon = PageCheckBox("chbUseReceiptRibbon", "Чековая лента", "UseReceiptRibbon", true);
  chbUseJournalRibbon = PageCheckBox("chbUseJournalRibbon", "Контрольная лента", "UseJournalRibbon", true);
  chbUseSlipDocument = PageCheckBox("chbUseSlipDocument", "ПД", "UseSlipDocument", true);
  chbDelayedPrint = PageCheckBox("chbDelayedPrint", "Отложенная печать", "DelayedPrint", false);
  chbUseSlipCheck = PageCheckBox("chbUseSlipCheck", "Слип-чек", "UseSlipCheck", false);
}

QString TPicturePage::OpenPictureDialog(const QString& StartDir) {
  const QString dir = StartDir.isEmpty() ? QCoreApplication::applicationDirPath() : StartDir;
  return Dialogs().openFileName(this, QString(), dir, QStringLiteral("Bitmaps (*.bmp)"));
}

void TPicturePage::ShowPicture(const QImage& Image) { imgPicture->setPixmap(QPixmap::fromImage(Image)); }

void TPicturePage::AddRibbonBoxes(QGridLayout* Grid, int& Row) {
  Grid->addWidget(chbUseReceiptRibbon, Row, 0);
  Grid->addWidget(chbUseJournalRibbon, Row, 1);
  Grid->addWidget(chbUseSlipDocument, Row, 2);
  ++Row;
  Grid->addWidget(chbDelayedPrint, Row, 0);
  Grid->addWidget(chbUseSlipCheck, Row, 1);
  ++Row;
}

void TPicturePage::WriteDrawExParams() {
  TDriver& d = Driver();
  d.setUseReceiptRibbon(chbUseReceiptRibbon->isChecked());
  d.setUseJournalRibbon(chbUseJournalRibbon->isChecked());
  d.setUseSlipDocument(chbUseSlipDocument->isChecked());
  d.setDelayedPrint(chbDelayedPrint->isChecked());
  d.setUseSlipCheck(chbUseSlipCheck->isChecked());
  d.setFirstLineNumber(seFirstLineNumber->value());
  d.setLastLineNumber(seLastLineNumber->value());
}

void TPicturePage::btnDrawClick() {
  TDriver& d = Driver();
  d.setFirstLineNumber(seFirstLineNumber->value());
  d.setLastLineNumber(seLastLineNumber->value());
  d.Draw();
}

void TPicturePage::btnDrawExClick() {
  WriteDrawExParams();
  Driver().DrawEx();
}
