/*
 * Tests TBaseForm's EnableButtons on a dialog with two buttons inside a child panel and one placed
 * directly on the dialog. Turning buttons off and on again must restore only those EnableButtons
 * itself turned off, must still count a button greyed only by its parent, and must give the focus
 * back to the button that held it.
 */
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <gtest/gtest.h>

#include "BaseForm.h"

namespace {

class TTestForm : public QDialog, public TBaseForm {
 public:
  // QDialog is the first base, so it is already constructed when TBaseForm receives this.
  TTestForm() : TBaseForm(this) {
    // btnA and btnB sit in a nested panel while btnTop sits on the dialog itself, so buttons at
    // both depths are covered.
    auto* panel = new QWidget(this);
    auto* layout = new QHBoxLayout(panel);
    btnA = new QPushButton("A", panel);
    btnB = new QPushButton("B", panel);
    layout->addWidget(btnA);
    layout->addWidget(btnB);
    btnTop = new QPushButton("Top", this);
  }
  QPushButton* btnA;
  QPushButton* btnB;
  QPushButton* btnTop;
};

TEST(BaseForm, ReenablesOnlyTheButtonsItDisabled) {
  TTestForm form;
  // btnB is off before EnableButtons runs, so EnableButtons(true) must leave it off, as the last
  // check asserts.
  form.btnB->setEnabled(false);
  form.EnableButtons(false);
  EXPECT_FALSE(form.btnA->isEnabled());
  EXPECT_FALSE(form.btnTop->isEnabled());
  form.EnableButtons(true);
  EXPECT_TRUE(form.btnA->isEnabled());
  EXPECT_TRUE(form.btnTop->isEnabled());
  EXPECT_FALSE(form.btnB->isEnabled());
}

TEST(BaseForm, AButtonGreyedOnlyByItsParentIsStillMarked) {
  TTestForm form;
  // The panel greys btnA without btnA being disabled itself.
  form.btnA->parentWidget()->setEnabled(false);
  form.EnableButtons(false);
  // With the panel back on, btnA stays off, which shows EnableButtons(false) disabled it rather
  // than skipping it as already grey.
  form.btnA->parentWidget()->setEnabled(true);
  EXPECT_FALSE(form.btnA->isEnabled());
  form.EnableButtons(true);
  EXPECT_TRUE(form.btnA->isEnabled());
}

// The focused button is the one that gets the focus back, though going off it hands the
// focus on to the next button, which goes off in turn.
TEST(BaseForm, TheFocusedButtonGetsTheFocusBack) {
  TTestForm form;
  // The window has to be shown and active before a button can hold the focus, and processEvents
  // delivers the focus change.
  form.show();
  form.activateWindow();
  form.btnA->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(form.btnA->hasFocus());
  form.EnableButtons(false);
  form.EnableButtons(true);
  EXPECT_TRUE(form.btnA->hasFocus());
}

}  // namespace
