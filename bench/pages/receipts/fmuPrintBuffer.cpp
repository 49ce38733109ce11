#include "fmuPrintBuffer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "PrintControls.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmPrintBuffer::TfmPrintBuffer(QWidget* parent) : TPage(parent) {
  setObjectName("fmPrintBuffer");
  setWindowTitle(GetRes("Буфер"));

  cbPrintBufferFormat = Named(new QComboBox, "cbPrintBufferFormat", "PrintBufferFormat");
  cbPrintBufferFormat->addItems({GetRes("Без изменений"), GetRes("Только текст"), GetRes("Все символы")});
  cbPrintBufferFormat->setCurrentIndex(2);
  seLineNumber = SpinEdit("seLineNumber", "LineNumber", 0, 0, 65535);
  Memo = Named(new QPlainTextEdit, "Memo");
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);

  btnClearPrintBuffer = PageButton("btnClearPrintBuffer", "Очистить буфер печати", "ClearPrintBuffer");
  btnReadPrintBufferLineNumber =
      PageButton("btnReadPrintBufferLineNumber", "Получить количество строк", "ReadPrintBufferLineNumber");
  btnReadPrintBufferLine = PageButton("btnReadPrintBufferLine", "Получить строку по номеру", "ReadPrintBufferLine");
  btnReadPrintBuffer = PageButton("btnReadPrintBuffer", "Получить весь буфер", "ReadPrintBufferLine");
  btnStop = PageButton("btnStop", "Прервать");
  btnStop->setEnabled(false);
  btnClear = PageButton("btnClear", "Очистить");

  auto* grid = new QGridLayout(this);
  grid->addWidget(Memo, 0, 0, 9, 2);
  grid->addWidget(new QLabel(GetRes("Формат:")), 9, 0);
  grid->addWidget(cbPrintBufferFormat, 9, 1);
  grid->addWidget(new QLabel(GetRes("Номер строки:")), 10, 0);
  grid->addWidget(seLineNumber, 10, 1);
  int row = 0;
  for (QPushButton* b : {btnClearPrintBuffer, btnReadPrintBufferLineNumber, btnReadPrintBufferLine,
                         btnReadPrintBuffer, btnStop, btnClear})
    grid->addWidget(b, row++, 2);
  grid->setRowStretch(8, 1);
  grid->setColumnStretch(1, 1);

  ConnectAction(btnClearPrintBuffer, &TfmPrintBuffer::btnClearPrintBufferClick);
  ConnectAction(btnReadPrintBufferLineNumber, &TfmPrintBuffer::btnReadPrintBufferLineNumberClick);
  ConnectAction(btnReadPrintBufferLine, &TfmPrintBuffer::btnReadPrintBufferLineClick);
  ConnectAction(btnReadPrintBuffer, &TfmPrintBuffer::btnReadPrintBufferClick);
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
}

void TfmPrintBuffer::EnableButtons(bool Value) {
  TPage::EnableButtons(Value);
  if (Value) btnStop->setEnabled(false);
}

void TfmPrintBuffer::btnClearPrintBufferClick() { Check(Driver().ClearPrintBuffer()); }

void TfmPrintBuffer::btnReadPrintBufferLineNumberClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.ReadPrintBufferLineNumber());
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
  FStopFlag = false;
  btnStop->setEnabled(true);
  Memo->clear();
  d.setPrintBufferFormat(cbPrintBufferFormat->currentIndex());
  Check(d.ReadPrintBufferLineNumber());
  const int count = d.PrintBufferLineNumber();
  for (int i = 0; i < count && !FStopFlag; ++i) {
    d.setLineNumber(i);
    Check(d.ReadPrintBufferLine());
    Memo->appendPlainText(QString::fromStdString(Format("%.3d: ", i) + d.StringForPrinting()));
    QCoreApplication::processEvents();
  }
}

void TfmPrintBuffer::btnStopClick() { FStopFlag = true; }

void TfmPrintBuffer::btnClearClick() { Memo->clear(); }
