#pragma once
// Saving a file whole or not at all (DurableFile.h) for the Qt pages.

#include <QByteArray>
#include <QString>

// Raises EDurableWrite (a std::runtime_error) whose message names the file and says why.
void WriteWholeFile(const QString& FileName, const QByteArray& Data);
