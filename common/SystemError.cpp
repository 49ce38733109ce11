/*
 * Turns errno values and SQLite result codes into reasons in the user's language, and wraps them
 * in messages about a file action. SqliteErrorText tries three sources in turn. First it uses the
 * system's errno when the primary code says a system call failed. Next it uses a fixed reason for
 * that primary code, and last a generic text with the number. FileErrorText picks a template by
 * action and translates it, then fills %1 with the path and %2 with the reason through Filled.
 */
#include "SystemError.h"

#include <sqlite3.h>

#include <cerrno>

#include "Translation.h"

namespace {

// The text with %1 and %2 replaced by the values, in one pass (a value may hold a '%').
std::string Filled(const std::string& text, const std::string& first, const std::string& second) {
  std::string out;
  // Substitution is one left-to-right pass, so a "%2" inside the path is copied as it is and never
  // expanded. A '%' followed by anything else, or last in the text, stays literal.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '%' && (next == '1' || next == '2')) {
      out += next == '1' ? first : second;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Maps a primary code to an untranslated reason. Any code not listed gives nullptr, which
// SqliteErrorText turns into the numbered fallback.
const char* SqliteReason(int primary) {
  switch (primary) {
    case SQLITE_ERROR: return "ошибка базы данных";
    case SQLITE_INTERNAL: return "внутренняя ошибка базы данных";
    case SQLITE_PERM: return "нет доступа";
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT: return "операция прервана";
    case SQLITE_BUSY: return "база данных занята другой программой";
    case SQLITE_LOCKED: return "база данных заблокирована";
    case SQLITE_NOMEM: return "недостаточно памяти";
    case SQLITE_READONLY: return "база данных только для чтения";
    case SQLITE_IOERR: return "ошибка ввода-вывода";
    case SQLITE_CORRUPT: return "файл базы данных повреждён";
    case SQLITE_FULL: return "нет места на диске";
    case SQLITE_CANTOPEN: return "не удалось открыть файл базы данных";
    case SQLITE_PROTOCOL: return "ошибка блокировки базы данных";
    case SQLITE_SCHEMA: return "схема базы данных изменилась";
    case SQLITE_TOOBIG: return "значение слишком велико";
    case SQLITE_CONSTRAINT: return "нарушено ограничение базы данных";
    case SQLITE_MISMATCH: return "тип данных не совпадает";
    case SQLITE_MISUSE: return "неверное обращение к базе данных";
    case SQLITE_NOLFS: return "файловая система не поддерживает большие файлы";
    case SQLITE_AUTH: return "нет разрешения";
    case SQLITE_RANGE: return "номер параметра вне диапазона";
    case SQLITE_NOTADB: return "файл не является базой данных";
    default: return nullptr;
  }
}

// Result codes whose cause is a failed call of the system's, which sqlite3_system_errno names.
bool SqliteSystemFailure(int primary) {
  return primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
         primary == SQLITE_READONLY || primary == SQLITE_PERM;
}

}  // namespace

// An errno not listed keeps its number, shown after the generic system-error text.
std::string SystemErrorText(int Error) {
  switch (Error) {
    case ENOENT: return Translate("нет такого файла или папки");
    case EACCES:
    case EPERM: return Translate("нет доступа");
    case EROFS: return Translate("файловая система только для чтения");
    case ENOSPC: return Translate("нет места на диске");
    case EDQUOT: return Translate("превышена квота");
    case EFBIG: return Translate("файл слишком велик");
    case EISDIR: return Translate("это папка");
    case ENAMETOOLONG: return Translate("слишком длинное имя");
    case EIO: return Translate("ошибка ввода-вывода");
    default: return Translate("системная ошибка, код ") + std::to_string(Error);
  }
}

std::string SqliteErrorText(int ResultCode, int SystemErrno) {
  // Extended codes carry the primary code in their low byte; SQLITE_IOERR_READ (266 = 10 + 256)
  // masks to SQLITE_IOERR (10).
  const int primary = ResultCode & 0xFF;
  // The errno is used only for codes that come from a system call. A nonzero errno beside, say,
  // SQLITE_CONSTRAINT does not replace the database's own reason.
  if (SystemErrno != 0 && SqliteSystemFailure(primary)) return SystemErrorText(SystemErrno);
  if (const char* reason = SqliteReason(primary)) return Translate(reason);
  // The fallback shows the code as given, extended bits included, not the masked primary code.
  return Translate("ошибка базы данных, код ") + std::to_string(ResultCode);
}

// The errno becomes its reason first, then the string overload builds the message.
std::string FileErrorText(TFileAction Action, const std::string& Path, int Error) {
  return FileErrorText(Action, Path, SystemErrorText(Error));
}

std::string FileErrorText(TFileAction Action, const std::string& Path, const std::string& Reason) {
  // Any action other than Open and Read takes the write template.
  const char* text = Action == TFileAction::Open   ? "Не удалось открыть файл \"%1\": %2"
                     : Action == TFileAction::Read ? "Не удалось прочитать файл \"%1\": %2"
                                                   : "Не удалось записать файл \"%1\": %2";
  // The template is translated before it is filled, so the path and reason never pass through
  // gettext.
  return Filled(Translate(text), Path, Reason);
}
