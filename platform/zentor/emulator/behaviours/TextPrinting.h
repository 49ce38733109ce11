#pragma once
// The register's text documents beside plain strings: non-fiscal documents, document
// titles, cliché and advertising trailer, attributes, the print buffer, raster lines,
// the technological run and the driver's port lock. Tests set the state directly.

#include <map>
#include <string>
#include <vector>

namespace zentor {

struct TextDocuments {
  bool nonFiscalOpen = false;
  std::vector<std::string> cliche = {"ООО \"КЕСТРОМ\"", "г. Москва"};
  std::vector<std::string> trailer = {"СПАСИБО ЗА ПОКУПКУ"};
  bool testRunning = false;  // technological run
};

// The print buffer: the paper lines from bufferStart on.
struct PrintBuffer {
  size_t start = 0;
};

// The driver's port locks, one per port ("COM<n>" or "<address>:<port>"): the object
// that holds each.
struct PortLock {
  std::map<std::string, int> owners;
};

// One paper line of a raster line: a character per byte, '█' all dots, ' ' none, '▒' some.
std::string rasterLineText(const std::string& bytes);

}  // namespace zentor
