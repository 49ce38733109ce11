#include "WholeFile.h"

#include <QSaveFile>

bool WriteWholeFile(const QString& FileName, const QByteArray& Data, QString& Error) {
  QSaveFile file(FileName);
  if (file.open(QIODevice::WriteOnly) && file.write(Data) == Data.size() && file.flush() && file.commit()) return true;
  // Not committed: the destructor throws the temporary file away.
  Error = file.errorString();
  return false;
}
