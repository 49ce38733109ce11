/*
 * Tests the logical-device page, whose buttons write the inputs their driver method needs in a
 * fixed order and then call that method. Most buttons then read back eight LD properties into the
 * inputs. The fixture builds a fresh page per test. Params fills every parameter input, and Reads
 * filters the world's journal down to property reads. The cases cover defaults, the add path, each
 * button's writes, a failing get that still reads back, port zero, and the computer-name browse
 * dialog.
 */
#include <QComboBox>
#include <QSpinBox>
#include <gmock/gmock.h>

#include "PageFixture.h"
#include "fmuLogicDevice.h"

using zentor::JournalEntry;
using zentor::World;

class LogicDevicePageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePage<TfmLogicDevice>();
  }
  QComboBox* Combo(const char* name) { return Find<QComboBox>(page, name); }
  QSpinBox* Spin(const char* name) { return Find<QSpinBox>(page, name); }
  // Fills the parameter inputs.
  void Params(const QString& name, int comIndex, int rateIndex, int timeout, const QString& computer) {
    Edit(page, "edtLDName")->setText(name);
    Combo("cbComNumber")->setCurrentIndex(comIndex);
    Combo("cbBaudRate")->setCurrentIndex(rateIndex);
    Spin("seTimeout")->setValue(timeout);
    Edit(page, "edtComputerName")->setText(computer);
  }
  // The properties read back, in order.
  static Strings Reads() {
    Strings out;
    for (const auto& e : World::instance().journal().entries())
      if (e.kind == JournalEntry::Read) out.push_back(e.name);
    return out;
  }
  // The read-back every reading button produces, in this order; only SetParamLD reads nothing
  // back.
  static inline const Strings kReadBack = {"LDName",  "LDNumber", "LDComNumber",    "LDBaudrate",
                                           "LDCount", "LDIndex",  "LDComputerName", "LDTimeout"};
  TfmLogicDevice* page = nullptr;
};

TEST_F(LogicDevicePageTest, DefaultsAndPorts) {
  EXPECT_EQ(Spin("seLDNumber")->value(), 1);
  EXPECT_EQ(Spin("seTimeout")->value(), 1);
  ASSERT_EQ(Combo("cbComNumber")->count(), 256);
  EXPECT_EQ(Combo("cbComNumber")->itemText(255), "COM256");
  EXPECT_EQ(Edit(page, "edtLDName")->maxLength(), 4096);
  EXPECT_EQ(Edit(page, "edtComputerName")->maxLength(), 4096);
}

TEST_F(LogicDevicePageTest, AddWritesTheParametersAndReadsThemBack) {
  Params("Kassa", 2, 5, 30, "host");
  ClearJournal();
  Click(page, "btnAddLD");
  EXPECT_EQ(Actions(), (Strings{"LDName=Kassa", "LDBaudrate=5", "LDComNumber=3", "LDComputerName=host", "LDTimeout=30",
                                "AddLD()"}));
  EXPECT_EQ(Reads(), kReadBack);
  EXPECT_EQ(Spin("seLDNumber")->value(), 2);
  EXPECT_EQ(Edit(page, "edtLDCount")->text(), "2");
}

TEST_F(LogicDevicePageTest, EachButtonWritesItsInputsAndCallsItsMethod) {
  struct Case {
    const char* button;
    Strings actions;
    bool readsBack;
  };
  const std::vector<Case> cases = {
      {"btnDeleteLD", {"LDNumber=1", "DeleteLD()"}, true},
      {"btnGetCountLD", {"GetCountLD()"}, true},
      {"btnEnumLD", {"LDIndex=0", "EnumLD()"}, true},
      {"btnSetParamLD",
       {"LDNumber=1", "LDName=Main", "LDBaudrate=6", "LDComNumber=1", "LDComputerName=", "LDTimeout=100",
        "SetParamLD()"},
       false},
      {"btnGetParamLD", {"LDNumber=1", "GetParamLD()"}, true},
      {"btnSetActiveLD", {"LDNumber=1", "SetActiveLD()"}, true},
      {"btnGetActiveLD", {"GetActiveLD()"}, true},
  };
  // The world is reset and the inputs refilled for each case, because the previous case's
  // read-back may have overwritten them.
  for (const Case& c : cases) {
    World::instance().reset();
    Spin("seLDNumber")->setValue(1);
    Spin("seLDIndex")->setValue(0);
    Params("Main", 0, 6, 100, "");
    ClearJournal();
    Click(page, c.button);
    EXPECT_EQ(Actions(), c.actions) << c.button;
    EXPECT_EQ(Reads(), c.readsBack ? kReadBack : Strings{}) << c.button;
    // Each button's tooltip names the method it calls: tooltip plus "()" must equal the case's
    // last action.
    EXPECT_EQ(Find<QPushButton>(page, c.button)->toolTip().toStdString() + "()", c.actions.back());
  }
}

// GetParamLD for an unknown number fails with -61, yet the read-back still runs. The inputs show
// the parameters the driver kept from the add, not the blanks typed afterwards.
TEST_F(LogicDevicePageTest, FailedGetStillShowsWhatTheDriverHolds) {
  auto* main = MakePageOnMain<TfmLogicDevice>();
  page = main;
  Params("Kept", 4, 2, 9, "pc");
  Click(page, "btnAddLD");  // the driver now holds number 2 and these parameters
  Params("", 0, 0, 0, "");
  Spin("seLDNumber")->setValue(9);
  Click(page, "btnGetParamLD");
  EXPECT_EQ(PanelText("edtResult"), "(-61) Логическое устройство не найдено");
  EXPECT_EQ(Spin("seLDNumber")->value(), 9);  // the number written last
  EXPECT_EQ(Edit(page, "edtLDName")->text(), "Kept");
  EXPECT_EQ(Combo("cbComNumber")->currentIndex(), 4);
  EXPECT_EQ(Combo("cbBaudRate")->currentIndex(), 2);
  EXPECT_EQ(Spin("seTimeout")->value(), 9);
}

// Index -1 writes LDComNumber=0, and reading 0 back leaves the port combo with no selection.
TEST_F(LogicDevicePageTest, PortZeroSelectsNoItem) {
  Params("NoPort", -1, 6, 1, "");
  ClearJournal();
  Click(page, "btnAddLD");
  EXPECT_EQ(World::instance().journal().lastWrite("LDComNumber"), "0");
  EXPECT_EQ(Combo("cbComNumber")->currentIndex(), -1);
}

// The first browse runs the dialog with the default result and the field keeps "old". The second
// sets onExec to fill edtComputer and accept, so SERVER is copied in. Neither run touches the
// driver.
TEST_F(LogicDevicePageTest, BrowseReplacesTheComputerOnlyWhenConfirmed) {
  Edit(page, "edtComputerName")->setText("old");
  Click(page, "btnComputerName");
  EXPECT_EQ(Edit(page, "edtComputerName")->text(), "old");
  ASSERT_EQ(TestDialogs.executed.size(), 1u);

  TestDialogs.onExec = [](QDialog* dialog) {
    dialog->findChild<QLineEdit*>("edtComputer")->setText("SERVER");
    return int(QDialog::Accepted);
  };
  Click(page, "btnComputerName");
  EXPECT_EQ(Edit(page, "edtComputerName")->text(), "SERVER");
  EXPECT_TRUE(Actions().empty());
}
