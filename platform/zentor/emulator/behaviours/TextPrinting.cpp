// Text documents beside plain strings: non-fiscal documents, titles, cliché and trailer,
// attributes, the print buffer, raster lines, paper operations and the port lock.
#include "TextPrinting.h"

#include <algorithm>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "FiscalStorage.h"
#include "ModelParams.h"
#include "Network.h"
#include "Printing.h"

namespace zentor {

namespace {

int maxLineWidth(Device& d) {
  const auto& params = modelParams(d).params;
  auto it = params.find(55);
  if (it == params.end()) return 0;
  const auto* v = std::get_if<int64_t>(&it->second.value);
  return v ? static_cast<int>(*v) : 0;
}

uint8_t reverseBits(uint8_t b) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (1u << i)) r |= static_cast<uint8_t>(0x80u >> i);
  return r;
}

// Characters below the blank are control codes, not text.
std::string textOnly(const std::string& line) {
  std::string out;
  for (char ch : line)
    if (static_cast<unsigned char>(ch) >= 0x20) out += ch;
  return out;
}

void printLines(Device& d, const std::vector<std::string>& lines) {
  for (const auto& l : lines) printText(d, l);
}

// The paper line the print buffer starts at. Paper numbers run over the register's life and
// memory holds only the latest lines (none from before a restart): the buffer holds only
// those, so every line it counts can be read.
size_t bufferStart(Device& d) {
  return std::min(std::max(d.state<PrintBuffer>().start, d.paperBase), d.paperLines());
}

// The port an object's settings name: the serial port, or the TCP address and port.
std::string portKey(const CallContext& c) {
  if (c.getInt("ConnectionType") == 6)
    return c.getStr(c.getBool("UseIPAddress") ? "IPAddress" : "ComputerName") + ":" + std::to_string(c.getInt("TCPPort"));
  return "COM" + std::to_string(c.getInt("ComNumber"));
}

}  // namespace

std::string rasterLineText(const std::string& bytes) {
  std::string out;
  for (unsigned char b : bytes) out += b == 0xFF ? "█" : b == 0 ? " " : "▒";
  return out;
}

