#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/Firmware.h"

using namespace zentor;

namespace {

// A file of its own per test process, removed at the end.
struct TempFile {
  std::string path;
  explicit TempFile(const std::string& content) {
    char tmpl[] = "/tmp/qx_fw_XXXXXX";
    const int fd = mkstemp(tmpl);
    path = tmpl;
    std::ofstream(path, std::ios::binary) << content;
    if (fd >= 0) ::close(fd);
  }
  ~TempFile() { std::filesystem::remove(path); }
};

class FirmwareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::instance().reset();
    World::instance().nowMs = [this] { return now; };
  }
  int64_t now = 1000;
};

TEST_F(FirmwareTest, UpdateRunsWithTheClockThenEnds) {
  TempFile fw("firmware");
  TZentor d;
  d.setUpdateFirmwareMethod(0);
  d.setFileName(fw.path);
  EXPECT_EQ(d.UpdateFirmware(), 0);
  EXPECT_EQ(d.UpdateFirmwareStatus(), 1);
  now += 1500;
  EXPECT_EQ(d.UpdateFirmwareStatus(), 1);
  EXPECT_EQ(d.UpdateFirmwareStatusMessage(), "Идет обновление прошивки: 50%");
  EXPECT_EQ(d.UpdateFirmware(), kUpdateRunning);
  now += 1500;
  EXPECT_EQ(d.UpdateFirmwareStatus(), 2);
  EXPECT_EQ(d.UpdateFirmwareStatusMessage(), "Прошивка обновлена");
}

TEST_F(FirmwareTest, CancelStopsARunningUpdate) {
  TempFile fw("firmware");
  TZentor d;
  d.setUpdateFirmwareMethod(1);
  d.setFileName(fw.path);
  ASSERT_EQ(d.UpdateFirmware(), 0);
  EXPECT_EQ(d.CancelFirmwareUpdate(), 0);
  now += 60000;
  EXPECT_EQ(d.UpdateFirmwareStatus(), 3);
}

TEST_F(FirmwareTest, MissingOrEmptyFileFailsTheUpdate) {
  TempFile empty("");
  TZentor d;
  for (const std::string& name : {std::string(), std::string("/nonexistent/upd_app.bin"), empty.path}) {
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
  EXPECT_EQ(d.PortNumber(), 128);
  World::instance().device().state<EcrStatus>() = {2, 3};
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
  EXPECT_EQ(d.ReadLoaderVersion(), 0);  // the link opens again after the restart
  World::instance().device().linkDown = true;
  EXPECT_EQ(d.RebootKKT(), kNoLink);
}

}  // namespace
