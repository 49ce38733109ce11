/*
 * Builds the text page. It covers opening and closing a non-fiscal document, printing one string
 * in four ways, printing a memo's lines in a chosen font, and loading or saving the memo. Every
 * print handler first copies the ribbon, carry and delayed-print boxes through SetRibbons, then
 * sets its string and makes one driver call. The memo starts with a sample verse, and a label
 * keeps its line count current.
 */
#include "fmuPrintText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "PrintMemo.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// Each line is translated on its own when the memo is filled.
const char* const SampleVerse[] = {
    "«Мой дядя самых честных правил,", "Когда не в шутку занемог,",      "Он уважать себя заставил",
    "И лучше выдумать не мог.",         "Его пример другим наука;",       "Но, боже мой, какая скука",
    "С больным сидеть и день и ночь,",  "Не отходя ни шагу прочь!",       "Какое низкое коварство",
    "Полуживого забавлять,",            "Ему подушки поправлять,",        "Печально подносить лекарство,",
    "Вздыхать и думать про себя:",      "Когда же черт возьмет тебя!»",
};

}  // namespace

TfmPrintText::TfmPrintText(QWidget* parent) : TPage(parent, "fmPrintText", "Текст") {
  // Inputs come before the buttons and the layout, which place them; the textChanged connection
  // needs Memo to exist.
  CreateInputs();
  CreateButtons();
  CreateLayout();
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { UpdateLineCount(); });
  // Shows the count for the sample verse at once.
  UpdateLineCount();
}

void TfmPrintText::CreateInputs() {
  chbUseReceiptRibbon = PageCheckBox("chbUseReceiptRibbon", "Чековая лента", "UseReceiptRibbon", true);
  chbUseJournalRibbon = PageCheckBox("chbUseJournalRibbon", "Контрольная лента", "UseJournalRibbon", true);
  // The slip document starts checked on this page.
  chbUseSlipDocument = PageCheckBox("chbUseSlipDocument", "ПД", "UseSlipDocument", true);
  chbCarryStrings = PageCheckBox("chbCarryStrings", "Переносить строки", "CarryStrings", false);
  chbDelayedPrint = PageCheckBox("chbDelayedPrint", "Отложенная печать", "DelayedPrint", false);
  // SetRibbons does not send this box; only the plain and wrapped string handlers do.
  chbUseSlipCheck = PageCheckBox("chbUseSlipCheck", "Слип-чек", "UseSlipCheck", false);
  edtStringForPrinting = PageEdit("edtStringForPrinting", "StringForPrinting", GetRes("Строка для печати"));
  edtStringForPrinting->setMaxLength(MaxTextLength);
  // Font numbers run from 1 to 9; the same box serves the single string and the memo print.
  seFontType = SpinEdit("seFontType", "FontType", 1, 1, 9);
  Memo = TextMemo("Memo");
  QStringList verse;
  for (const char* line : SampleVerse) verse << GetRes(line);
  SetMemoLines(Memo, verse);
  lblLineCount = Named(new QLabel, "lblLineCount");
}

void TfmPrintText::CreateButtons() {
  using T = TfmPrintText;
  btnOpenNonFiscalDocument = ActionButton("btnOpenNonFiscalDocument", "Открыть нефискальный документ",
                                          "OpenNonFiscalDocument", &T::btnOpenNonFiscalDocumentClick);
  btnCloseNonFiscalDocument = ActionButton("btnCloseNonFiscalDocument", "Закрыть нефискальный документ",
                                           "CloseNonFiscalDocument", &T::btnCloseNonFiscalDocumentClick);
  btnPrintString = ActionButton("btnPrintString", "Печать строки", "PrintString", &T::btnPrintStringClick);
  btnPrintStringWithWrap = ActionButton("btnPrintStringWithWrap", "Печать строки c переносом", "PrintStringWithWrap",
                                        &T::btnPrintStringWithWrapClick);
  btnPrintWideString =
      ActionButton("btnPrintWideString", "Жирная строка", "PrintWideString", &T::btnPrintWideStringClick);
  btnPrintStringWithFont =
      ActionButton("btnPrintStringWithFont", "Строка шрифтом", "PrintStringWithFont", &T::btnPrintStringWithFontClick);
  btnPrint = ActionButton("btnPrint", "Печать", "PrintStringWithFont", &T::btnPrintClick);
  btnStop = StopButton();
  // File work is no driver action: no bracket, no result panel.
  btnOpen = PageButton("btnOpen", "Открыть файл");
  // Opening and saving go through ConnectGuarded, not ActionButton.
  ConnectGuarded(btnOpen, &T::btnOpenClick);
  btnSave = PageButton("btnSave", "Сохранить в файл");
  ConnectGuarded(btnSave, &T::btnSaveClick);
}

