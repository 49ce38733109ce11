#pragma once
// The system's reason for a failure, in the tools' language, wherever a message carries
// one: a file that cannot be opened, read or written, and the emulated register's store.
// Qt-free, so the tools and the driver stand-in say the same.

#include <string>

// The reason an errno names, as a user reads it after a file's name ("нет доступа").
std::string SystemErrorText(int Error);

// SQLite's result code (primary or extended) as a reason. Where SQLite reports a failure of
// the system's own call (an I/O error, a file it cannot open, a full disk, a read-only
// file), SystemErrno, what sqlite3_system_errno() answers, names it; 0 when there is none.
std::string SqliteErrorText(int ResultCode, int SystemErrno);

// What a tool did with a file when it failed.
enum class TFileAction { Open, Read, Write };
// "Не удалось открыть файл "<Path>": <reason>" (прочитать, записать likewise).
std::string FileErrorText(TFileAction Action, const std::string& Path, int Error);
// The same with a reason of the tools' own, already in the user's language.
std::string FileErrorText(TFileAction Action, const std::string& Path, const std::string& Reason);