void registerTextPrintingBehaviours(World& w) {
  w.addBehaviour("OpenNonFiscalDocument", [](CallContext& c) {
    c.device()->state<TextDocuments>().nonFiscalOpen = true;
    return kOk;
  });
  w.addBehaviour("CloseNonFiscalDocument", [](CallContext& c) {
    Device& d = *c.device();
    d.state<TextDocuments>().nonFiscalOpen = false;
    takeRegisterDocumentNumber(d);
    d.paper.emplace_back(kFullCutLine);
    return kOk;
  });

  w.addBehaviour("PrintDocumentTitle", [](CallContext& c) {
    Device& d = *c.device();
    const int number = c.getInt("DocumentNumber");
    if (number < 0) return static_cast<int>(kBadParam);
    printText(d, c.getStr("DocumentName") + "  №" + std::to_string(number));
    c.setInt("OpenDocumentNumber", takeRegisterDocumentNumber(d));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("PrintCliche", [](CallContext& c) {
    Device& d = *c.device();
    printLines(d, d.state<TextDocuments>().cliche);
    return kOk;
  });
  w.addBehaviour("PrintTrailer", [](CallContext& c) {
    Device& d = *c.device();
    printLines(d, d.state<TextDocuments>().trailer);
    return kOk;
  });
  // Mode 1 prints the advertising trailer before the cut.
  w.addBehaviour("FinishDocument", [](CallContext& c) {
    Device& d = *c.device();
    const int mode = c.getInt("FinishDocumentMode");
    if (mode != 0 && mode != 1) return static_cast<int>(kBadParam);
    if (mode == 1) printLines(d, d.state<TextDocuments>().trailer);
    d.paper.emplace_back(kFullCutLine);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("PrintAttribute", [](CallContext& c) {
    const int number = c.getInt("AttributeNumber");
    if (number < 0 || number > 255) return static_cast<int>(kBadParam);
    printText(*c.device(), std::to_string(number) + ": " + c.getStr("AttributeValue"));
    return static_cast<int>(kOk);
  });

  w.addBehaviour("ClearPrintBuffer", [](CallContext& c) {
    Device& d = *c.device();
    d.state<PrintBuffer>().start = d.paperLines();
    return kOk;
  });
  w.addBehaviour("ReadPrintBufferLineNumber", [](CallContext& c) {
    Device& d = *c.device();
    const int count = static_cast<int>(d.paperLines() - bufferStart(d));
    c.setInt("PrintBufferLineNumber", count);
    c.setInt("LineNumber", count);  // every buffered line is printed at once here
    return kOk;
  });
  w.addBehaviour("ReadPrintBufferLine", [](CallContext& c) {
    Device& d = *c.device();
    const size_t start = bufferStart(d);
    const int n = c.getInt("LineNumber");
    const int format = c.getInt("PrintBufferFormat");
    if (n < 0 || static_cast<size_t>(n) >= d.paperLines() - start || format < 0 || format > 2)
      return static_cast<int>(kBadParam);
    const std::string& line = *d.paperLine(start + static_cast<size_t>(n));
    c.setStr("StringForPrinting", format == 1 ? textOnly(line) : line);
    return static_cast<int>(kOk);
  });

  // The line comes from LineData or LineDataHex, whichever was written last.
  w.addBehaviour("PrintLine", [](CallContext& c) {
    Device& d = *c.device();
    std::string data;
    if (c.writtenAfter("LineDataHex", "LineData")) {
      if (!parseHexText(c.getStr("LineDataHex"), data)) return static_cast<int>(kInvalidValue);
    } else {
      data = c.get<PropType::Bytes>("LineData");
    }
    const int count = c.getInt("LineNumber");
    if (data.empty() || static_cast<int>(data.size()) > maxLineWidth(d) || count < 1 || count > 65535)
      return static_cast<int>(kBadParam);
    if (c.getBool("LineSwapBytes"))
      for (char& ch : data) ch = static_cast<char>(reverseBits(static_cast<uint8_t>(ch)));
    d.paper.insert(d.paper.end(), static_cast<size_t>(count), rasterLineText(data));
    return static_cast<int>(kOk);
  });

  w.addBehaviour("Test", [](CallContext& c) {
    const int period = c.getInt("RunningPeriod");
    if (period < 0 || period > 99) return static_cast<int>(kBadParam);
    Device& d = *c.device();
    d.state<TextDocuments>().testRunning = true;
    printText(d, "ТЕХНОЛОГИЧЕСКИЙ ПРОГОН " + std::to_string(period) + " МИН");
    return static_cast<int>(kOk);
  });
  w.addBehaviour("InterruptTest", [](CallContext& c) {
    c.device()->state<TextDocuments>().testRunning = false;
    return kOk;
  });
  w.addBehaviour("JournalOperation", [](CallContext& c) {
    const int type = c.getInt("OperationType");
    if (type != 0 && type != 1) return static_cast<int>(kBadParam);
    if (type == 0) printText(*c.device(), "КОНТРОЛЬНАЯ ЛЕНТА");
    return static_cast<int>(kOk);
  });

  // The port lock belongs to the driver, not to a device: no link needed. A port of a
  // register another program holds is that program's.
  w.markLocal("LockPort");
  w.markLocal("UnlockPort");
  // Each port has its own lock, so objects on different ports never refuse each other.
  w.addBehaviour("LockPort", [](CallContext& c) {
    if (c.world.registerHeld()) return kPortHeld;
    const bool serial = c.getInt("ConnectionType") != 6;
    if (serial && portHeld(c.world, c.getInt("ComNumber"))) return kPortHeld;
    int& owner = c.world.state<PortLock>().owners[portKey(c)];
    if (owner != 0 && owner != c.state.id) return kPortHeld;
    owner = c.state.id;
    return static_cast<int>(kOk);
  });
  w.addBehaviour("UnlockPort", [](CallContext& c) {
    auto& owners = c.world.state<PortLock>().owners;
    auto it = owners.find(portKey(c));
    if (it != owners.end() && it->second == c.state.id) owners.erase(it);
    return kOk;
  });
}

}  // namespace zentor
