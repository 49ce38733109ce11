#pragma once
// The characters of a text file a user picks, whichever way it was saved: the one reading
// both programs give such a file; and the one way the tools open and read a file a user
// picks.

#include <string>
#include <string_view>

// The file's bytes as UTF-8. A UTF-8, UTF-16LE or UTF-16BE byte-order mark picks that
// encoding (the mark itself is no character); without one, well-formed UTF-8 that holds
// non-ASCII text is UTF-8 and anything else Windows-1251, the code page such files are
// written in on Windows. What the chosen encoding cannot read (a broken UTF-8 sequence, an
// unpaired surrogate, an odd last byte, the byte 0x98 of Windows-1251) becomes U+FFFD, one
// for each, so nothing is read as another character. Line ends are left as they are.
std::string DecodeTextFile(std::string_view Bytes);

// A file a user names, open for reading: the one way the tools open such a file. The open
// never waits (a named pipe would hold the caller until something writes to it), and what
// is not a regular file is refused before a byte is read. A file that cannot be opened
// raises std::runtime_error with FileErrorText ("Не удалось открыть файл "<name>":
// <reason>"): the system's reason, "это папка", or "не является обычным файлом".
class TUserFile {
 public:
  explicit TUserFile(const std::string& Path);
  ~TUserFile();
  TUserFile(const TUserFile&) = delete;
  TUserFile& operator=(const TUserFile&) = delete;

  // The open file, for a reader that takes a descriptor (Qt's); it stays this object's.
  int Handle() const { return FHandle; }
  // The file's bytes, whole, from its first byte wherever the descriptor stands. A failed
  // read raises std::runtime_error ("Не удалось прочитать файл ...").
  std::string ReadAll() const;

 private:
  std::string FPath;
  int FHandle = -1;
};

// The file's bytes, whole, opened as TUserFile opens it; an empty file is "".
std::string ReadWholeFile(const std::string& Path);
