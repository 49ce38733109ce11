#pragma once
// What tests make of the emulated register that the register itself never needs: its
// paper record as a file, copies of its FN documents, and sale notifications of any size
// for the FN's queue.

#include <algorithm>
#include <cstddef>
#include <string>

#include "Emulator.h"
#include "behaviours/FNDocuments.h"
#include "behaviours/Files.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Printing.h"

namespace zentor {

// Writes the paper record to a UTF-8 text file, one line each; false when the file
// cannot be written.
inline bool writePaperFile(const Device& d, const std::string& path) {
  std::string text;
  for (const auto& line : d.paper) text += line + '\n';
  return writeWholeFile(path, text);
}

// A copy of the document with the number, as the FN gives it back; false when the FN has none.
inline bool fnDocument(Device& d, int number, FnDocumentInfo& out) {
  const auto doc = findFnDocument(d, number);
  if (!doc) return false;
  out = *doc;
  return true;
}

// A notification of the given size (at least 4) with a valid CRC-16.
inline SaleNotification makeSaleNotification(int number, std::size_t size) {
  SaleNotification n;
  n.number = number;
  size = std::max<std::size_t>(size, 4);
  n.data.resize(size);
  n.data[0] = '\x01';
  n.data[1] = '\x00';
  for (std::size_t i = 4; i < size; ++i) n.data[i] = static_cast<char>((number * 31 + static_cast<int>(i)) & 0xFF);
  sealNotification(n.data);
  return n;
}

}  // namespace zentor
