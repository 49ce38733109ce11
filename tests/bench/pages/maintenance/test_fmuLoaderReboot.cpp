/*
 * Checks the loader-version and reboot pages on the main window. Each button makes one driver
 * call. The result panel shows its code and text even when the call fails, and no message box
 * appears.
 */
#include "PageFixture.h"
#include "behaviours/Firmware.h"
#include "fmuLoader.h"
#include "fmuReboot.h"

using namespace zentor;

namespace {

using LoaderRebootTest = PageTest;

TEST_F(LoaderRebootTest, ReadLoaderVersionShowsTheVersion) {
  // The version shown comes from the device's LoaderInfo.
  World::instance().device().state<LoaderInfo>().version = "1.7.3";
  auto* page = MakePageOnMain<TfmLoader>();
  EXPECT_TRUE(Edit(page, "edtLoaderVersion")->isReadOnly());
  EXPECT_EQ(Find<QPushButton>(page, "btnReadLoaderVersion")->toolTip(), "ReadLoaderVersion");
  ClearJournal();
  Click(page, "btnReadLoaderVersion");
  EXPECT_EQ(Actions(), (Strings{"ReadLoaderVersion()"}));
  EXPECT_EQ(Edit(page, "edtLoaderVersion")->text(), "1.7.3");
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
}

TEST_F(LoaderRebootTest, FailedReadEndsSilentlyAndLeavesTheVersion) {
  auto* page = MakePageOnMain<TfmLoader>();
  Edit(page, "edtLoaderVersion")->setText("old");
  // With the link down the call fails with -1, and the field keeps its earlier text.
  World::instance().device().linkDown = true;
  Click(page, "btnReadLoaderVersion");
  EXPECT_EQ(Edit(page, "edtLoaderVersion")->text(), "old");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(PanelText("edtResult"), "(-1) Нет связи");
}

TEST_F(LoaderRebootTest, RebootCallsRebootKKT) {
  auto* page = MakePageOnMain<TfmReboot>();
  EXPECT_EQ(Find<QPushButton>(page, "btnReboot")->text(), "Перезагрузить ККТ");
  ClearJournal();
  Click(page, "btnReboot");
  EXPECT_EQ(Actions(), (Strings{"RebootKKT()"}));
  // RebootKKT then returns 5. The panel shows it, no dialog opens and the button stays enabled.
  World::instance().stick("RebootKKT", 5);
  Click(page, "btnReboot");
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_TRUE(PanelText("edtResult").startsWith("(5) "));
  EXPECT_TRUE(Find<QPushButton>(page, "btnReboot")->isEnabled());
}

}  // namespace
