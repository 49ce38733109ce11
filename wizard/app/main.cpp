// Fenmar, the registration wizard.
#include <QApplication>

#include "QtTranslations.h"
#include "Translation.h"
#include "EmulatedWorld.h"
#include "VersionInfo.h"
#include "fmuConnectionSettings.h"
#include "fmuStoreProblem.h"
#include "fmuMain.h"
#include "fmuReasonCodes.h"
#include "untDialogs.h"
#include "untWizardPages.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetApplicationTitle(QStringLiteral("Fenmar"));
  InitTranslation(GetProgramFolder());
  LoadQtTranslations(&app, TextsInRussian());
  // The driver's properties dialog, which the menu button opens through ShowProperties.
  RegisterConnectionSettingsDialog();
  return RunOnRegisterStore([&] {
    TfmMain main(FenmarPages());
    // The emulated computer's serial ports, and its registers announcing themselves over UDP.
    UseEmulatedWorld(&main);
    // The work-mode page edits reasons in this dialog; the wizard keeps no settings of it.
    TfmReasonCodes reasons(&main);
    fmReasonCodes = &reasons;
    main.show();
    const int code = app.exec();
    fmReasonCodes = nullptr;
    return code;
  });
}
