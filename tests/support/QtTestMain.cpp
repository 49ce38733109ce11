// main() of the Qt test executables: one QApplication, settings and data under a
// private temporary folder so parallel test processes never share files.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include "QtTestEnv.h"

int main(int argc, char** argv) {
  QTemporaryDir home;
  UsePrivateQtEnvironment(home);
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
