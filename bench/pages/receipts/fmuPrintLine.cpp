/*
 * Builds the raster-line page. One group sends hex-typed line data to the ribbons chosen in
 * FRibbons, with a repeat count and an optional byte swap. The other fills a line of chosen length
 * with 0xFF bytes and prints it a given number of times. Both handlers set the driver's properties
 * first and then call PrintLine, which reads them.
 */
#include "fmuPrintLine.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <stdexcept>

#include "LangUtils.h"
#include "PrintMemo.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmPrintLine::TfmPrintLine(QWidget* parent) : TPage(parent, "fmPrintLine", "Линия") {
  // The default is twelve FF bytes written as spaced hex pairs.
  edtLineData = PageEdit("edtLineData", "LineDataHex", "FF FF FF FF FF FF FF FF FF FF FF FF ");
  edtLineData->setMaxLength(MaxTextLength);
  // Despite the property name LineNumber, this box is the repeat count shown as «Количество
  // линий».
  seLineNumber = SpinEdit("seLineNumber", "LineNumber", 10, 1, 65535);
  chbLineSwapBytes = PageCheckBox("chbLineSwapBytes", "Переворачивать байты", "LineSwapBytes", false);
  seByteCount = SpinEdit("seByteCount", "LineData", 40, 1, 65535);
  seLineCount = SpinEdit("seLineCount", "LineNumber", 20, 1, 65535);
  btnPrintLine = ActionButton("btnPrintLine", "Печать линии", "PrintLine", &TfmPrintLine::btnPrintLineClick);
  // Both buttons share the caption and the driver method; only the handler differs.
  btnBlackLine = ActionButton("btnBlackLine", "Печать линии", "PrintLine", &TfmPrintLine::btnBlackLineClick);

  auto* lineBox = new QGroupBox(GetRes("Печать произвольной линии"));
  auto* line = new QGridLayout(lineBox);
  FRibbons.AddTo(line, 0);
  // The line's own controls start at row 2, below the ribbon boxes that FRibbons placed from row
  // 0.
  line->addWidget(Caption("Данные линии:"), 2, 0);
  line->addWidget(edtLineData, 2, 1, 1, 2);
  line->addWidget(Caption("Количество линий:"), 3, 0);
  line->addWidget(seLineNumber, 3, 1);
  line->addWidget(chbLineSwapBytes, 4, 0, 1, 2);
  line->addWidget(btnPrintLine, 5, 2);
  line->setColumnStretch(2, 1);

  auto* blackBox = new QGroupBox(GetRes("Печать черной линии"));
  auto* black = new QGridLayout(blackBox);
  black->addWidget(Caption("Длина линии, байт:"), 0, 0);
  black->addWidget(seByteCount, 0, 1);
  black->addWidget(Caption("Количество линий:"), 1, 0);
  black->addWidget(seLineCount, 1, 1);
  black->addWidget(btnBlackLine, 2, 2);
  black->setColumnStretch(2, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lineBox);
  layout->addWidget(blackBox);
  layout->addStretch(1);
}

void TfmPrintLine::btnPrintLineClick() {
  TDriver& d = Driver();
  FRibbons.Write(d);
  d.setLineDataHex(edtLineData->text().toStdString());
  d.setLineNumber(seLineNumber->value());
  d.setLineSwapBytes(chbLineSwapBytes->isChecked());
  d.PrintLine();
}

void TfmPrintLine::btnBlackLineClick() {
  TDriver& d = Driver();
  // Font 1 is set first, so the GetFontMetrics fallback below reads font 1.
  d.setFontType(1);
  int width = d.MaxLineWidth();
  // Zero means no width is known. The width is then PrintWidth in dots divided by 8 dots per byte;
  // for example, 384 dots give 48 bytes. A nonzero GetFontMetrics result ends the click silently.
  if (width == 0) {
    if (d.GetFontMetrics() != 0) return;
    width = d.PrintWidth() / 8;
  }
  const int count = seByteCount->value();
  // A count equal to the width is allowed. At width 48, 48 bytes print, while 49 throws before
  // anything is sent.
  if (count > width) throw std::runtime_error(GetRes("Неверная длина линии").toStdString());
  // Every byte is 0xFF, so every dot of the line is black.
  d.setLineData(std::string(static_cast<size_t>(count), '\xFF'));
  d.setLineNumber(seLineCount->value());
  d.PrintLine();
}
