/*
 * Drives the item-code page through its widgets and checks, in the journal of driver actions,
 * which properties each marking type and text mode writes before FNSendItemCodeData, and that only
 * one marking type enables the GTIN edit.
 */
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "PageFixture.h"
#include "fmuFNKTN.h"

using namespace zentor;

namespace {

class FNKTNTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmFNKTN>();
    ClearJournal();
  }
  // Clears the journal after filling the inputs and just before the click, so Actions() holds only
  // what the button sends; the GTIN defaults to empty.
  void Send(int TypeIndex, bool Hex, const QString& Code, const QString& GTIN = {}) {
    Find<QComboBox>(page, "cbMarkingType")->setCurrentIndex(TypeIndex);
    Find<QRadioButton>(page, Hex ? "rbHEX" : "rbASCII")->setChecked(true);
    Find<QPlainTextEdit>(page, "memBarcode")->setPlainText(Code);
    Edit(page, "edtGTIN")->setText(GTIN);
    ClearJournal();
    Click(page, "btnFNSendItemCodeData");
  }
  TfmFNKTN* page = nullptr;
};

TEST_F(FNKTNTest, WhatEachTypeAndModeSends) {
  struct Case {
    int type;
    bool hex;
    const char* code;
    Strings actions;
  };
  // Both modes drop line breaks: "ABC\n123" goes out as ABC123 and hex "41 42\r\n43" as ABC. Type
  // index 4 sends a serial number plus the GTIN, while index 2 sends only the code and ignores the
  // GTIN that was typed.
  const Case cases[] = {
      {4, false, "ABC\n123", {"MarkingType=17485", "SerialNumber=ABC123", "GTIN=04600000000000", "FNSendItemCodeData()"}},
      {4, true, "41 42\r\n43", {"MarkingType=17485", "SerialNumber=ABC", "GTIN=04600000000000", "FNSendItemCodeData()"}},
      {2, true, "34 36\n30", {"MarkingType=17677", "BarcodeHex=34 3630", "FNSendItemCodeData()"}},
      {2, false, "46000000\n00000", {"MarkingType=17677", "BarCode=4600000000000", "FNSendItemCodeData()"}},
  };
  for (const Case& c : cases) {
    Send(c.type, c.hex, c.code, "04600000000000");
    EXPECT_EQ(Actions(), c.actions) << c.code;
  }
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
}

TEST_F(FNKTNTest, TheGTINEditIsOnlyForDataMatrix) {
  auto* combo = Find<QComboBox>(page, "cbMarkingType");
  EXPECT_EQ(combo->count(), 8);
  EXPECT_EQ(combo->currentText(), "Нераспознанный код (0)");
  EXPECT_FALSE(Edit(page, "edtGTIN")->isEnabled());
  EXPECT_EQ(Find<QLabel>(page, "lblDataInfo")->text(), "Массив информации шк товара. Длина до 30 байт");
  combo->setCurrentIndex(4);
  EXPECT_TRUE(Edit(page, "edtGTIN")->isEnabled());
  EXPECT_EQ(Find<QLabel>(page, "lblDataInfo")->text(), "Серийный номер (и GTIN)");
}

}  // namespace
