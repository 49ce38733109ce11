#pragma once
// Saving a file whole or not at all. Data goes to a temporary file beside the target,
// which replaces the target only once every byte reached the disk: a full disk or a lost
// share is an error, and the old file stays as it was. (QSaveFile alone reports success
// when the last buffered bytes fail to reach the disk, so the buffer is flushed first.)

#include <QByteArray>
#include <QString>

// True when FileName now holds exactly Data; otherwise false with the reason in Error.
bool WriteWholeFile(const QString& FileName, const QByteArray& Data, QString& Error);
