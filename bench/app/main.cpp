// Brisko, the driver test bench.
#include <QApplication>

#include "Emulator.h"
#include "Translation.h"
#include "PictureCodec.h"
#include "fmuConnectionSettings.h"
#include "untDialogs.h"
#include "untStartup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetApplicationTitle(QStringLiteral("QX: Driver test"));
  InitTranslation(QCoreApplication::applicationDirPath().toStdString());
  RegisterConnectionSettingsDialog();
  RegisterPictureCodec();
  zentor::World::instance().openStore();  // the emulated register as the last run left it
  TBrisko brisko;
  return app.exec();
}
