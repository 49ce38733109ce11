/*
 * Writes the file through WriteFileDurably and turns its failure into a runtime_error naming Path.
 */
#include "AtomicFile.h"

#include "DurableFile.h"
#include "Translation.h"

void WriteFileAtomically(const std::string& Path, std::string_view Bytes) {
  try {
    WriteFileDurably(Path, Bytes);
  } catch (const EDurableWrite&) {
    throw std::runtime_error(Translate("Не удалось записать файл: ") + Path);
  }
}
