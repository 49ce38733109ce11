/*
 * The reason-codes dialog maps a 32-bit mask onto check boxes. SetCode checks the boxes, GetCode
 * reads back only the bits that have a box, and each box carries its caption and bit. OK accepts
 * the dialog, and an optional pair of callbacks loads its state on construction and saves it on
 * destruction.
 */
#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "fmuReasonCodes.h"

namespace {

TEST(ReasonCodes, MaskRoundTrip) {
  struct Case {
    uint32_t set;
    uint32_t get;
  } cases[] = {
      {0x80000001u, 0x80000001u},  // "1. Замена ..." and "32. Иные причины" only
      {0x7FC00000u, 0},            // bits 22..30 have no box
      {0xFFFFFFFFu, 0x803FFFFFu},  // all boxes
      {0, 0},
  };
  TfmReasonCodes dialog;
  for (const auto& c : cases) {
    dialog.SetCode(c.set);
    // From all ones only bits 0 to 21 and bit 31 come back, 0x803FFFFF, which matches the 23 boxes
    // counted in the next test.
    EXPECT_EQ(dialog.GetCode(), c.get) << std::hex << c.set;
  }
}

TEST(ReasonCodes, BoxesCarryTheirBitsAndCaptions) {
  TfmReasonCodes dialog;
  dialog.SetCode(0x80000001u);
  auto* first = dialog.findChild<QCheckBox*>("chk0");
  // chk22 is the 23rd box yet stands for bit 31, as FindCheckBox(31) confirms, while bit 25 has no
  // box at all.
  auto* last = dialog.findChild<QCheckBox*>("chk22");
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->text(), "1. Замена фискального накопителя");
  EXPECT_EQ(last->text(), "32. Иные причины");
  EXPECT_TRUE(first->isChecked());
  EXPECT_TRUE(last->isChecked());
  EXPECT_EQ(dialog.FindCheckBox(31), last);
  EXPECT_EQ(dialog.FindCheckBox(25), nullptr);
  EXPECT_EQ(dialog.findChildren<QCheckBox*>().size(), 23);
}

TEST(ReasonCodes, OkAccepts) {
  TfmReasonCodes dialog;
  dialog.findChild<QPushButton*>("btnOk")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ReasonCodes, PersistenceIsOptional) {
  int loads = 0, saves = 0;
  {
    // The load callback runs once while the dialog is built, with the dialog itself, whose object
    // name is fmReasonCodes. The save callback runs once when it is destroyed.
    TfmReasonCodes kept(nullptr, {[&](QWidget* w) {
                                    ++loads;
                                    EXPECT_EQ(w->objectName(), "fmReasonCodes");
                                  },
                                  [&](QWidget*) { ++saves; }});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(saves, 0);
  }
  EXPECT_EQ(saves, 1);
  TfmReasonCodes plain;  // the wizard's: nothing to load or save
}

}  // namespace
