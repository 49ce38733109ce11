// Fenmar, the registration wizard.
#include <QApplication>

#include "Translation.h"
#include "VersionInfo.h"
#include "fmuMain.h"
#include "fmuReasonCodes.h"
#include "untDialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetApplicationTitle(QStringLiteral("Fenmar"));
  InitTranslation(GetProgramFolder());
  TfmMain main;
  // The work-mode page edits reasons in this dialog; the wizard keeps no settings of it.
  TfmReasonCodes reasons(&main);
  fmReasonCodes = &reasons;
  main.show();
  const int code = app.exec();
  fmReasonCodes = nullptr;
  return code;
}
