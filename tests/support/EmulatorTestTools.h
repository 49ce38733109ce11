#pragma once
// What tests make of the emulated register that the register itself never needs: its
// paper record as a file, copies of its FN documents, sale notifications of any size for
// the FN's queue, and a clock for a wait that only the program's end should end, with a
// driver object waiting so.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "Emulator.h"
#include "Zentor.h"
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

// The world's clock for a wait that only the program's end (World::endWaits) or the
// window's close should end: it stands still while the wait polls (each poll a millisecond
// of real time, counted in polls); should nothing end the wait, after three seconds of real
// time it runs a thousand times fast (late), so that the test fails instead of hanging.
class StandingClock {
 public:
  void install(World& w) {
    w.nowMs = [this] { return late ? realMs() * 1000 : int64_t{0}; };
    w.sleepMs = [this](int) {
      ++polls;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (realMs() > 3000) late = true;
    };
  }
  std::atomic<int> polls{0};
  std::atomic<bool> late{false};

 private:
  int64_t realMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun_).count();
  }
  const std::chrono::steady_clock::time_point begun_ = std::chrono::steady_clock::now();
};

// A driver object on a serial port waiting for its link (WaitConnection) in a thread of its
// own, until the program's end (end(), which answers what the wait did). Made, it has
// polled once under the clock, which must be installed first.
class LinkWaiter {
 public:
  LinkWaiter(const StandingClock& clock, int comNumber)
      : thread_([this, comNumber] {
          TZentor d;
          d.setComNumber(comNumber);
          d.setConnectionTimeout(300000);
          answer = d.WaitConnection();
        }) {
    while (clock.polls == 0) std::this_thread::yield();
  }
  ~LinkWaiter() { end(); }
  LinkWaiter(const LinkWaiter&) = delete;
  LinkWaiter& operator=(const LinkWaiter&) = delete;

  int end() {
    World::instance().endWaits();
    if (thread_.joinable()) thread_.join();
    return answer;
  }
  std::atomic<int> answer{1};  // 1: still waiting

 private:
  std::thread thread_;
};

}  // namespace zentor
