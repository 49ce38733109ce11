#pragma once
// The register's text documents beside plain strings: non-fiscal documents, document
// titles, cliché and advertising trailer, attributes, the print buffer, raster lines,
// the technological run and the driver's port lock. Tests set the state directly.

#include <string>
#include <vector>

namespace zentor {

// Result code of LockPort while another driver object holds the port.
inline constexpr int kPortLocked = -16;

struct TextDocuments {
  bool nonFiscalOpen = false;
  int documentNumber = 0;  // through number of the last document title
  std::vector<std::string> cliche = {"ООО \"КЕСТРОМ\"", "г. Москва"};
  std::vector<std::string> trailer = {"СПАСИБО ЗА ПОКУПКУ"};
  bool testRunning = false;  // technological run
};

// The print buffer: the paper lines from bufferStart on.
struct PrintBuffer {
  size_t start = 0;
};

// The driver's port lock: the object that holds it, 0 for none.
struct PortLock {
  int owner = 0;
};

// One paper line of a raster line: a character per byte, '█' all dots, ' ' none, '▒' some.
std::string rasterLineText(const std::string& bytes);

}  // namespace zentor
