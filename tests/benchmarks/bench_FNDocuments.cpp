// Listing 10,000 documents of the emulated FN: the documents page's worker (one driver
// loop, one bus message a document, the list filled at the end) beside the bare driver
// calls that read the same documents. Peak memory is the process's resident high mark.
#include <QCoreApplication>
#include <QPushButton>
#include <QThread>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "Emulator.h"
#include "TestDialogs.h"
#include "WorkedFn.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"
#include "fmuFNData.h"
#include "untDriver.h"

namespace {

// This count is both what the FN is filled with and what the page's list must hold.
constexpr int Documents = 10000;

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes; being the process's
// high mark, a later benchmark's figure includes earlier peaks.
double PeakMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Each benchmark starts from the same freshly reset world whose FN has worked up Documents
// documents.
void FreshFN() {
  zentor::World::instance().reset();
  zentor::workFn(zentor::World::instance().device(), Documents);
}

void BM_BareFindDocument(benchmark::State& state) {
  FreshFN();
  TDriver& d = Driver();
  for (auto _ : state) {
    // Document numbers run from 1 to Documents inclusive, one find and one set of field reads for
    // each.
    for (int n = 1; n <= Documents; ++n) {
      d.setDocumentNumber(n);
      benchmark::DoNotOptimize(d.FNFindDocument());
      benchmark::DoNotOptimize(d.Date());
      benchmark::DoNotOptimize(d.Time());
      benchmark::DoNotOptimize(d.DocumentType());
      benchmark::DoNotOptimize(d.OperationType());
      benchmark::DoNotOptimize(d.SessionNumber());
      benchmark::DoNotOptimize(d.Summ1());
      benchmark::DoNotOptimize(d.FiscalSignAsString());
      benchmark::DoNotOptimize(d.OFDTicketReceived());
    }
    // The journal is cleared outside the timed part, so each iteration starts with an empty
    // journal without paying for it.
    state.PauseTiming();
    zentor::World::instance().journal().clear();
    state.ResumeTiming();
  }
  // Items are documents, e.g. 3 iterations count 30,000.
  state.SetItemsProcessed(state.iterations() * Documents);
  state.counters["peak_MB"] = PeakMB();
  FreeDriver();
}
BENCHMARK(BM_BareFindDocument)->Unit(benchmark::kMillisecond);

void BM_PageListsDocuments(benchmark::State& state) {
  FreshFN();
  TTestDialogs dialogs;
  // Every dialog opened through the test hook is accepted at once, so the run never waits on a
  // modal window.
  dialogs.onExec = [](QDialog*) { return int(QDialog::Accepted); };
  auto page = std::make_unique<TfmFNData>();
  auto* button = page->findChild<QPushButton*>("btnUpdateDocuments");
  for (auto _ : state) {
    button->click();
    while (page->InReadingState()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.PauseTiming();
    // A short list marks the run as failed rather than reporting a rate for documents that were
    // never listed.
    if (page->Documents().size() != Documents) state.SkipWithError("not every document was listed");
    zentor::World::instance().journal().clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * Documents);
  state.counters["peak_MB"] = PeakMB();
  // The page is destroyed before the driver is freed.
  page.reset();
  FreeDriver();
}
BENCHMARK(BM_PageListsDocuments)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
