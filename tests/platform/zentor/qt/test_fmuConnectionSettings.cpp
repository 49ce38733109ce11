// The emulated driver's settings dialog: where the register keeps its state, and its
// "Новая ККТ..." button, which forgets that state after asking.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "Emulator.h"
#include "TestDialogs.h"
#include "Zentor.h"
#include "fmuConnectionSettings.h"

using namespace zentor;

namespace {

class ConnectionSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::instance().reset();
    path = (folder.path() + "/register.db").toStdString();
    ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
    ASSERT_EQ(writeCashNumber(42), kOk);
    dialog = std::make_unique<TfmConnectionSettings>();
  }
  void TearDown() override { World::instance().reset(); }

  int writeCashNumber(int value) {
    d.setTableNumber(1);
    d.setRowNumber(1);
    d.setFieldNumber(5);
    d.setValueOfFieldInteger(value);
    return d.WriteTable();
  }
  int64_t cashNumber() {
    d.setTableNumber(1);
    d.setRowNumber(1);
    d.setFieldNumber(5);
    EXPECT_EQ(d.ReadTable(), kOk);
    return d.ValueOfFieldInteger();
  }
  void clickFresh() {
    auto* button = dialog->findChild<QPushButton*>("btnFreshRegister");
    ASSERT_NE(button, nullptr);
    button->click();
  }

  QTemporaryDir folder;
  std::string path;
  TZentor d;
  TTestDialogs dialogs;
  std::unique_ptr<TfmConnectionSettings> dialog;  // made on the opened store, as ShowProperties does
};

TEST_F(ConnectionSettingsTest, ShowsWhereTheRegisterIsKept) {
  auto* label = dialog->findChild<QLabel*>("lblStorePath");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), path);
}

TEST_F(ConnectionSettingsTest, FreshRegisterAsksThenForgetsTheRegister) {
  dialogs.answers = {QMessageBox::No};
  clickFresh();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Новая ККТ");
  EXPECT_EQ(cashNumber(), 42);

  dialogs.answers = {QMessageBox::Yes};
  clickFresh();
  EXPECT_EQ(cashNumber(), 1);
  // The store forgot it too: a restart finds the fresh register.
  World::instance().reset();
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
  EXPECT_EQ(cashNumber(), 1);
}

}  // namespace
