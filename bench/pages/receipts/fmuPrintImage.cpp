/*
 * Opens a picture, turns it monochrome and sends it to the register's graphics memory in several
 * ways, then prints it at a chosen scale. SetImage keeps FImage, the shown picture and the size
 * label in step, and every loader reads FImage and packs its rows with TLinePacker or
 * GetBlockData. Long jobs show the progress bar through StartProgress and SetProgress inside a
 * TPageLoop, and a THideOnExit hides the bar on any exit. When a load command fails,
 * ContinueExecution asks whether to go on, and an answer of No ends the load.
 */
#include "fmuPrintImage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "LangUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untPicture.h"

namespace {
// Hides the progress bar on every path out of a load or conversion, unless it went with
// its page meanwhile.
struct THideOnExit {
  // A QPointer becomes null when its widget is destroyed, so the destructor skips hide for a bar
  // already gone.
  QPointer<QWidget> Widget;
  ~THideOnExit() {
    if (Widget) Widget->hide();
  }
};
}  // namespace

TfmPrintImage::TfmPrintImage(QWidget* parent) : TPicturePage(parent) {
  setObjectName("fmPrintImage");
  setWindowTitle(GetRes("Изображение"));

  // Index 0 or 1 chooses both the packed line size in LineSize and the GraphBufferType sent with
  // each 512 load.
  cbGraphBufferType =
      PageCombo("cbGraphBufferType", "GraphBufferType", {"Буфер расшир. графики", "Буфер графики 512"}, 0);
  lblImageSize = Named(new QLabel, "lblImageSize");
  // Both scales run from 1 to 255, so a factor of 0 can never be sent.
  edtVertScale = SpinEdit("edtVertScale", "VertScale", 1, 1, 255);
  edtHorizScale = SpinEdit("edtHorizScale", "HorizScale", 1, 1, 255);
  ProgressBar = Named(new QProgressBar, "ProgressBar");
  // Hidden until a job calls StartProgress.
  ProgressBar->hide();

  btnOpenPicture = PageButton("btnOpenPicture", "Открыть файл");
  btnMonochrome1 = PageButton("btnMonochrome1", "Монохромизировать1");
  btnMonochrome2 = PageButton("btnMonochrome2", "Монохромизировать2");
  btnLoadImage = PageButton("btnLoadImage", "Загрузка изображения", "LoadLineData");
  btnLoadLineDataEx = PageButton("btnLoadLineDataEx", "Расширенная загрузка", "LoadLineDataEx");
  btnWideLoadLineData = PageButton("btnWideLoadLineData", "Загрузка одной командой", "WideLoadLineData");
  btnLoadGraphics512 = PageButton("btnLoadGraphics512", "Загрузка графики 512", "LoadGraphics512");
  btnDraw = PageButton("btnDraw", "Печать изображения", "Draw");
  btnDrawEx = PageButton("btnDrawEx", "Расширенная печать", "DrawEx");
  btnPrintScale = PageButton("btnPrintScale", "Печать с масштабир.", "DrawScale");
  btnPrintGraphics512 = PageButton("btnPrintGraphics512", "Печать графики 512", "PrintGraphics512");

  auto* params = new QGridLayout;
  int row = 0;
  AddRow(params, row, "Графический буфер:", cbGraphBufferType);
  AddRow(params, row, "№ первой строки:", seFirstLineNumber);
  AddRow(params, row, "№ посл. строки:", seLastLineNumber);
  AddRow(params, row, "Коэф. верт. масшт.:", edtVertScale);
  AddRow(params, row, "Коэф. гориз. масшт.:", edtHorizScale);
  AddRibbonBoxes(params, row);

  auto* buttons = new QGridLayout;
  const QList<QPushButton*> left = {btnOpenPicture, btnMonochrome1, btnMonochrome2, btnLoadImage, btnLoadLineDataEx,
                                    btnWideLoadLineData};
  const QList<QPushButton*> right = {btnLoadGraphics512, btnDraw, btnDrawEx, btnPrintScale, btnPrintGraphics512};
  for (int i = 0; i < left.size(); ++i) buttons->addWidget(left[i], i, 0);
  for (int i = 0; i < right.size(); ++i) buttons->addWidget(right[i], i, 1);

  auto* side = new QVBoxLayout;
  side->addLayout(params);
  side->addLayout(buttons);
  side->addStretch(1);

  auto* view = new QVBoxLayout;
  view->addWidget(sbPicture, 1);
  view->addWidget(lblImageSize);
  view->addWidget(ProgressBar);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(view, 1);
  layout->addLayout(side);

  ConnectAction(btnOpenPicture, &TfmPrintImage::btnOpenPictureClick);
  ConnectAction(btnMonochrome1, &TfmPrintImage::btnMonochrome1Click);
  ConnectAction(btnMonochrome2, &TfmPrintImage::btnMonochrome2Click);
  ConnectAction(btnLoadImage, &TfmPrintImage::btnLoadImageClick);
  ConnectAction(btnLoadLineDataEx, &TfmPrintImage::btnLoadLineDataExClick);
  ConnectAction(btnWideLoadLineData, &TfmPrintImage::btnWideLoadLineDataClick);
  ConnectAction(btnLoadGraphics512, &TfmPrintImage::btnLoadGraphics512Click);
  ConnectAction(btnDraw, &TfmPrintImage::btnDrawClick);
  ConnectAction(btnDrawEx, &TfmPrintImage::btnDrawExClick);
  ConnectAction(btnPrintScale, &TfmPrintImage::btnPrintScaleClick);
  ConnectAction(btnPrintGraphics512, &TfmPrintImage::btnPrintGraphics512Click);
}

