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
  // A wait of the emulated register's (the page "Связь" awaits it on a thread of its own)
  // ends with the program, which then need not wait for it.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { zentor::World::instance().endWaits(); });
  return RunOnRegisterStore([&] {
    TBrisko brisko;
    return app.exec();
  });
}
