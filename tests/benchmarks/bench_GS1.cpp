// Marking codes per second through the GS1 parser, on the codes a register sees most.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GS1Barcode.h"
#include "gs1_parser.h"

namespace {

// GS1's group separator, ASCII 29, ends variable-length fields inside the codes below.
const std::string GS = "\x1D";

// Built once on first use and shared by all three benchmarks, so each one works through the same
// mix.
const std::vector<std::string>& codes() {
  static const std::vector<std::string> c = {
      "0104607012345678215yqDEaB1WsNhS" + GS + "91EE06" + GS +
          "92MEUCIQDpGq0KvR8yR2o7t1b3Y5cZpK9a8Zk2mJm8n5xQ+w==",
      "0104607012345678215yqDEa" + GS + "93dGVz",
      "04607012345678-ABCDEFG1234567",
      "4607012345678",
      "0104607012345678215yqDEaB1WsNhS" + GS + "17251231" + "8005123456",
  };
  return c;
}

void BM_ParseGS1(benchmark::State& state) {
  const auto& c = codes();
  TMarkingDesc d;
  std::size_t i = 0;
  for (auto _ : state) {
    // Taking i modulo the five codes walks them in turn, e.g. iteration 7 takes c[2].
    const std::string& code = c[i++ % c.size()];
    benchmark::DoNotOptimize(
        parse_gs1(reinterpret_cast<const std::uint8_t*>(code.data()), std::uint16_t(code.size()), d));
  }
  // One item is one code handled.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseGS1);

void BM_GetGTIN(benchmark::State& state) {
  const auto& c = codes();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(GetGTIN(c[i++ % c.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetGTIN);

void BM_GS1DecodeBraces(benchmark::State& state) {
  const auto& c = codes();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(GS1DecodeBraces(c[i++ % c.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GS1DecodeBraces);

}  // namespace
