#pragma once
// Writing a file whole or not at all, without Qt: the bytes go to a temporary file in the
// target's folder, reach the disk, and only then replace the target by a rename. A failed
// write (a full disk, a lost share) leaves the old file as it was.

#include <string>
#include <string_view>

// Raises "Не удалось записать файл: <Path>" when the file could not be written whole.
void WriteFileAtomically(const std::string& Path, std::string_view Bytes);
