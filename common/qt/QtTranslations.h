#pragma once
// Qt's own texts (standard dialog buttons, file dialogs, its error texts) in the language of
// the tools' texts: Qt's Russian catalogue while they speak Russian, else Qt's own English.

class QAbstractProxyModel;
class QCoreApplication;
class QObject;

// Call at start, after InitTranslation; a later call replaces the earlier choice. True
// when Qt's Russian catalogue was installed.
bool LoadQtTranslations(QCoreApplication* App, bool Russian);

// Qt's file model shows sizes, types and dates as the system's locale does, whatever the
// language of the dialog's texts: a file dialog shows its model through this view, which
// gives them in Russian while Qt speaks Russian ("2,94 кБ", "Файл \"TXT\"", "Папка",
// "15.12.2026 19:53"). Null otherwise.
QAbstractProxyModel* NewFileDetailsModel(QObject* Parent);
