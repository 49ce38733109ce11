// The driver's settings dialog on a register whose store stops taking writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include "Emulator.h"
#include "TestDialogs.h"
#include "Zentor.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"
#include "fmuConnectionSettings.h"

using namespace zentor;

namespace {

bool sqlOnStore(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
  ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// A new FN the store cannot keep is not put in: ShowProperties answers the failed write, and
// the closed FN stays.
TEST(SettingsMends, ANewFNTheStoreCannotKeepIsRefused) {
  World::instance().reset();
  QTemporaryDir folder;
  const std::string path = (folder.path() + "/register.db").toStdString();
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
  TZentor d;
  Device& device = World::instance().device();
  device.state<EcrStatus>().ecrMode = 4;
  ASSERT_EQ(d.FNCloseFiscalMode(), kOk);
  const std::string closed = device.state<FiscalStorage>().status.serialNumber;
  ASSERT_TRUE(sqlOnStore(path, "CREATE TRIGGER full BEFORE INSERT ON states BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));

  TTestDialogs dialogs;
  RegisterConnectionSettingsDialog();
  dialogs.onExec = [](QDialog* form) {
    form->findChild<QPushButton*>("btnReplaceFN")->click();
    return int(QDialog::Accepted);
  };
  EXPECT_EQ(d.ShowProperties(), kStoreFailed);
  EXPECT_EQ(device.state<FiscalStorage>().status.serialNumber, closed);
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Unwritable);
  World::instance().reset();
}

}  // namespace
