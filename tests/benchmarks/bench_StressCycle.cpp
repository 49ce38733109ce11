// The stress test's cycle on the emulated register, beside bare driver rounds: how many
// driver calls per second the cycle's own work (random texts, result checks) leaves.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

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

// Resident memory now, in kB.
long residentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A stress run as a program makes it: the register on its store, the paper to a file,
// the journal and the paper in memory bounded. Run 1 000 cycles, then 100 000: the peak
// resident memory after each (the process's own peak, so the second includes the first)
// stays flat. Arg: cycles.
void BM_StressRunMemory(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qx-bench-stress-" + std::to_string(getpid()));
  fs::create_directories(dir);
  auto& w = zentor::World::instance();
  w.reset();
  w.keepWholePaper(false);
  w.journal().keepWhole(false);
  w.paperFile = (dir / "paper.txt").string();
  w.openStore((dir / "register.db").string());
  TDriver d;
  d.Connect();
  const std::atomic<bool> stop{false};
  for (auto _ : state) {
    TStressCycle cycle;
    cycle.TotalCount = static_cast<int>(state.range(0));
    cycle.Run(d, stop);
    if (cycle.ErrCount) state.SkipWithError("the cycle failed");
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["rss_MB"] = static_cast<double>(residentKb()) / 1024.0;
  state.counters["paper_lines"] = static_cast<double>(w.device().paperLines());
  state.counters["paper_in_memory"] = static_cast<double>(w.device().paper.size());
  w.reset();
  w.paperFile.clear();
  fs::remove_all(dir);
}
BENCHMARK(BM_StressRunMemory)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
