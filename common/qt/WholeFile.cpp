/*
 * Passes the name in the file system's encoding, and the bytes unchanged, to WriteFileDurably.
 */
#include "WholeFile.h"

#include <QFile>

#include "DurableFile.h"

void WriteWholeFile(const QString& FileName, const QByteArray& Data) {
  WriteFileDurably(QFile::encodeName(FileName).toStdString(),
                   std::string_view(Data.constData(), static_cast<std::size_t>(Data.size())));
}
