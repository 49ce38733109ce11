// What keeping the emulated register between runs costs: a receipt of three positions on
// a world in memory and on the store, with 1 000 and 100 000 FN documents on record; and
// the start on such a store. The FN documents are records of a state of this benchmark,
// one a receipt, as an FN's documents are: the store's growth is what is measured.
//   build/main/tests/benchmarks/bench_RegisterStore
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "Emulator.h"
#include "Store.h"
#include "Zentor.h"

namespace {

namespace fs = std::filesystem;
using namespace zentor;

constexpr const char* kDocumentsKey = "bench.fnDocuments";

// A stand-in for the FN's document store: its new documents become records.
struct BenchDocuments {
  int64_t count = 0;
  std::map<int64_t, std::string> unsaved;
};

void persistBenchDocuments() {
  static const bool once = [] {
    World::instance().persist<BenchDocuments>(
        kDocumentsKey,
        [](const BenchDocuments& docs, StateWriter& w) {
          for (const auto& [n, bytes] : docs.unsaved)
            if (n > w.lastRecord()) w.putRecord(n, bytes);
          ByteWriter form;
          form.num(docs.count);
          w.put(form.take());
        },
        [](BenchDocuments& docs, const StateReader& r) {
          ByteReader form(r.form());
          docs.count = form.num(0, INT64_MAX);
          return form.atEnd();
        });
    return true;
  }();
  (void)once;
}

// A document the size of a receipt's TLV.
std::string documentBytes(int64_t n) { return std::string(320, static_cast<char>('A' + n % 26)); }

// A store with `documents` FN documents on record, made once per size.
std::string storeWith(int64_t documents) {
  static std::map<int64_t, std::string> made;
  if (auto it = made.find(documents); it != made.end()) return it->second;
  const fs::path dir = fs::temp_directory_path() / ("qx-bench-store-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / ("register-" + std::to_string(documents) + ".db")).string();
  fs::remove(path);
  World& w = World::instance();
  w.reset();
  w.openStore(path);
  Store& store = *w.store();
  for (int64_t first = 1; first <= documents; first += 10000) {
    StoreChange c{0, kDocumentsKey, std::nullopt, {}, false};
    for (int64_t n = first; n < first + 10000 && n <= documents; ++n) c.records.emplace_back(n, documentBytes(n));
    store.write({c});
  }
  ByteWriter form;
  form.num(documents);
  store.write({{0, kDocumentsKey, form.take(), {}, false}});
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

// One receipt of three positions, with its FN document.
void sellReceipt(TZentor& d) {
  position(d, "Хлеб", 4500);
  position(d, "Молоко", 8900);
  position(d, "Чай", 12000);
  BenchDocuments& docs = World::instance().device().state<BenchDocuments>();
  ++docs.count;
  docs.unsaved.clear();
  docs.unsaved[docs.count] = documentBytes(docs.count);
  d.setSumm1(Currency::fromUnits(254));
  d.setTaxType(1);
  d.setStringForPrinting("");
  if (d.FNCloseCheckEx() != kOk) throw std::runtime_error("receipt refused");
}

// Arg 0: in memory; else a store with that many FN documents.
void BM_Receipt(benchmark::State& state) {
  persistBenchDocuments();
  const int64_t documents = state.range(0);
  const std::string path = documents ? storeWith(documents) : std::string();
  World& w = World::instance();
  w.reset();
  w.keepWholePaper(false);
  w.journal().keepWhole(false);
  if (documents) w.openStore(path);
  TZentor d;
  for (auto _ : state) sellReceipt(d);
  w.reset();
}
BENCHMARK(BM_Receipt)->Arg(0)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A program's start on the store: opening it and loading the register, up to the first
// answer. Arg 0: a world in memory.
void BM_StartUp(benchmark::State& state) {
  persistBenchDocuments();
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
