// What keeping the emulated register between runs costs: a receipt of three positions on
// a world in memory and on the store, with 1 000 and 100 000 FN documents on record, each
// commit on the disk before the method answers (durable, as the register runs) or only
// handed to the system (as it ran before); and the start on such a store. The FN's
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

// One receipt of three positions: one FN document more.
void sellReceipt(TZentor& d) {
  position(d, "Хлеб", 4500);
  position(d, "Молоко", 8900);
  position(d, "Чай", 12000);
  d.setSumm1(Currency::fromUnits(254));
  d.setTaxType(1);
  d.setStringForPrinting("");
  if (d.FNCloseCheckEx() != kOk) throw std::runtime_error("receipt refused");
}

// Documents 0: in memory; else a store with that many FN documents. Durable 0: commits only
// handed to the system.
void BM_Receipt(benchmark::State& state) {
  const int64_t documents = state.range(0);
  const std::string path = documents ? storeWith(documents) : std::string();
  World& w = World::instance();
  w.reset();
  w.keepWholePaper(false);
  w.journal().keepWhole(false);
  if (documents) {
    w.openStore(path);
    if (!w.store() || !w.store()->setDurable(state.range(1) != 0)) throw std::runtime_error("no store");
  }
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
