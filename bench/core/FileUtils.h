#pragma once

#include <string>

// The whole file as a byte string; a file that cannot be opened or read raises
// std::runtime_error "Cannot open file \"<name>\". <system message>".
std::string ReadFileData(const std::string& fileName);
