// The add-in's door from the host: a 1C platform that calls the component's methods with
// any method number, parameter count and variant type, numbers of any bits and texts of any
// stated length (unpaired surrogates, zeros) in buffers it allocates, against a driver
// that answers anything. Whatever comes in, the add-in neither crashes nor leaks nor frees
// what it does not own, every text it hands back is a block of the host's memory holding
// exactly its stated length and a terminator, and an interface it overwrites is released
// once. (A host that gives no memory manager breaks the platform's protocol: the blocks it
// loses then are not counted.)
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Extention30.h"
#include "FakeHost.h"
#include "Zentor1C.h"

namespace {

using fakehost::HostMemory;
using fakehost::Variant;

// An interface value the host passes; the add-in may release it when it overwrites it.
struct HostInterface {
  struct Table {
    void* QueryInterface;
    void* AddRef;
    uint32_t (*Release)(HostInterface* self);
  };
  const Table* vtbl = &kTable;
  int releases = 0;

  static uint32_t Release(HostInterface* self) { return static_cast<uint32_t>(++self->releases); }
  static constexpr Table kTable = {nullptr, nullptr, &Release};
};

// The platform's type codes, and any other 12-bit code, sometimes with high bits set.
constexpr uint32_t kTypes[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 22, 23};

constexpr uint32_t kNarrow = 8, kInterface = 9, kWide = 22, kBlob = 23;

std::u16string AnyText(FuzzedDataProvider& in, std::size_t most) {
  const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, most);
  std::u16string s;
  for (std::size_t i = 0; i < n && in.remaining_bytes() >= 2; ++i) s += static_cast<char16_t>(in.ConsumeIntegral<uint16_t>());
  return s;
}

// One parameter as a host builds it. Texts and blobs live in blocks of the host's memory
// of exactly the length it states (no terminator); interfaces are HostInterface objects.
Variant AnyValue(FuzzedDataProvider& in, HostMemory& mem, std::vector<HostInterface>& interfaces) {
  Variant v;
  uint32_t type = in.ConsumeBool() ? in.PickValueInArray(kTypes) : in.ConsumeIntegral<uint32_t>();
  const uint32_t low = type & 0xFFF;
  if (low == kWide) {
    const std::u16string text = AnyText(in, 64);
    void* block = mem.alloc(2 * text.size());
    std::memcpy(block, text.data(), 2 * text.size());
    v.put(0, in.ConsumeProbability<double>() < 0.05 ? nullptr : block);
    if (!v.at<void*>(0)) mem.release(block);
    v.put(fakehost::kLengthOffset, static_cast<uint32_t>(text.size()));
  } else if (low == kNarrow || low == kBlob) {
    const std::string bytes = in.ConsumeRandomLengthString(64);
    void* block = mem.alloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    v.put(0, block);
    v.put(fakehost::kLengthOffset, static_cast<uint32_t>(bytes.size()));
  } else if (low == kInterface) {
    v.put(0, interfaces.size() < interfaces.capacity() && in.ConsumeBool() ? &interfaces.emplace_back() : nullptr);
  } else {
    for (std::size_t i = 0; i < 40; ++i) v.bytes[i] = in.ConsumeIntegral<uint8_t>();
  }
  v.setType(type);
  return v;
}

// A text the add-in wrote: a block of the host's memory of its length and a terminator.
__attribute__((no_sanitize("coverage"))) void CheckWritten(const HostMemory& mem, const Variant& v, const void* given) {
  const uint32_t low = v.type() & 0xFFF;
  const void* p = v.at<void*>(0);
  if ((low != kWide && low != kNarrow && low != kBlob) || !p || p == given) return;
  const auto block = mem.blocks.find(const_cast<void*>(p));
  if (block == mem.blocks.end()) std::abort();
  const std::size_t unit = low == kWide ? 2 : 1;
  const std::size_t expected = unit * (v.length() + (low == kBlob ? 0 : 1));
  if (block->second != expected) std::abort();
  if (low == kWide && v.wideBuffer()[v.length()] != 0) std::abort();
}

