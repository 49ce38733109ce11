#pragma once
// The tools' clock and pause: monotonic milliseconds for tick counts and elapsed times,
// and the wait between busy retries. Both can be swapped as a pair; the emulated
// register does so, so that its tests' retries and timeouts cost no real time.

#include <cstdint>
#include <functional>

namespace qx {

int64_t tickCountMs();
void sleepMs(int ms);

// Replaces the clock and the pause; empty functions bring back the real ones.
void setClock(std::function<int64_t()> now, std::function<void(int)> sleep);

// The real ones, whatever is installed.
int64_t steadyClockMs();
void threadSleepMs(int ms);

}  // namespace qx