// Only index 1 selects LineSize64; any other index gives LineSize40.
int TfmPrintImage::LineSize() const { return cbGraphBufferType->currentIndex() == 1 ? LineSize64 : LineSize40; }

void TfmPrintImage::SetImage(const QImage& Image) {
  FImage = Image;
  ShowPicture(FImage);
  lblImageSize->setText(QString::asprintf("%dx%d", FImage.width(), FImage.height()));
}

void TfmPrintImage::StartProgress(int Max) {
  // The floor of 1 keeps the range from becoming 0 to 0, which QProgressBar shows as a busy
  // indicator, for a picture with no rows or columns.
  ProgressBar->setRange(0, std::max(Max, 1));
  ProgressBar->setValue(0);
  ProgressBar->show();
}

void TfmPrintImage::SetProgress(TPageLoop& Loop, int Position) {
  ProgressBar->setValue(Position);
  Loop.Stopped();  // the page has no "Прервать": only the close raises here
}

bool TfmPrintImage::ContinueExecution() {
  TDriver& d = Driver();
  const QString text = QString("Error %1: %2\n\rContinue?")
                           .arg(d.ResultCode())
                           .arg(QString::fromStdString(d.ResultCodeDescription()));
  // Yes means continue: the line-by-line loaders resend the same row, and the block loaders move
  // on.
  return AskYesNo(this, ApplicationTitle(), text);
}

void TfmPrintImage::btnOpenPictureClick() {
  const QString name = OpenPictureDialog(QString());
  if (name.isEmpty()) return;
  const QImage image = LoadPicture(name);  // a failed read keeps the picture shown
  // An unreadable file sets FImage empty, so the check below returns before the line numbers
  // change.
  SetImage(HasPicture(image) ? image : QImage());
  if (!HasPicture(FImage)) return;
  const int first = Driver().FirstDrawLine();
  seFirstLineNumber->setValue(first);
  seLastLineNumber->setValue(first + FImage.height() - 1);
}

void TfmPrintImage::btnMonochrome1Click() {
  if (!HasPicture(FImage)) return;
  THideOnExit hide{ProgressBar};
  TPageLoop loop(this, TStopEnd::Silent());
  StartProgress(FImage.width());
  SetImage(MonochromeImage(FImage, [this, &loop](int Position, int) { SetProgress(loop, Position); }));
}

void TfmPrintImage::btnMonochrome2Click() {
  if (!HasPicture(FImage)) return;
  THideOnExit hide{ProgressBar};
  TPageLoop loop(this, TStopEnd::Silent());
  // The second conversion reports progress over twice the width, so the range is doubled to match.
  StartProgress(2 * FImage.width());
  SetImage(MonochromeImage2(FImage, [this, &loop](int Position, int) { SetProgress(loop, Position); }));
}

void TfmPrintImage::btnLoadImageClick() {
  if (!HasPicture(FImage)) return;
  TDriver& d = Driver();
  // Rows past MaxLineByLineRows are never sent; line numbers here start at 1, not at the
  // first-line input.
  const int count = std::min(FImage.height(), MaxLineByLineRows);
  const int size = LineSize();
  const TLinePacker lines(FImage);
  THideOnExit hide{ProgressBar};
  TPageLoop loop(this, TStopEnd::Silent());
  StartProgress(count);
  for (int i = 0; i < count; ++i) {
    for (;;) {
      d.setLineNumber(i + 1);
      d.setLineData(lines.Line(i, size, false));
      if (d.LoadLineData() == 0) break;
      if (!ContinueExecution()) return;
    }
    SetProgress(loop, i + 1);
  }
}