// What the driver answers every method this time: any result, error, fault and out-values.
void ScriptTheDriver(FuzzedDataProvider& in) {
  zentor::World1C& world = zentor::World1C::instance();
  world.reset();
  world.setInstalled(in.ConsumeProbability<double>() > 0.05);
  zentor::Answer1C a;
  a.result = in.ConsumeIntegral<int16_t>();
  a.errorCode = in.ConsumeIntegral<int32_t>();
  a.errorDescription = AnyText(in, 16);
  a.fault = in.PickValueInArray({zentor::Fault::None, zentor::Fault::None, zentor::Fault::Dispatch, zentor::Fault::Foreign});
  a.faultMessage = in.ConsumeRandomLengthString(16);  // any bytes, not only UTF-8
  const std::u16string out = AnyText(in, 32);
  for (const char* name : {"DemoModeIsActivated", "Description", "DeviceID", "DocumentOutputParameters", "EquipmentType",
                           "ErrorDescription", "LocalizationPattern", "ProcessingKMResult", "TableActions",
                           "TableParameters", "TableParametersKKT"})
    a.texts[name] = out;
  a.ints["LineLength"] = in.ConsumeIntegral<int32_t>();
  a.ints["RequestStatus"] = in.ConsumeIntegral<int32_t>();
  for (const auto& row : TExtention30::Methods()) world.stick(row.Name, a);
}

bool Setup() {
  setenv("LODRIX_LOG_FILE", "/dev/null", 1);  // the handlers' log lines are written, and go nowhere
  unsetenv("QX_PAPER_FILE");
  TExtention30::Register(ClassRegistry());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  (void)ready;
  FuzzedDataProvider in(data, size);
  ScriptTheDriver(in);

  HostMemory mem;
  bool managed = false;
  fakehost::HostConnection connection;
  std::vector<HostInterface> interfaces;
  interfaces.reserve(16);  // never moves: the add-in holds their addresses
  {
    fakehost::Library lib(&GetClassNames, &GetClassObject, &DestroyObject);
    fakehost::Component c(lib, u"QXZentor1C4");
    c.Init(connection);
    // A host that gives no memory manager: the add-in can neither copy a text out nor free
    // the one it overwrites (that block is lost to the host, which broke the protocol).
    managed = in.ConsumeProbability<double>() > 0.05;
    if (managed) c.setMemManager(mem);
    mem.refuse = in.ConsumeProbability<double>() < 0.05;
    const char16_t* name = c.GetMethodName(0, 0);  // switches the log on, as a host's first question does
    if (name && !mem.refuse) fakehost::takeText(mem, name);

    for (int call = 0; call < 4 && in.remaining_bytes() > 0; ++call) {
      const int32_t method = in.ConsumeIntegralInRange<int32_t>(-2, 39);
      const int32_t count = in.ConsumeIntegralInRange<int32_t>(-1, 6);
      std::vector<Variant> params;
      for (int32_t i = 0; i < count; ++i) params.push_back(AnyValue(in, mem, interfaces));
      std::vector<const void*> given;
      for (const Variant& p : params) given.push_back(p.at<void*>(0));
      Variant ret;
      Variant* params0 = params.empty() ? nullptr : params.data();
      if (in.ConsumeBool())
        c.CallAsFunc(method, in.ConsumeBool() ? &ret : nullptr, params0, count);
      else
        c.CallAsProc(method, params0, count);
      CheckWritten(mem, ret, nullptr);
      for (std::size_t i = 0; i < params.size(); ++i) CheckWritten(mem, params[i], given[i]);
      fakehost::releaseValue(mem, ret);
      for (Variant& p : params) fakehost::releaseValue(mem, p);
    }
    c.Done();
  }
  for (const HostInterface& i : interfaces)
    if (i.releases > 1) std::abort();
  for (const std::string& fault : mem.faults) std::fprintf(stderr, "host memory: %s\n", fault.c_str());
  const bool leaked = managed && mem.live() != 0;
  if (leaked) std::fprintf(stderr, "host memory: %zu blocks never freed\n", mem.live());
  if (!mem.faults.empty() || leaked) std::abort();
  if (zentor::World1C::instance().liveObjects() != 0) std::abort();
  return 0;
}
