#pragma once
// Run-time helpers in the manner of the Delphi run-time library: the silent abort,
// conversion errors and printf-style formatting.

#include <cstdarg>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

// The silent abort: an exception that ends the current action with no message.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() { throw EAbort(); }

// A text that does not convert to the wanted value.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decimal integer with an optional sign; "$" or "0x" introduce hex digits. Blanks around
// the number, empty text and values out of range raise EConvertError with
// "'<text>' не является допустимым целым числом" (translated).
int StrToInt(std::string_view text);
int64_t StrToInt64(std::string_view text);
// The texts of the conversion errors, in the tools' language like the rest of their texts:
// "'<text>' не является допустимым целым числом" / "... вещественным числом".
std::string InvalidIntegerText(std::string_view text);
std::string InvalidFloatText(std::string_view text);
// The same conversions answering Default instead of raising.
int StrToIntDef(std::string_view text, int defaultValue);
int64_t StrToInt64Def(std::string_view text, int64_t defaultValue);

// printf-style formatting with Delphi's meaning of %x: upper-case hex digits, so format
// strings such as "#$%.2x" keep their usual output. %X stays as it is.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// Delphi's Trim: removes characters up to and including the blank from both ends.
std::string Trim(std::string_view text);

// The user's own folder for state that outlives a run: $XDG_STATE_HOME when it is an
// absolute path, else ~/.local/state; empty when neither can be told.
std::string UserStateFolder();
