#include "fmuTestEncoding.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "LangUtils.h"
#include "PrintControls.h"
#include "PrintMemo.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmTestEncoding::TfmTestEncoding(QWidget* parent) : TPage(parent) {
  setObjectName("fmTestEncoding");
  setWindowTitle(GetRes("Кодировки"));

  seFontType = SpinEdit("seFontType", "FontType", 1, 1, 10);
  Memo = TextMemo("Memo");
  lblLineCount = Named(new QLabel, "lblLineCount");
  btnPrint = PageButton("btnPrint", "Печать", "PrintStringWithFont");
  btnStop = PageButton("btnStop", "Прервать");
  btnStop->setEnabled(false);
  btnOpen = PageButton("btnOpen", "Загрузить");
  btnSave = PageButton("btnSave", "Сохранить");
  edtFontCodepage = PageButton("edtFontCodepage", "Кодовая страница");
  edtEcrCodePage = PageButton("edtEcrCodePage", "Кодовая страница ФР");
  btnArmenianText = PageButton("btnArmenianText", "Армянский текст");
  btnFont1 = PageButton("btnFont1", "Шрифт (Font)");

  auto* grid = new QGridLayout(this);
  grid->addWidget(Memo, 0, 0, 11, 2);
  grid->addWidget(new QLabel(GetRes("Количество строк:")), 11, 0);
  grid->addWidget(lblLineCount, 11, 1);
  grid->addWidget(new QLabel(GetRes("Шрифт:")), 0, 2);
  grid->addWidget(seFontType, 1, 2);
  int row = 2;
  for (QPushButton* b : {btnPrint, btnStop, btnOpen, btnSave, edtFontCodepage, edtEcrCodePage, btnArmenianText, btnFont1})
    grid->addWidget(b, row++, 2);
  grid->setRowStretch(10, 1);
  grid->setColumnStretch(1, 1);

  ConnectAction(btnPrint, &TfmTestEncoding::btnPrintClick);
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  // Filling the memo and file work are no driver actions: no bracket, no result panel.
  auto plain = [this](QPushButton* b, void (TfmTestEncoding::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }, this); });
  };
  plain(btnOpen, &TfmTestEncoding::btnOpenClick);
  plain(btnSave, &TfmTestEncoding::btnSaveClick);
  plain(edtFontCodepage, &TfmTestEncoding::edtFontCodepageClick);
  plain(edtEcrCodePage, &TfmTestEncoding::edtEcrCodePageClick);
  plain(btnArmenianText, &TfmTestEncoding::btnArmenianTextClick);
  plain(btnFont1, &TfmTestEncoding::btnFont1Click);
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { UpdateLineCount(); });
  UpdateLineCount();
}

void TfmTestEncoding::EnableButtons(bool Value) {
  TPage::EnableButtons(Value);
  if (Value) btnStop->setEnabled(false);
}

void TfmTestEncoding::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  UpdateLineCount();
}

void TfmTestEncoding::UpdateLineCount() { ShowLineCount(lblLineCount, Memo); }

void TfmTestEncoding::btnPrintClick() {
  TDriver& d = Driver();
  d.setFontType(seFontType->value());
  d.setUseReceiptRibbon(true);
  d.setUseJournalRibbon(true);
  d.setUseSlipDocument(true);
  d.setUseSlipCheck(false);
  FStop = false;
  btnStop->setEnabled(true);
  PrintLinesWithFont(d, MemoLines(Memo), FStop);
}

void TfmTestEncoding::btnStopClick() { FStop = true; }

void TfmTestEncoding::btnOpenClick() { LoadMemo(this, Memo); }

void TfmTestEncoding::btnSaveClick() { SaveMemo(this, Memo); }

// Lower-case hex here: the table heads read "0x00" .. "0xf0".
QStringList TfmTestEncoding::FontCodePageLines() {
  QStringList lines;
  for (int k = 0; k < 16; ++k) {
    QString line = QString::asprintf("0x%.2x ", 16 * k);
    for (int c = 16 * k; c < 16 * k + 16; ++c) line += QChar(c);
    lines << line;
  }
  return lines;
}

QStringList TfmTestEncoding::EcrCodePageLines() {
  QStringList lines;
  for (int k = 0; k < 32; ++k) {
    QString line = QString::asprintf("0x%.2x ", 8 * k);
    for (int c = 8 * k; c < 8 * k + 8; ++c) line += QString::asprintf("&#%d;", c);
    lines << line;
  }
  return lines;
}

QStringList TfmTestEncoding::ArmenianLines() {
  QStringList lines;
  for (int first = 0x0530; first < 0x0590; first += 8) {
    QString line = QString::asprintf("0x%.4X: ", first);
    for (int c = first; c < first + 8; ++c) line += QChar(c);
    lines << line;
  }
  return lines;
}

void TfmTestEncoding::edtFontCodepageClick() { SetMemoLines(Memo, FontCodePageLines()); }

void TfmTestEncoding::edtEcrCodePageClick() { SetMemoLines(Memo, EcrCodePageLines()); }

void TfmTestEncoding::btnArmenianTextClick() { SetMemoLines(Memo, ArmenianLines()); }

void TfmTestEncoding::btnFont1Click() {
  QFontDialog dialog(Memo->font(), this);
  dialog.setObjectName("FontDialog");
  if (Dialogs().exec(&dialog) == QDialog::Accepted) Memo->setFont(dialog.selectedFont());
}