void TfmPrintText::CreateLayout() {
  auto* docBox = new QGroupBox(GetRes("Нефискальный документ"));
  auto* doc = new QHBoxLayout(docBox);
  doc->addWidget(btnOpenNonFiscalDocument);
  doc->addWidget(btnCloseNonFiscalDocument);

  auto* stringsBox = new QGroupBox(GetRes("Печать строк"));
  auto* strings = new QGridLayout(stringsBox);
  strings->addWidget(chbUseReceiptRibbon, 0, 0);
  strings->addWidget(chbUseJournalRibbon, 0, 1);
  strings->addWidget(chbUseSlipDocument, 0, 2);
  strings->addWidget(chbCarryStrings, 1, 0);
  strings->addWidget(chbDelayedPrint, 1, 1);
  strings->addWidget(chbUseSlipCheck, 1, 2);
  strings->addWidget(Caption("Строка:", edtStringForPrinting), 2, 0);
  strings->addWidget(edtStringForPrinting, 2, 1, 1, 3);
  strings->addWidget(Caption("Шрифт:", seFontType), 3, 0);
  strings->addWidget(seFontType, 3, 1);
  strings->addWidget(btnPrintString, 4, 0);
  strings->addWidget(btnPrintStringWithWrap, 4, 1);
  strings->addWidget(btnPrintWideString, 4, 2);
  strings->addWidget(btnPrintStringWithFont, 4, 3);
  strings->setColumnStretch(3, 1);

  auto* textBox = new QGroupBox(GetRes("Печать текста"));
  auto* text = new QGridLayout(textBox);
  // The memo spans rows 0 to 5 in two columns, the buttons fill column 2, and the count sits on
  // row 6.
  text->addWidget(Memo, 0, 0, 6, 2);
  text->addLayout(ButtonColumn({btnPrint, btnStop, btnOpen, btnSave}), 0, 2, 6, 1);
  text->addWidget(Caption("Количество строк:"), 6, 0);
  text->addWidget(lblLineCount, 6, 1);
  text->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(docBox);
  layout->addWidget(stringsBox);
  layout->addWidget(textBox, 1);
}

void TfmPrintText::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  // The count is refreshed each time the page is shown.
  UpdateLineCount();
}

void TfmPrintText::UpdateLineCount() { ShowLineCount(lblLineCount, Memo); }

// Shared by every print handler. It leaves UseSlipCheck, FontType and the string to each caller.
void TfmPrintText::SetRibbons() {
  TDriver& d = Driver();
  d.setUseReceiptRibbon(chbUseReceiptRibbon->isChecked());
  d.setUseJournalRibbon(chbUseJournalRibbon->isChecked());
  d.setUseSlipDocument(chbUseSlipDocument->isChecked());
  d.setCarryStrings(chbCarryStrings->isChecked());
  d.setDelayedPrint(chbDelayedPrint->isChecked());
}

void TfmPrintText::btnOpenNonFiscalDocumentClick() { Driver().OpenNonFiscalDocument(); }

void TfmPrintText::btnCloseNonFiscalDocumentClick() { Driver().CloseNonFiscalDocument(); }

void TfmPrintText::btnPrintStringClick() {
  SetRibbons();
  TDriver& d = Driver();
  // The slip-check choice is sent only here and in the wrapped print.
  d.setUseSlipCheck(chbUseSlipCheck->isChecked());
  d.setStringForPrinting(edtStringForPrinting->text().toStdString());
  d.PrintString();
}

void TfmPrintText::btnPrintStringWithWrapClick() {
  SetRibbons();
  TDriver& d = Driver();
  d.setUseSlipCheck(chbUseSlipCheck->isChecked());
  d.setStringForPrinting(edtStringForPrinting->text().toStdString());
  d.PrintStringWithWrap();
}

void TfmPrintText::btnPrintWideStringClick() {
  SetRibbons();
  TDriver& d = Driver();
  // Neither a font nor the slip-check choice is set here, so the driver keeps whatever was sent
  // last.
  d.setStringForPrinting(edtStringForPrinting->text().toStdString());
  d.PrintWideString();
}

void TfmPrintText::btnPrintStringWithFontClick() {
  SetRibbons();
  TDriver& d = Driver();
  d.setStringForPrinting(edtStringForPrinting->text().toStdString());
  // The font comes from the spin box and is set just before printing.
  d.setFontType(seFontType->value());
  d.PrintStringWithFont();
}

void TfmPrintText::btnPrintClick() {
  SetRibbons();
  TDriver& d = Driver();
  d.setFontType(seFontType->value());
  // The loop is created after the properties are set and is handed to PrintLinesWithFont with the
  // memo's lines.
  TPageLoop loop(this);
  PrintLinesWithFont(d, MemoLines(Memo), loop);
}

// Loading changes the text, so textChanged refreshes the count.
void TfmPrintText::btnOpenClick() { LoadMemo(this, Memo); }

void TfmPrintText::btnSaveClick() { SaveMemo(this, Memo); }
