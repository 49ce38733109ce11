// The system's reasons as the tools' messages say them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>

#include "SystemError.h"

namespace {

TEST(SystemError, EachErrnoHasItsText) {
  const std::pair<int, const char*> cases[] = {
      {ENOENT, "нет такого файла или папки"},
      {EACCES, "нет доступа"},
      {EPERM, "нет доступа"},
      {EROFS, "файловая система только для чтения"},
      {ENOSPC, "нет места на диске"},
      {EDQUOT, "превышена квота"},
      {EFBIG, "файл слишком велик"},
      {EISDIR, "это папка"},
      {ENAMETOOLONG, "слишком длинное имя"},
      {EIO, "ошибка ввода-вывода"},
      {EBUSY, "системная ошибка, код 16"},
      {0, "системная ошибка, код 0"},
      {-3, "системная ошибка, код -3"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(SystemErrorText(error), text) << error;
}

// Where SQLite failed because a call of the system's did, the system's reason is the one
// to read; elsewhere a stale errno is not.
TEST(SystemError, SqliteResultCodes) {
  struct Case {
    int code, systemErrno;
    const char* text;
  };
  const Case cases[] = {
      {SQLITE_IOERR_WRITE, EFBIG, "файл слишком велик"},  // a file over the process's size limit
      {SQLITE_IOERR_FSYNC, EIO, "ошибка ввода-вывода"},
      {SQLITE_IOERR, 0, "ошибка ввода-вывода"},
      {SQLITE_FULL, ENOSPC, "нет места на диске"},
      {SQLITE_FULL, 0, "нет места на диске"},
      {SQLITE_CANTOPEN, ENOENT, "нет такого файла или папки"},
      {SQLITE_CANTOPEN, 0, "не удалось открыть файл базы данных"},
      {SQLITE_READONLY, EROFS, "файловая система только для чтения"},
      {SQLITE_READONLY_DBMOVED, 0, "база данных только для чтения"},
      {SQLITE_CORRUPT, EIO, "файл базы данных повреждён"},
      {SQLITE_NOTADB, 0, "файл не является базой данных"},
      {SQLITE_BUSY, EAGAIN, "база данных занята другой программой"},
      {SQLITE_NOMEM, 0, "недостаточно памяти"},
      {SQLITE_CONSTRAINT_UNIQUE, 0, "нарушено ограничение базы данных"},
      {99, 0, "ошибка базы данных, код 99"},
  };
  for (const Case& c : cases) EXPECT_EQ(SqliteErrorText(c.code, c.systemErrno), c.text) << c.code;
}

TEST(SystemError, FileMessagesNameTheFileAndTheReason) {
  EXPECT_EQ(FileErrorText(TFileAction::Open, "/a/b.txt", ENOENT),
            "Не удалось открыть файл \"/a/b.txt\": нет такого файла или папки");
  EXPECT_EQ(FileErrorText(TFileAction::Read, "x", EISDIR), "Не удалось прочитать файл \"x\": это папка");
  // A name holding "%1" or "%2" stays as it is.
  EXPECT_EQ(FileErrorText(TFileAction::Write, "%2%1.txt", EACCES), "Не удалось записать файл \"%2%1.txt\": нет доступа");
}

}  // namespace
