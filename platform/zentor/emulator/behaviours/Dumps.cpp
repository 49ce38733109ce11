// DampRequest, GetData and InterruptDataStream over the register's memory parts.
#include "Dumps.h"

#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

namespace {

// A part's contents on a fresh register: a recognisable byte pattern.
std::string pattern(int code, size_t size) {
  std::string s(size, '\0');
  // Each byte is (i*7 + code*31) mod 256, so part 1 starts 31, 38, 45 and part 2 starts 62, 69,
  // 76.
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + static_cast<size_t>(code) * 31) & 0xFF);
  return s;
}

int blockCount(const std::string& data) {
  // Rounds up to whole blocks: a 1000-byte part with 32-byte blocks gives (1000 + 31) / 32 = 32
  // blocks, the last holding 8 bytes. An empty part gives 0.
  return static_cast<int>((data.size() + kDumpBlockSize - 1) / kDumpBlockSize);
}

}  // namespace

// Only codes 1, 2, 4 and 6 have contents, so DampRequest answers kBadParam for any other code.
MemoryDumps::MemoryDumps() {
  parts[1] = pattern(1, 2048);
  parts[2] = pattern(2, 2048);
  parts[4] = pattern(4, 1000);
  parts[6] = pattern(6, 4096);
}

std::string dumpDeviceDescription(int code) {
  switch (code) {
    case 0: return "Стационарная проверка ФП";
    case 1: return "Накопитель ФП1";
    case 2: return "Накопитель ФП2";
    case 3: return "Часы";
    case 4: return "Энергонезависимая память";
    case 5: return "Процессор ФП";
    case 6: return "Память программ";
    case 7: return "Оперативная память";
    case 8: return "Образ файловой системы";
    case 9: return "Образ uLinux";
    case 10: return "Исполняемый файл ПО";
    case 134: return "Память программ КЯ";
    default: return "Неизвестное устройство";
  }
}

void registerDumpBehaviours(World& w) {
  w.addBehaviour("DampRequest", [](CallContext& c) {
    auto& dumps = c.device()->state<MemoryDumps>();
    const int code = c.getInt("DeviceCode");
    // The description is set before the code is checked, so an unknown code still gets its text.
    c.setStr("DeviceCodeDescription", dumpDeviceDescription(code));
    auto it = dumps.parts.find(code);
    if (it == dumps.parts.end()) return static_cast<int>(kBadParam);
    // A new request restarts the stream from block 0, even if an earlier stream was unfinished.
    dumps.streaming = true;
    dumps.code = code;
    dumps.blocksGiven = 0;
    c.setInt("DataBlockNumber", blockCount(it->second));
    return static_cast<int>(kOk);
  });
  // DataBlockNumber: the number of the block given, counted from 0.
  w.addBehaviour("GetData", [](CallContext& c) {
    auto& dumps = c.device()->state<MemoryDumps>();
    if (!dumps.streaming) return static_cast<int>(kEndOfData);
    const std::string& data = dumps.parts[dumps.code];
    // Once every block has been given, the stream closes; this and each later GetData call answer
    // kEndOfData until the next DampRequest.
    if (dumps.blocksGiven >= blockCount(data)) {
      dumps.streaming = false;
      return static_cast<int>(kEndOfData);
    }
    const size_t at = static_cast<size_t>(dumps.blocksGiven) * kDumpBlockSize;
    c.set<PropType::Bytes>("DataBlock", data.substr(at, kDumpBlockSize));
    // Post-increment reports the block just given, counting from 0, then moves on to the next one.
    c.setInt("DataBlockNumber", dumps.blocksGiven++);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("InterruptDataStream", [](CallContext& c) {
    c.device()->state<MemoryDumps>().streaming = false;
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
