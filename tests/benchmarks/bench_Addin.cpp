// One equipment-driver call through the add-in: the platform's CallAsFunc round trip
// through the loaded library's bridge, beside the same call made on the facade directly.

#include <benchmark/benchmark.h>

#include "Driver30.h"
#include "FakeHost.h"
#include "Zentor1C.h"

namespace {

// The stand-in journals every call; clearing it now and then keeps memory flat.
constexpr int kClearEvery = 4096;

void clearNow(int& i) {
  if (++i % kClearEvery == 0) zentor::World1C::instance().clearJournal();
}

void BM_BridgeCallAsFunc(benchmark::State& state) {
  zentor::World1C::instance().reset();
  fakehost::Library lib(QX_ADDIN_LIBRARY);
  fakehost::HostMemory mem;
  fakehost::HostConnection conn;
  {
    fakehost::Component c(lib, u"QXZentor1C4");
    c.Init(conn);
    c.setMemManager(mem);
    const int32_t n = c.FindMethod(u"OpenCashDrawer");
    fakehost::Variant params[1] = {fakehost::Variant::wide(mem, u"1")};
    fakehost::Variant ret;
    int i = 0;
    for (auto _ : state) {
      bool ok = c.CallAsFunc(n, &ret, params, 1);
      benchmark::DoNotOptimize(ok);
      clearNow(i);
    }
    fakehost::releaseValue(mem, params[0]);
  }
}
BENCHMARK(BM_BridgeCallAsFunc);

void BM_FacadeDirect(benchmark::State& state) {
  zentor::World1C::instance().reset();
  TDriver30 driver;
  const std::u16string id = u"1";
  int i = 0;
  for (auto _ : state) {
    bool ok = driver.OpenCashDrawer(id);
    benchmark::DoNotOptimize(ok);
    clearNow(i);
  }
}
BENCHMARK(BM_FacadeDirect);

}  // namespace
