#pragma once
// The wizard's files written whole or not at all (DurableFile.h), with its own message.

#include <string>
#include <string_view>

// Raises "Не удалось записать файл: <Path>" when the file could not be written whole.
void WriteFileAtomically(const std::string& Path, std::string_view Bytes);
