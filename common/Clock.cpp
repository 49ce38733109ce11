/*
 * Time and pausing go through one shared, mutex-guarded pair of replaceable functions, falling
 * back to the steady clock and a real sleep while none is set.
 */
#include "Clock.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace qx {
namespace {

struct Hooks {
  std::mutex m;
  std::function<int64_t()> now;
  std::function<void(int)> sleep;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

}  // namespace

int64_t steadyClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void threadSleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int64_t tickCountMs() {
  // The hook is copied under the lock and called after it, so a slow hook never holds the lock.
  std::function<int64_t()> f;
  {
    std::lock_guard l(hooks().m);
    f = hooks().now;
  }
  return f ? f() : steadyClockMs();
}

void sleepMs(int ms) {
  std::function<void(int)> f;
  {
    std::lock_guard l(hooks().m);
    f = hooks().sleep;
  }
  if (f)
    f(ms);
  else
    threadSleepMs(ms);
}

void setClock(std::function<int64_t()> now, std::function<void(int)> sleep) {
  std::lock_guard l(hooks().m);
  hooks().now = std::move(now);
  hooks().sleep = std::move(sleep);
}

}  // namespace qx
