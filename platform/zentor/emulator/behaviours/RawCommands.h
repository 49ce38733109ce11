#pragma once
// Raw device commands that ExchangeBytes answers. A command is its first byte, or
// its first two when the first is FE or FF. A handler gets the whole request and
// answers the device's error code and, on 0, the data after the command and error
// bytes. Commands without a handler answer 55 (not supported).

#include <functional>
#include <string>
#include <string_view>

namespace zentor {

class CallContext;
class World;

using RawCommand = std::function<int(CallContext& c, std::string_view request, std::string& data)>;

// Registers a handler; call from a behaviour's register function.
void addRawCommand(World& w, std::string command, RawCommand handler);

}  // namespace zentor
