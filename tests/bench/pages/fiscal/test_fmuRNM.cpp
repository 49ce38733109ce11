/*
 * Tests the page that builds the register's registration number. The number is computed from the
 * number, the tax number and the serial with no driver call. The number edit discards keys other
 * than digits and a point. The serial can be read from the register, and a failed read leaves the
 * edit unchanged.
 */
#include <QApplication>
#include <QKeyEvent>

#include "PageFixture.h"
#include "fmuRNM.h"

namespace {

// Types the text key by key, as the user does.
void Type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    // The key code is 0, so the edit sees only the text of each event.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
  }
}

class RNMPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmRNM>();
    ClearJournal();
  }
  QString rnm() { return Edit(page, "edtRNM")->text(); }
  TfmRNM* page = nullptr;
};

TEST_F(RNMPageTest, StartsEmptyWithAReadOnlyResult) {
  for (const char* name : {"edtNumber", "edtINN", "edtSerial", "edtRNM"}) EXPECT_EQ(Edit(page, name)->text(), "");
  EXPECT_TRUE(Edit(page, "edtRNM")->isReadOnly());
  EXPECT_EQ(Edit(page, "edtNumber")->maxLength(), 10);
  EXPECT_EQ(Edit(page, "edtINN")->maxLength(), 12);
  EXPECT_EQ(Edit(page, "edtSerial")->maxLength(), 20);
}

TEST_F(RNMPageTest, GeneratesWithoutTheDriver) {
  Edit(page, "edtNumber")->setText("1");
  Edit(page, "edtINN")->setText("7700000000");
  Edit(page, "edtSerial")->setText("12345");
  Click(page, "btnOpenDrawer");
  // The number is padded with zeros to ten characters and followed by six more digits.
  EXPECT_EQ(rnm(), "0000000001043105");
  EXPECT_TRUE(Actions().empty());
}

TEST_F(RNMPageTest, EmptyInputsGiveTheRNMOfZeros) {
  Click(page, "btnOpenDrawer");
  // Empty inputs still produce a full sixteen-character result.
  EXPECT_EQ(rnm(), "0000000000027160");
}

TEST_F(RNMPageTest, KeysOtherThanDigitsAndPointAreDiscarded) {
  QLineEdit* e = Edit(page, "edtNumber");
  Type(e, "1a.-2 x");
  EXPECT_EQ(e->text(), "1.2");
  Click(page, "btnOpenDrawer");
  // The point is kept and padded like a digit.
  EXPECT_EQ(rnm().left(10), "00000001.2");
}

TEST_F(RNMPageTest, SerialFromTheRegister) {
  // The status behaviours own the serial number; the suite fixes what it reads.
  zentor::World::instance().replaceBehaviour("ReadSerialNumber", [](zentor::CallContext& c) {
    c.setStr("SerialNumber", "0012345678");
    return 0;
  });
  Click(page, "btnGetSerial");
  EXPECT_EQ(Calls(), (Strings{"ReadSerialNumber"}));
  EXPECT_EQ(Edit(page, "edtSerial")->text(), "0012345678");
}

TEST_F(RNMPageTest, AFailedSerialReadKeepsTheEdit) {
  Edit(page, "edtSerial")->setText("777");
  // A -1 return leaves the edit unchanged and shows no message box; only the result panel reports
  // the code.
  zentor::World::instance().script("ReadSerialNumber", {-1});
  Click(page, "btnGetSerial");
  EXPECT_EQ(Edit(page, "edtSerial")->text(), "777");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(PanelText("edtResult").left(4), "(-1)");
}

}  // namespace
