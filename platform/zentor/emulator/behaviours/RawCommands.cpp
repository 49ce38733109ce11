// ExchangeBytes: a raw command as hex text in TransferBytes (BinaryConversion 1),
// answered in TransferBytes as the command, the error byte and the data.
#include "RawCommands.h"

#include <map>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "BinUtils.h"

namespace zentor {

namespace {

// Handlers live as long as the registered behaviours: World::reset keeps both.
std::map<std::string, RawCommand, std::less<>>& commands() {
  static std::map<std::string, RawCommand, std::less<>> m;
  return m;
}

size_t commandLength(std::string_view request) {
  const auto first = static_cast<unsigned char>(request[0]);
  return (first == 0xFE || first == 0xFF) && request.size() >= 2 ? 2 : 1;
}

// The operator whose password the request carries after the command byte.
char operatorIn(std::string_view request, size_t at) {
  const uint64_t pw = BinToInt(request, static_cast<int>(at) + 1, 4);
  return static_cast<char>(pw >= 1 && pw <= 30 ? pw : 0);
}

// Commands of one byte followed by a four-byte password.
RawCommand withPassword(std::string answer) {
  return [answer](CallContext&, std::string_view request, std::string& data) {
    if (request.size() != 5) return static_cast<int>(kBadParam);
    data = operatorIn(request, 1) + answer;
    return static_cast<int>(kOk);
  };
}

}  // namespace

void addRawCommand(World& w, std::string command, RawCommand handler) {
  std::lock_guard l(w.mutex());
  commands()[std::move(command)] = std::move(handler);
}

void registerRawCommandBehaviours(World& w) {
  // Short status: flags, mode 4 (shift closed), submode, operations, voltages, errors.
  addRawCommand(w, "\x10", withPassword(std::string("\x02\x00\x04\x00\x00\x9A\x8C\x00\x00\x00\x00\x00\x00", 13)));
  // Status: firmware "A.1" build 100, in-hall number 1, document number 12, flags, mode 4.
  addRawCommand(w, "\x11", withPassword(std::string("A1\x64\x00\x01\x0C\x00\x02\x00\x04\x00", 11)));
  // Beep.
  addRawCommand(w, "\x13", withPassword(std::string()));
  // Device type, asked without a password: type, subtype, protocol, model, language, name.
  addRawCommand(w, "\xFC", [](CallContext&, std::string_view request, std::string& data) {
    if (request.size() != 1) return static_cast<int>(kBadParam);
    data = std::string("\x00\x00\x01\x00\x00\x00", 6) + "QX-EMULATOR";
    return static_cast<int>(kOk);
  });

  w.addBehaviour("ExchangeBytes", [](CallContext& c) {
    std::string request;
    if (c.getInt("BinaryConversion") != 1 || !parseHexText(c.getStr("TransferBytes"), request))
      return static_cast<int>(kInvalidValue);
    const std::string command = request.substr(0, commandLength(request));
    std::string data;
    auto it = commands().find(command);
    const int code = it == commands().end() ? static_cast<int>(kNotSupported) : it->second(c, request, data);
    std::string answer = command + static_cast<char>(code & 0xFF);
    if (code == kOk) answer += data;
    c.setStr("TransferBytes", hexText(answer));
    c.setExchange(request, answer);
    return code;
  });
}

}  // namespace zentor
