// The emulated driver's settings dialog: where the register keeps its state, its
// "Новая ККТ..." button, which forgets that state after asking, and the FN it shows and
// replaces.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "Emulator.h"
#include "TestDialogs.h"
#include "Zentor.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"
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
  static void click(QWidget* form, const char* name) {
    auto* button = form->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }
  void clickFresh() { click(dialog.get(), "btnFreshRegister"); }
  const FnStatus& fn() { return World::instance().device().state<FiscalStorage>().status; }
  void closeFN() {
    World::instance().device().state<EcrStatus>().ecrMode = 4;
    ASSERT_EQ(d.FNCloseFiscalMode(), kOk);
  }
  // Opens the dialog as the driver's ShowProperties does; Use acts in it and answers its result.
  void showProperties(std::function<int(QDialog*)> use) {
    RegisterConnectionSettingsDialog();
    dialogs.onExec = std::move(use);
    EXPECT_EQ(d.ShowProperties(), kOk);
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
  // Enter takes the default answer, which keeps the register.
  dialogs.answers.clear();
  clickFresh();
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(cashNumber(), 42);

  dialogs.answers = {QMessageBox::Yes};
  clickFresh();
  EXPECT_EQ(cashNumber(), 1);
  // The store forgot it too: a restart finds the fresh register.
  World::instance().reset();
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
  EXPECT_EQ(cashNumber(), 1);
}

// "Установить новый ФН" is done by OK: Cancel leaves the closed FN in place.
TEST_F(ConnectionSettingsTest, ANewFNIsPutInOnOKOnly) {
  closeFN();
  const std::string closed = fn().serialNumber;
  for (const int result : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
    SCOPED_TRACE(result);
    QString shown;
    showProperties([&](QDialog* form) {
      click(form, "btnReplaceFN");
      shown = form->findChild<QLabel*>("lblFN")->text();
      EXPECT_FALSE(form->findChild<QPushButton*>("btnReplaceFN")->isEnabled());
      EXPECT_EQ(fn().serialNumber, closed);  // not yet
      return result;
    });
    EXPECT_EQ(shown, QString::fromStdString(closed) +
                         ", фискальный режим закрыт\nНовый ФН будет установлен после нажатия «OK»");
  }
  EXPECT_EQ(fn().serialNumber, "9999078900001235");
  EXPECT_EQ(fn().lifeState, 1);
}

// The FN line shows the register as it is: a wipe while the dialog is open shows the fresh
// FN, which cannot be replaced, and drops a replacement asked for before.
TEST_F(ConnectionSettingsTest, TheFNLineFollowsAFreshRegister) {
  closeFN();
  QStringList shown;
  bool replaceable = true;
  showProperties([&](QDialog* form) {
    auto* fnLine = form->findChild<QLabel*>("lblFN");
    shown << fnLine->text();
    click(form, "btnReplaceFN");
    dialogs.answers = {QMessageBox::Yes};
    click(form, "btnFreshRegister");
    shown << fnLine->text();
    replaceable = form->findChild<QPushButton*>("btnReplaceFN")->isEnabled();
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(shown, (QStringList{"9999078900001234, фискальный режим закрыт", "9999078900001234, фискальный режим"}));
  EXPECT_FALSE(replaceable);
  EXPECT_EQ(fn().serialNumber, "9999078900001234");
  EXPECT_EQ(cashNumber(), 1);
}

// The dialog keeps its texts whole when the FN line gets its second line: the FN, the note
// and the register's store path, wrapped as a long path is.
TEST_F(ConnectionSettingsTest, TheNewFNNoteLeavesEveryTextWhole) {
  const QString deep = folder.path() + "/" + QString("хранилище-эмулированной-ккт/").repeated(4);
  ASSERT_TRUE(QDir().mkpath(deep));
  World::instance().reset();
  ASSERT_EQ(World::instance().openStore((deep + "register.db").toStdString()), World::StoreState::Open);
  closeFN();
  showProperties([&](QDialog* form) {
    form->show();
    QCoreApplication::processEvents();
    click(form, "btnReplaceFN");
    QCoreApplication::processEvents();
    for (const char* name : {"lblFN", "lblStorePath"}) {
      auto* label = form->findChild<QLabel*>(name);
      const int need = label->hasHeightForWidth() ? label->heightForWidth(label->width()) : label->sizeHint().height();
      EXPECT_GE(label->height(), need) << name;
      EXPECT_TRUE(form->rect().contains(QRect(label->mapTo(form, QPoint(0, 0)), label->size()))) << name;
    }
    EXPECT_GT(form->findChild<QLabel*>("lblStorePath")->heightForWidth(form->findChild<QLabel*>("lblStorePath")->width()),
              form->findChild<QLabel*>("lblFN")->fontMetrics().height());  // the path takes two lines or more
    return int(QDialog::Rejected);
  });
}

}  // namespace
