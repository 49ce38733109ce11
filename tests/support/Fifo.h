#pragma once
// A named pipe in a test's temporary folder, and the check that a reader given its path
// comes back at once. A reader that opens the pipe the blocking way waits until something
// writes to it: the check then opens and closes the writing end itself, so such a reader
// ends (and the check fails) instead of holding the test run.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>

#include "TempDir.h"

class TFifo {
 public:
  TFifo() {
    if (::mkfifo(FPath.c_str(), 0600) != 0) std::abort();
  }
  const std::string& path() const { return FPath; }

  // Whether Read, given the pipe, returned within a few seconds. Read runs on a thread of
  // its own and must not throw.
  bool ReturnsAtOnce(const std::function<void()>& Read) const {
    auto done = std::async(std::launch::async, Read);
    const bool atOnce = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // A reader waiting in open() counts as the pipe's reader, so a writer may open without
    // waiting; its close is the end of the data.
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      const int fd = ::open(FPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
    return atOnce;
  }

 private:
  TempDir FDir;
  std::string FPath = FDir.path("pipe");
};
