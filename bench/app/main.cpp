// Brisko, the driver test bench.
#include <QApplication>

#include "Emulator.h"
#include "Translation.h"
#include "PictureCodec.h"
#include "fmuConnectionSettings.h"
#include "fmuStoreProblem.h"
#include "untDialogs.h"
#include "untStartup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetApplicationTitle(QStringLiteral("QX: Driver test"));
  InitTranslation(QCoreApplication::applicationDirPath().toStdString());
  RegisterConnectionSettingsDialog();
  RegisterPictureCodec();
  zentor::World& world = zentor::World::instance();
  world.openStore();  // the emulated register as the last run left it
  // A register whose memory cannot be kept as it should says so before anything uses it.
  if (!CheckRegisterStore()) {
    world.closeStore();
    return 1;
  }
  WatchRegisterStore();
  int code;
  {
    TBrisko brisko;
    code = app.exec();
  }
  // The register's memory is closed while everything it needs still lives.
  StopWatchingRegisterStore();
  world.closeStore();
  return code;
}
