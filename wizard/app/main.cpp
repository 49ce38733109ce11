// Fenmar, the registration wizard.
#include <QApplication>

#include "QtTranslations.h"
#include "Translation.h"
#include "Emulator.h"
#include "EmulatedWorld.h"
#include "VersionInfo.h"
#include "fmuConnectionSettings.h"
#include "fmuStoreProblem.h"
#include "fmuMain.h"
#include "fmuReasonCodes.h"
#include "untDialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetApplicationTitle(QStringLiteral("Fenmar"));
  InitTranslation(GetProgramFolder());
  LoadQtTranslations(&app);
  // The driver's properties dialog, which the menu button opens through ShowProperties.
  RegisterConnectionSettingsDialog();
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
    TfmMain main;
    // The emulated computer's serial ports, and its registers announcing themselves over UDP.
    UseEmulatedWorld(&main);
    // The work-mode page edits reasons in this dialog; the wizard keeps no settings of it.
    TfmReasonCodes reasons(&main);
    fmReasonCodes = &reasons;
    main.show();
    code = app.exec();
    fmReasonCodes = nullptr;
  }
  // The register's memory is closed while everything it needs still lives.
  StopWatchingRegisterStore();
  world.closeStore();
  return code;
}
