/*
 * Thin wrapper: the file's bytes come from ReadWholeFile, and its errors pass through unchanged.
 */
#include "FileUtils.h"

#include "TextFile.h"

std::string ReadFileData(const std::string& fileName) { return ReadWholeFile(fileName); }
