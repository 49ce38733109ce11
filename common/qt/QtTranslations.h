#pragma once
// Qt's own texts (standard dialog buttons, file dialogs) in the language of the tools'
// texts: Qt's Russian catalogue is loaded while the tools speak Russian.

class QCoreApplication;

// Call after InitTranslation. True when Qt's Russian catalogue was installed.
bool LoadQtTranslations(QCoreApplication* App);
