/*
 * Drives TZentor's firmware update, update status, status port, loader version, FN version and
 * reboot calls against the emulated World. The fixture points the world's clock at its own `now`
 * field, so a test moves an update forward by adding to `now` instead of waiting. Update files are
 * written into a temporary directory under one fixed name, so each call to file() overwrites the
 * last one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "TempDir.h"
#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/Firmware.h"

using namespace zentor;

namespace {

class FirmwareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::instance().reset();
    // The closure reads `now` on every call, so a later `now += 1500` is seen at once by the
    // emulated device.
    World::instance().nowMs = [this] { return now; };
  }
  // A firmware file of the given content.
  std::string file(const std::string& content) {
    writeAll(dir.path("upd_app.bin"), content);
    return dir.path("upd_app.bin");
  }
  int64_t now = 1000;
  TempDir dir;
};

TEST_F(FirmwareTest, UpdateRunsWithTheClockThenEnds) {
  TZentor d;
  d.setUpdateFirmwareMethod(0);
  d.setFileName(file("firmware"));
  EXPECT_EQ(d.UpdateFirmware(), 0);
  EXPECT_EQ(d.UpdateFirmwareStatus(), 1);
  // Half of the 3000 ms run has passed (1000 to 2500), so the message reads 50%, and at 4000
  // status 2 reports the update done.
  now += 1500;
  EXPECT_EQ(d.UpdateFirmwareStatus(), 1);
  EXPECT_EQ(d.UpdateFirmwareStatusMessage(), "Идет обновление прошивки: 50%");
  // A second UpdateFirmware while one is running is refused with kUpdateRunning.
  EXPECT_EQ(d.UpdateFirmware(), kUpdateRunning);
  now += 1500;
  EXPECT_EQ(d.UpdateFirmwareStatus(), 2);
  EXPECT_EQ(d.UpdateFirmwareStatusMessage(), "Прошивка обновлена");
}

TEST_F(FirmwareTest, CancelStopsARunningUpdate) {
  TZentor d;
  d.setUpdateFirmwareMethod(1);
  d.setFileName(file("firmware"));
  ASSERT_EQ(d.UpdateFirmware(), 0);
  EXPECT_EQ(d.CancelFirmwareUpdate(), 0);
  // Even a full minute later the status stays 3, so the cancel stopped the run for good and it
  // never reached 2.
  now += 60000;
  EXPECT_EQ(d.UpdateFirmwareStatus(), 3);
}

TEST_F(FirmwareTest, MissingOrEmptyFileFailsTheUpdate) {
  TZentor d;
  // An empty name, a path that does not exist and an empty file each give the file error and
  // status 4.
  for (const std::string& name : {std::string(), std::string("/nonexistent/upd_app.bin"), file("")}) {
    d.setFileName(name);
    EXPECT_EQ(d.UpdateFirmware(), kFileError) << name;
    EXPECT_EQ(d.ResultCodeDescription(), "Ошибка открытия файла");
    EXPECT_EQ(d.UpdateFirmwareStatus(), 4);
  }
}

TEST_F(FirmwareTest, StatusBeforeAnyUpdateIsIdle) {
  TZentor d;
  EXPECT_EQ(d.UpdateFirmwareStatus(), 0);
}

TEST_F(FirmwareTest, StatusPortFollowsTheLinkUnlessSet) {
  TZentor d;
  ASSERT_EQ(d.GetECRStatus(), 0);
  EXPECT_EQ(d.ECRMode(), 4);
  EXPECT_EQ(d.PortNumber(), 0);
  d.setConnectionType(6);
  d.Disconnect();
  ASSERT_EQ(d.GetECRStatus(), 0);
  // After switching to connection type 6 and dropping the link, the status reports port 128
  // instead of 0.
  EXPECT_EQ(d.PortNumber(), 128);
  // Once the device's own status names a port, that value is reported instead of the one taken
  // from the link.
  EcrStatus& status = World::instance().device().state<EcrStatus>();
  status = {};
  status.ecrMode = 2;
  status.portNumber = 3;
  ASSERT_EQ(d.GetECRStatus(), 0);
  EXPECT_EQ(d.ECRMode(), 2);
  EXPECT_EQ(d.PortNumber(), 3);
}

TEST_F(FirmwareTest, LoaderFnVersionAndReboot) {
  TZentor d;
  World::instance().device().state<LoaderInfo>().version = "3.0";
  ASSERT_EQ(d.ReadLoaderVersion(), 0);
  EXPECT_EQ(d.LoaderVersion(), "3.0");
  ASSERT_EQ(d.FNGetVersion(), 0);
  EXPECT_EQ(d.FNSoftVersion(), "fn_v_1_2_5_18");
  EXPECT_EQ(d.RebootKKT(), 0);
  // The reboot drops the link, yet the next call opens it again; only a link forced down makes
  // RebootKKT return kNoLink.
  EXPECT_EQ(d.ReadLoaderVersion(), 0);  // the link opens again after the restart
  World::instance().device().linkDown = true;
  EXPECT_EQ(d.RebootKKT(), kNoLink);
}

}  // namespace
