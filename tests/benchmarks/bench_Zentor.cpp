// One emulated driver round as a page runs it: write an input, call a method, read the result.
#include <benchmark/benchmark.h>

#include "Emulator.h"
#include "Zentor.h"

namespace {

void BM_DriverRound(benchmark::State& state) {
  zentor::World::instance().reset();
  zentor::TZentor d;
  d.setTableNumber(2);
  d.setFieldNumber(2);
  int row = 0;
  for (auto _ : state) {
    d.setRowNumber(row % 30 + 1);
    benchmark::DoNotOptimize(d.ReadTable());
    benchmark::DoNotOptimize(d.ValueOfFieldString());
    // Keep the journal from growing through the whole run.
    if (++row % 4096 == 0) zentor::World::instance().journal().clear();
  }
}
BENCHMARK(BM_DriverRound);

}  // namespace
