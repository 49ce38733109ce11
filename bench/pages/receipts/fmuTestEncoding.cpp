/*
 * Fills a memo with code-page and Armenian samples and prints its lines through the driver with
 * the chosen font type. ShowSample keeps the raw sample lines alongside the lines the memo
 * displays. btnPrintClick compares the memo with that displayed copy and, if nothing changed,
 * prints the raw lines, so characters shown as pictures reach the printer as themselves. Loading,
 * saving and the font dialog only touch the memo.
 */
#include "fmuTestEncoding.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "LangUtils.h"
#include "PrintMemo.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmTestEncoding::TfmTestEncoding(QWidget* parent) : TPage(parent, "fmTestEncoding", "Кодировки") {
  seFontType = SpinEdit("seFontType", "FontType", 1, 1, 10);
  Memo = TextMemo("Memo");
  lblLineCount = Named(new QLabel, "lblLineCount");
  btnPrint = ActionButton("btnPrint", "Печать", "PrintStringWithFont", &TfmTestEncoding::btnPrintClick);
  btnStop = StopButton();
  // Filling the memo and file work are no driver actions: no bracket, no result panel.
  auto plain = [this](const char* Name, const char* Caption, void (TfmTestEncoding::*Handler)()) {
    auto* button = PageButton(Name, Caption);
    ConnectGuarded(button, Handler);
    return button;
  };
  btnOpen = plain("btnOpen", "Загрузить", &TfmTestEncoding::btnOpenClick);
  btnSave = plain("btnSave", "Сохранить", &TfmTestEncoding::btnSaveClick);
  edtFontCodepage = plain("edtFontCodepage", "Кодовая страница", &TfmTestEncoding::edtFontCodepageClick);
  edtEcrCodePage = plain("edtEcrCodePage", "Кодовая страница ФР", &TfmTestEncoding::edtEcrCodePageClick);
  btnArmenianText = plain("btnArmenianText", "Армянский текст", &TfmTestEncoding::btnArmenianTextClick);
  btnFont1 = plain("btnFont1", "Шрифт (Font)", &TfmTestEncoding::btnFont1Click);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Memo, 0, 0, 11, 2);
  grid->addWidget(Caption("Количество строк:"), 11, 0);
  grid->addWidget(lblLineCount, 11, 1);
  grid->addWidget(Caption("Шрифт:", seFontType), 0, 2);
  grid->addWidget(seFontType, 1, 2);
  grid->addLayout(ButtonColumn({btnPrint, btnStop, btnOpen, btnSave, edtFontCodepage, edtEcrCodePage, btnArmenianText,
                                btnFont1}),
                  2, 2, 9, 1);
  grid->setColumnStretch(1, 1);

  // The count follows every change of the memo text, including shown samples.
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { UpdateLineCount(); });
  UpdateLineCount();
}

void TfmTestEncoding::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  UpdateLineCount();
}

void TfmTestEncoding::UpdateLineCount() { ShowLineCount(lblLineCount, Memo); }

void TfmTestEncoding::btnPrintClick() {
  TDriver& d = Driver();
  d.setFontType(seFontType->value());
  // The print goes to the receipt and journal ribbons and the slip document, with slip check off.
  d.setUseReceiptRibbon(true);
  d.setUseJournalRibbon(true);
  d.setUseSlipDocument(true);
  d.setUseSlipCheck(false);
  TPageLoop loop(this);
  const QStringList lines = MemoLines(Memo);
  // The raw sample is printed only while the memo's lines still equal the displayed copy; a single
  // edited character makes the memo text itself print.
  PrintLinesWithFont(d, !FSample.isEmpty() && lines == FSampleShown ? FSample : lines, loop);
}

void TfmTestEncoding::btnOpenClick() { LoadMemo(this, Memo); }

void TfmTestEncoding::btnSaveClick() { SaveMemo(this, Memo); }

// Lower-case hex here: the table heads read "0x00" .. "0xf0".
QStringList TfmTestEncoding::FontCodePageLines() {
  QStringList lines;
  for (int k = 0; k < 16; ++k) {
    QString line = QString::asprintf("0x%.2x ", 16 * k);
    // Row k holds characters 16k..16k+15; k = 10 gives "0xa0 " followed by U+00A0..U+00AF.
    for (int c = 16 * k; c < 16 * k + 16; ++c) line += QChar(c);
    lines << line;
  }
  return lines;
}

QStringList TfmTestEncoding::EcrCodePageLines() {
  QStringList lines;
  for (int k = 0; k < 32; ++k) {
    QString line = QString::asprintf("0x%.2x ", 8 * k);
    // Eight decimal references per row; k = 1 gives "0x08 " followed by "&#8;" through "&#15;".
    for (int c = 8 * k; c < 8 * k + 8; ++c) line += QString::asprintf("&#%d;", c);
    lines << line;
  }
  return lines;
}

QStringList TfmTestEncoding::ArmenianLines() {
  QStringList lines;
  // Twelve rows of eight, starting at 0x0530, 0x0538, and so on; the last row starts at 0x0588 and
  // covers U+0588..U+058F.
  for (int first = 0x0530; first < 0x0590; first += 8) {
    QString line = QString::asprintf("0x%.4X: ", first);
    for (int c = first; c < first + 8; ++c) line += QChar(c);
    lines << line;
  }
  return lines;
}

void TfmTestEncoding::ShowSample(const QStringList& Lines) {
  QStringList shown = Lines;
  for (QString& line : shown)
    for (QChar& c : line)
      if (c.unicode() < 0x20) c = QChar(0x2400 + c.unicode());
      else if (c.unicode() == 0x7F) c = QChar(0x2421);
  SetMemoLines(Memo, shown);
  FSample = Lines;
  // Read back through MemoLines so that the comparison in btnPrintClick uses the same line
  // splitting the memo's text will get later.
  FSampleShown = MemoLines(Memo);
}

void TfmTestEncoding::edtFontCodepageClick() { ShowSample(FontCodePageLines()); }

void TfmTestEncoding::edtEcrCodePageClick() { ShowSample(EcrCodePageLines()); }

void TfmTestEncoding::btnArmenianTextClick() { ShowSample(ArmenianLines()); }

void TfmTestEncoding::btnFont1Click() {
  QFontDialog dialog(Memo->font(), this);
  dialog.setObjectName("FontDialog");
  // Changes only the memo's screen font; the printed font comes from seFontType.
  if (Dialogs().exec(&dialog) == QDialog::Accepted) Memo->setFont(dialog.selectedFont());
}
