/*
 * Gives the raster picture pages a scrollable view of the picture, a bitmap open dialog and the
 * first and last line spins. Draw sends only that line range, while DrawEx goes through
 * WriteDrawExParams, which writes the ribbon boxes and then the range.
 */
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
  // The default range is 1..200, and nothing here checks the first line against the last.
  seFirstLineNumber = SpinEdit("seFirstLineNumber", "FirstLineNumber", 1, 0, 65535);
  seLastLineNumber = SpinEdit("seLastLineNumber", "LastLineNumber", 200, 0, 65535);
}

QString TPicturePage::OpenPictureDialog(const QString& StartDir) {
  // An empty start folder falls back to the folder of the executable.
  const QString dir = StartDir.isEmpty() ? QCoreApplication::applicationDirPath() : StartDir;
  return Dialogs().openFileName(this, QString(), dir, QStringLiteral("Bitmaps (*.bmp)"));
}

void TPicturePage::ShowPicture(const QImage& Image) { imgPicture->setPixmap(QPixmap::fromImage(Image)); }

void TPicturePage::AddRibbonBoxes(QGridLayout* Grid, int& Row) {
  FRibbons.AddTo(Grid, Row);
  // The boxes take two grid rows, so Row moves past both and the caller's next widget goes below
  // them.
  Row += 2;
}

void TPicturePage::WriteDrawExParams() {
  TDriver& d = Driver();
  FRibbons.Write(d);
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
