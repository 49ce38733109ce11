#pragma once

#include <string>

// The whole file as a byte string; a file that cannot be opened or read raises
// std::runtime_error with FileErrorText ("Не удалось открыть файл "<name>": <reason>").
std::string ReadFileData(const std::string& fileName);
