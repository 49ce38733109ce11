/*
 * Builds the page where the driver reads a bitmap file itself. Open shows the chosen file in the
 * picture area and stores its name in the field. Load passes that name and the two check boxes to
 * the driver, then copies the first and last line numbers the driver reports into the range boxes
 * beside the print buttons. The range only reflects the file after Load has run.
 */
#include "fmuPrintImage2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untPicture.h"

TfmPrintImage2::TfmPrintImage2(QWidget* parent) : TPicturePage(parent) {
  setObjectName("fmPrintImage2");
  setWindowTitle(GetRes("Изображение из файла"));

  edtFileName = PageEdit("edtFileName", "FileName");
  chbShowProgress = PageCheckBox("chbShowProgress", "Прогресс", "ShowProgress", false);
  chbCenterImage = PageCheckBox("chbCenterImage", "Центрировать", "CenterImage", true);
  btnOpen = PageButton("btnOpen", "Открыть");
  btnLoad = PageButton("btnLoad", "Загрузить из файла", "LoadImage");
  btnDraw = PageButton("btnDraw", "Печать", "Draw");
  btnDrawEx = PageButton("btnDrawEx", "Расширенная печать", "DrawEx");

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Файл:", edtFileName, btnOpen);
  grid->addWidget(chbShowProgress, row, 0);
  grid->addWidget(chbCenterImage, row, 1);
  grid->addWidget(btnLoad, row++, 2);
  AddRow(grid, row, "№ первой строки:", seFirstLineNumber);
  AddRow(grid, row, "№ посл. строки:", seLastLineNumber, btnDraw);
  AddRibbonBoxes(grid, row);
  grid->addWidget(btnDrawEx, row++, 2);
  grid->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(sbPicture, 1);

  ConnectAction(btnOpen, &TfmPrintImage2::btnOpenClick);
  ConnectAction(btnLoad, &TfmPrintImage2::btnLoadClick);
  ConnectAction(btnDraw, &TfmPrintImage2::btnDrawClick);
  ConnectAction(btnDrawEx, &TfmPrintImage2::btnDrawExClick);
}

void TfmPrintImage2::btnOpenClick() {
  // The dialog starts from the trimmed field text; an empty name returns early, so the field and
  // the picture stay unchanged.
  const QString name = OpenPictureDialog(edtFileName->text().trimmed());
  if (name.isEmpty()) return;
  ShowPicture(LoadPicture(name));  // a file that cannot be read leaves the page as it was
  edtFileName->setText(name);
}

void TfmPrintImage2::btnLoadClick() {
  TDriver& d = Driver();
  d.setLineNumber(1);
  d.setShowProgress(chbShowProgress->isChecked());
  d.setCenterImage(chbCenterImage->isChecked());
  // The name is sent as typed, without the trimming the dialog's start path gets.
  d.setFileName(edtFileName->text().toStdString());
  d.LoadImage();
  seFirstLineNumber->setValue(d.FirstLineNumber());
  seLastLineNumber->setValue(d.LastLineNumber());
}
