#pragma once
// The characters of a text file a user picks, whichever way it was saved: the one reading
// both programs give such a file; and the one way the tools read a file a user picks whole.

#include <string>
#include <string_view>

// The file's bytes as UTF-8. A UTF-8, UTF-16LE or UTF-16BE byte-order mark picks that
// encoding (the mark itself is no character); without one, well-formed UTF-8 that holds
// non-ASCII text is UTF-8 and anything else Windows-1251, the code page such files are
// written in on Windows. What the chosen encoding cannot read (a broken UTF-8 sequence, an
// unpaired surrogate, an odd last byte, the byte 0x98 of Windows-1251) becomes U+FFFD, one
// for each, so nothing is read as another character. Line ends are left as they are.
std::string DecodeTextFile(std::string_view Bytes);

// The file's bytes, whole. A file that cannot be opened or read raises std::runtime_error
// with FileErrorText ("Не удалось открыть файл "<name>": <reason>"); an empty file is "".
std::string ReadWholeFile(const std::string& Path);
