// Brisko, the driver test bench.
#include <QApplication>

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
  return RunOnRegisterStore([&] {
    TBrisko brisko;
    return app.exec();
  });
}
