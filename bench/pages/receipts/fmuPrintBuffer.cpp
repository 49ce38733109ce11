#include "fmuPrintBuffer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "PrintMemo.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmPrintBuffer::TfmPrintBuffer(QWidget* parent) : TPage(parent, "fmPrintBuffer", "Буфер") {
  // Default index 2, "Все символы"; the index is sent as PrintBufferFormat.
  cbPrintBufferFormat =
      PageCombo("cbPrintBufferFormat", "PrintBufferFormat", {"Без изменений", "Только текст", "Все символы"}, 2);
  // Line numbers from 0 to 65535, sent as they are typed.
  seLineNumber = SpinEdit("seLineNumber", "LineNumber", 0, 0, 65535);
  Memo = ResultMemo("Memo", 0);

  using T = TfmPrintBuffer;
  btnClearPrintBuffer =
      ActionButton("btnClearPrintBuffer", "Очистить буфер печати", "ClearPrintBuffer", &T::btnClearPrintBufferClick);
  btnReadPrintBufferLineNumber = ActionButton("btnReadPrintBufferLineNumber", "Получить количество строк",
                                              "ReadPrintBufferLineNumber", &T::btnReadPrintBufferLineNumberClick);
  btnReadPrintBufferLine = ActionButton("btnReadPrintBufferLine", "Получить строку по номеру", "ReadPrintBufferLine",
                                        &T::btnReadPrintBufferLineClick);
  // This button takes the same third argument as the single-line button, since it reads through
  // ReadPrintBufferLine too.
  btnReadPrintBuffer =
      ActionButton("btnReadPrintBuffer", "Получить весь буфер", "ReadPrintBufferLine", &T::btnReadPrintBufferClick);
  btnStop = StopButton();
  // Clearing the memo is no driver action.
  btnClear = PageButton("btnClear", "Очистить");
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(Memo, 0, 0, 1, 2);
  int row = 1;
  AddRow(grid, row, "Формат:", cbPrintBufferFormat);
  AddRow(grid, row, "Номер строки:", seLineNumber);
  // The button column sits in column 2 from row 0 across row rows, which by now covers the memo
  // and both input rows.
  grid->addLayout(ButtonColumn({btnClearPrintBuffer, btnReadPrintBufferLineNumber, btnReadPrintBufferLine,
                                btnReadPrintBuffer, btnStop, btnClear}),
                  0, 2, row, 1);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(1, 1);
}

void TfmPrintBuffer::btnClearPrintBufferClick() { Check(Driver().ClearPrintBuffer()); }

void TfmPrintBuffer::btnReadPrintBufferLineNumberClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.ReadPrintBufferLineNumber());
  // One ReadPrintBufferLineNumber call fills both counts: lines in the buffer and lines already
  // printed.
  Memo->appendPlainText(QString("%1 : %2").arg(GetRes("Количество строк в буфере печати")).arg(d.PrintBufferLineNumber()));
  Memo->appendPlainText(QString("%1 : %2").arg(GetRes("Количество напечатаных строк")).arg(d.LineNumber()));
}

void TfmPrintBuffer::btnReadPrintBufferLineClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setLineNumber(seLineNumber->value());
  d.setPrintBufferFormat(cbPrintBufferFormat->currentIndex());
  Check(d.ReadPrintBufferLine());
  Memo->appendPlainText(QString::fromStdString(d.StringForPrinting()));
}

void TfmPrintBuffer::btnReadPrintBufferClick() {
  TDriver& d = Driver();
  // The loop is created before any command, so a stop pressed during the run is seen at the next
  // line.
  TPageLoop loop(this);
  Memo->clear();
  d.setPrintBufferFormat(cbPrintBufferFormat->currentIndex());
  Check(d.ReadPrintBufferLineNumber());
  // With a count of 0 the loop body never runs and the memo stays empty.
  const int count = d.PrintBufferLineNumber();
  for (int i = 0; i < count; ++i) {
    // A stop keeps the lines read so far in the memo.
    if (loop.Stopped()) break;
    d.setLineNumber(i);
    Check(d.ReadPrintBufferLine());
    Memo->appendPlainText(QString::fromStdString(Format("%.3d: ", i) + d.StringForPrinting()));
  }
}

void TfmPrintBuffer::btnClearClick() { Memo->clear(); }
