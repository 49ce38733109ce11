// The connection test's query loop (worker thread, atomics, the page's options) beside
// bare calls of the same query into the emulated register: items per second of each.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>

#include "Emulator.h"
#include "fmuConnectionTest.h"
#include "untDriver.h"

namespace {

void BM_BareQueries(benchmark::State& state) {
  zentor::World::instance().reset();
  zentor::TZentor d;
  int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.GetDeviceMetrics());
    // Keep the journal from growing through the whole run.
    if (++n % 4096 == 0) zentor::World::instance().journal().clear();
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(BM_BareQueries);

// One iteration lets the page's loop run for 50 ms of real time.
void BM_ConnectionTestLoop(benchmark::State& state) {
  zentor::World::instance().reset();
  auto page = std::make_unique<TfmConnectionTest>();
  page->Initialize();
  auto* start = page->findChild<QPushButton*>("btnStart");
  auto* stop = page->findChild<QPushButton*>("btnStop");
  auto* count = page->findChild<QLabel*>("lblRepCount");
  int64_t calls = 0;
  for (auto _ : state) {
    start->click();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 50) QThread::msleep(1);
    stop->click();
    while (page->Running()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    state.PauseTiming();
    page->TimerTimer();
    calls += count->text().toLongLong();
    zentor::World::instance().journal().clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(calls);
  page.reset();
  FreeDriver();
}
BENCHMARK(BM_ConnectionTestLoop)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
