// What keeping the emulated register between runs costs: a receipt of three positions on
// a world in memory and on the store, with 1 000 and 100 000 FN documents on record, each
// commit on the disk before the method answers (durable, as the register runs) or only
// handed to the system (as it ran before); a receipt of one position and one of 1 000, per
// position, as the receipt in progress is kept at each; and the start on such a store. The FN's
// documents are made by the FN itself (shifts of sales), so the store holds what a register
// that has worked for a while holds.
//   build/main/tests/benchmarks/bench_RegisterStore
#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <string>

#include "Emulator.h"
#include "Store.h"
#include "TempDir.h"
#include "WorkedFn.h"
#include "Zentor.h"
#include "behaviours/FiscalStorage.h"

namespace {

using namespace zentor;

// A store with `documents` FN documents on record, made once per size.
std::string storeWith(int64_t documents) {
  static std::map<int64_t, std::string> made;
  if (auto it = made.find(documents); it != made.end()) return it->second;
  static TempDir dir;  // removed with its stores when the run ends
  const std::string path = dir.path("register-" + std::to_string(documents) + ".db");
  World& w = World::instance();
  w.reset();
  w.openStore(path);
  workFn(w.device(), static_cast<int>(documents));
  if (!w.saveChanges()) throw std::runtime_error("the store refused the FN");
  w.reset();
  made[documents] = path;
  return path;
}

void position(TZentor& d, const char* name, int64_t kopecks) {
  d.setCheckType(1);
  d.setPaymentTypeSign(4);
  d.setPaymentItemSign(1);
  d.setStringForPrinting(name);
  d.setPrice(Currency::fromRaw(kopecks * 100));
  d.setQuantity(1);
  d.setSumm1Enabled(false);
  d.FNOperation();
}

void closeReceipt(TZentor& d, int64_t units) {
  d.setSumm1(Currency::fromUnits(units));
  d.setTaxType(1);
  d.setStringForPrinting("");
  if (d.FNCloseCheckEx() != kOk) throw std::runtime_error("receipt refused");
}

// One receipt of three positions: one FN document more.
void sellReceipt(TZentor& d) {
  position(d, "Хлеб", 4500);
  position(d, "Молоко", 8900);
  position(d, "Чай", 12000);
  closeReceipt(d, 254);
}

// The world a run sells on: in memory (path empty) or on the store at path, its commits on
// the disk before each answer (durable) or only handed to the system.
World& registerOn(const std::string& path, bool durable) {
  World& w = World::instance();
  w.reset();
  w.keepWholePaper(false);
  w.journal().keepWhole(false);
  if (!path.empty()) {
    w.openStore(path);
    if (!w.store() || !w.store()->setDurable(durable)) throw std::runtime_error("no store");
  }
  return w;
}

// Documents 0: in memory; else a store with that many FN documents. Durable 0: commits only
// handed to the system.
void BM_Receipt(benchmark::State& state) {
  const int64_t documents = state.range(0);
  World& w = registerOn(documents ? storeWith(documents) : std::string(), state.range(1) != 0);
  TZentor d;
  for (auto _ : state) sellReceipt(d);
  w.reset();
}
BENCHMARK(BM_Receipt)
    ->ArgNames({"documents", "durable"})
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

// A receipt of `positions` positions on a store of 1 000 FN documents: "per position" is
// its time (the clock's, as the disk's wait is most of it) over its positions, the close
// included. Durable as in BM_Receipt.
void BM_ReceiptPositions(benchmark::State& state) {
  const int64_t positions = state.range(0);
  World& w = registerOn(storeWith(1000), state.range(1) != 0);
  TZentor d;
  for (auto _ : state) {
    for (int64_t n = 0; n < positions; ++n) position(d, "Товар", 100);
    closeReceipt(d, positions);
  }
  state.counters["per position"] = benchmark::Counter(static_cast<double>(positions),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  w.reset();
}
BENCHMARK(BM_ReceiptPositions)
    ->ArgNames({"positions", "durable"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A program's start on the store: opening it and loading the register, up to the first
// answer. Arg 0: a world in memory.
void BM_StartUp(benchmark::State& state) {
  const int64_t documents = state.range(0);
  const std::string path = documents ? storeWith(documents) : std::string();
  World& w = World::instance();
  for (auto _ : state) {
    w.reset();
    if (documents) w.openStore(path);
    TZentor d;
    benchmark::DoNotOptimize(d.GetECRStatus());
  }
  w.reset();
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
