/*
 * Checks the service helpers. ParseServiceState maps the LoadState and ActiveState lines of
 * systemctl output to an installed flag and a status constant. ValidServiceName refuses names that
 * could be read as options or shell text. The live queries report a missing service as stopped and
 * not installed.
 */
#include <gtest/gtest.h>

#include "ServiceManager.h"

// These tests run in a process of their own in the whole-program trees (see
// tests/bench/core/CMakeLists.txt): the last one starts systemctl through QProcess.

namespace {

TEST(ServiceManager, ParsesSystemctlOutput) {
  // Line order does not matter. Only "loaded" counts as installed, so not-found, masked and empty
  // output all give not installed and stopped.
  struct {
    const char* output;
    bool installed;
    int status;
  } cases[] = {
      {"LoadState=loaded\nActiveState=active\n", true, SERVICE_RUNNING},
      {"LoadState=loaded\nActiveState=inactive\n", true, SERVICE_STOPPED},
      {"LoadState=loaded\nActiveState=failed\n", true, SERVICE_STOPPED},
      {"LoadState=loaded\nActiveState=activating\n", true, SERVICE_START_PENDING},
      {"LoadState=loaded\nActiveState=deactivating\n", true, SERVICE_STOP_PENDING},
      {"ActiveState=inactive\nLoadState=not-found\n", false, SERVICE_STOPPED},
      {"LoadState=masked\nActiveState=inactive\n", false, SERVICE_STOPPED},
      {"", false, SERVICE_STOPPED},
  };
  for (const auto& c : cases) {
    const TServiceState s = ParseServiceState(c.output);
    EXPECT_EQ(s.Installed, c.installed) << c.output;
    EXPECT_EQ(s.Status, c.status) << c.output;
  }
}

TEST(ServiceManager, NamesThatCouldBeReadAsOptionsAreRefused) {
  EXPECT_TRUE(ValidServiceName("Dorvane"));
  EXPECT_TRUE(ValidServiceName("getty@tty1.service"));
  for (const char* bad : {"", "-H", "--host=x", "a b", "a;b", "a/b", "$(x)"}) EXPECT_FALSE(ValidServiceName(bad)) << bad;
  // A 300-character name is refused for its length alone.
  EXPECT_FALSE(ValidServiceName(QString(300, 'a')));
}

TEST(ServiceManager, AServiceThatDoesNotExistIsStoppedAndNotInstalled) {
  EXPECT_EQ(ServiceGetStatus("QxNoSuchService4711"), SERVICE_STOPPED);
  EXPECT_FALSE(ServiceInstalled("QxNoSuchService4711"));
  EXPECT_FALSE(ServiceRunning("QxNoSuchService4711"));
  // A name that looks like an option must not be reported as installed.
  EXPECT_FALSE(ServiceInstalled("--version"));
}

}  // namespace
