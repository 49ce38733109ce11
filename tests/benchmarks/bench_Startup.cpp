// Brisko's cold start: the main window with the whole page tree built so far, the
// settings restored and the three dialogs, up to a shown window; beside it a bare Qt
// window of the same size in the same run. Offscreen, with a private settings folder.
#include <QCoreApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

#include "Emulator.h"
#include "fmuMain.h"
#include "untDialogs.h"
#include "untStartup.h"

namespace {

void BM_BriskoColdStart(benchmark::State& state) {
  zentor::World::instance().reset();
  std::make_unique<TBrisko>().reset();  // a first run stores the settings the others restore
  for (auto _ : state) {
    auto brisko = std::make_unique<TBrisko>();
    QCoreApplication::processEvents();
    state.PauseTiming();
    brisko.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BriskoColdStart)->Unit(benchmark::kMillisecond);

void BM_BareWindow(benchmark::State& state) {
  for (auto _ : state) {
    auto w = std::make_unique<QWidget>();
    w->resize(745, 510);
    w->show();
    QCoreApplication::processEvents();
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);

}  // namespace