// In blocks when the device takes them; a command too short for one line sends rows singly.
void TfmPrintImage::btnLoadLineDataExClick() {
  if (!HasPicture(FImage)) return;
  TDriver& d = Driver();
  const int height = FImage.height();
  const TLinePacker packer(FImage);
  THideOnExit hide{ProgressBar};
  TPageLoop loop(this, TStopEnd::Silent());
  StartProgress(height);
  // Zero blocks means the device lacks block loading or the command is too short for one line;
  // both cases fall through to the row-by-row loop.
  const int lines = d.CapLoadBlockGraphics() ? ExtendedBlockLines(d.MaxCmdLength()) : 0;
  if (lines > 0) {
    for (int row = 0; row < height; row += lines) {
      // Block numbering starts at the driver's FirstDrawLine, while the row loop below starts at
      // the first-line input.
      d.setLineNumber(row + d.FirstDrawLine());
      d.setLineData(packer.Block(row, lines, LineSize40, false));
      // A failed block with Yes is not resent; the loop goes on to the next block.
      if (d.LoadLineDataEx() != 0 && !ContinueExecution()) return;
      // The last block reports the full height: height 100 with 30-line blocks gives 30, 60, 90,
      // 100.
      SetProgress(loop, std::min(row + lines, height));
    }
    return;
  }
  for (int row = 0; row < height; ++row) {
    for (;;) {
      d.setLineNumber(row + seFirstLineNumber->value());
      d.setLineData(packer.Line(row, LineSize40, false));
      if (d.LoadLineDataEx() == 0) break;
      if (!ContinueExecution()) return;
    }
    SetProgress(loop, row + 1);
  }
}

void TfmPrintImage::btnWideLoadLineDataClick() {
  if (!HasPicture(FImage)) return;
  TDriver& d = Driver();
  d.setLineNumber(seFirstLineNumber->value());
  // The whole picture goes in one command, and its result is not checked.
  d.setLineData(GetBlockData(FImage, 0, FImage.height(), LineSize40, false));
  d.WideLoadLineData();
}

void TfmPrintImage::btnLoadGraphics512Click() {
  if (!HasPicture(FImage)) return;
  TDriver& d = Driver();
  const int height = FImage.height();
  const int first = seFirstLineNumber->value();
  const int size = LineSize();
  const TLinePacker packer(FImage);
  // One packed line is measured on row 0, in the same form Block uses below, to fix LineLength for
  // every command.
  const int length = static_cast<int>(packer.Line(0, size, true).size());
  const int maxCmdLength = d.MaxCmdLength();
  // Lines per command, from the command length limit and the packed line length.
  const int lines = Graphics512BlockLines(maxCmdLength, length);
  // A line longer than a whole command would only be refused by the register.
  if (lines == 0)
    throw std::runtime_error(QString(GetRes("Ни одна строка не помещается в одну команду: MaxCmdLength = %1, "
                                            "длина строки %2"))
                                 .arg(maxCmdLength)
                                 .arg(length)
                                 .toStdString());
  THideOnExit hide{ProgressBar};
  TPageLoop loop(this, TStopEnd::Silent());
  StartProgress(height);
  int n = 1;  // picture line, from 1
  while (n <= height) {
    d.setFirstLineNumber(n + first - 1);
    d.setLineLength(length);
    d.setLineData(packer.Block(n - 1, lines, size, true));
    if (d.LineData().empty()) return;
    // The last command may be short: height 100, 30 lines per command and n = 91 give count 10.
    const int count = std::min(lines, height - n + 1);
    d.setLineNumber(count);
    d.setGraphBufferType(cbGraphBufferType->currentIndex());
    if (d.LoadGraphics512() == 0) {
      // n moves only on success, so after a failure and Yes the same block is sent again.
      n += count;
      SetProgress(loop, n - 1);
    } else if (!ContinueExecution()) {
      return;
    }
  }
}

void TfmPrintImage::btnPrintScaleClick() {
  // The shared draw settings are written first, then the two scales; the DrawScale result is not
  // checked.
  WriteDrawExParams();
  TDriver& d = Driver();
  d.setVertScale(edtVertScale->value());
  d.setHorizScale(edtHorizScale->value());
  d.DrawScale();
}

void TfmPrintImage::btnPrintGraphics512Click() {
  // Same settings as the scaled print, but with PrintGraphics512, whose result is not checked
  // either.
  WriteDrawExParams();
  TDriver& d = Driver();
  d.setVertScale(edtVertScale->value());
  d.setHorizScale(edtHorizScale->value());
  d.PrintGraphics512();
}
