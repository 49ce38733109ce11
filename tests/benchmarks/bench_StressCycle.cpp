// The stress test's cycle on the emulated register, beside bare driver rounds: how many
// driver calls per second the cycle's own work (random texts, result checks) leaves.
#include <benchmark/benchmark.h>

#include <atomic>

#include "Emulator.h"
#include "fmuTest.h"
#include "untDriver.h"

namespace {

void BM_StressCycle(benchmark::State& state) {
  zentor::World::instance().reset();
  TDriver d;
  d.Connect();
  const std::atomic<bool> stop{false};
  int64_t calls = 0;
  for (auto _ : state) {
    TStressCycle cycle;
    cycle.TotalCount = 1;
    zentor::World::instance().journal().clear();
    cycle.Run(d, stop);
    for (const auto& e : zentor::World::instance().journal().entries())
      if (e.kind == zentor::JournalEntry::Call) ++calls;
  }
  state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StressCycle);

void BM_BareCalls(benchmark::State& state) {
  zentor::World::instance().reset();
  TDriver d;
  d.Connect();
  int n = 0;
  for (auto _ : state) {
    d.setStringForPrinting("ABC");
    benchmark::DoNotOptimize(d.PrintString());
    if (++n % 4096 == 0) zentor::World::instance().journal().clear();
  }
  state.counters["calls/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareCalls);

}  // namespace
