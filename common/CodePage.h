#pragma once
// The register's one-byte code pages, Windows-1251 and CP866, to and from UTF-8 by tables.
// A character the code page lacks, and bytes that are no UTF-8 character, are written as
// one '?' each, as the system's own conversion does.

#include <string>
#include <string_view>

enum class CodePage { Windows1251, Cp866 };

// Bytes of the code page as UTF-8. A byte the code page leaves undefined (only 0x98 of
// Windows-1251) reads as the undefined character.
std::string codePageToUtf8(CodePage page, std::string_view bytes, char32_t undefined = U'?');

// UTF-8 in the code page; each character it lacks, or malformed character, becomes one '?'.
std::string utf8ToCodePage(CodePage page, std::string_view utf8);

// UTF-8 as the code page keeps it: the same text, each character it lacks (or malformed
// character) a '?'.
std::string utf8AsKeptIn(CodePage page, std::string_view utf8);

// UTF-8 in the code page, or false (out untouched) when a character is lacking or malformed.
bool utf8ToCodePageExact(CodePage page, std::string_view utf8, std::string& out);
