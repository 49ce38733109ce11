/*
 * Builds the list of serial ports from whichever enumerator is installed. EnumPorts takes each
 * reported device's friendly name and hardware id, reads the COM number back out of the friendly
 * name, and keeps only devices that have one. vid and pid are not stored; they are parsed again
 * from HWStr on each call. The Linux helpers build device records in the same "... (COMn)" and
 * "USB\VID_…&PID_…" form, so GetComNumber and ParseVidPid read them like any other device.
 */
#include "ComportUtils.h"

#include <atomic>
#include <cctype>

#include "LogFile.h"
#include "SysUtils.h"

namespace {

// Not owned. It is loaded and stored atomically, so installing an enumerator and enumerating need
// no lock between them.
std::atomic<ISerialPortEnumerator*> FEnumerator{nullptr};

std::string TrimRight(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Four hex digits at Pos, else 0.
uint16_t Hex4(std::string_view s, size_t Pos) {
  // Fewer than four characters left gives 0. Only lower-case hex digits pass, which works because
  // ParseVidPid lowers the whole id first.
  if (Pos + 4 > s.size()) return 0;
  unsigned v = 0;
  for (size_t i = Pos; i < Pos + 4; ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return 0;
    v = v * 16 + static_cast<unsigned>(d);
  }
  return static_cast<uint16_t>(v);
}

// A run of at most nine decimal digits, else -1.
int DecimalNumber(std::string_view s) {
  // With at most nine digits v stays below 10^9, so the int never overflows. An empty run is not a
  // number.
  if (s.empty() || s.size() > 9) return -1;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

ISerialPortEnumerator* SerialPortEnumerator() { return FEnumerator.load(); }
void SetSerialPortEnumerator(ISerialPortEnumerator* Enumerator) { FEnumerator.store(Enumerator); }

uint16_t TSerialPortRec::vid() const { return ParseVidPid(HWStr).vid; }
uint16_t TSerialPortRec::pid() const { return ParseVidPid(HWStr).pid; }

int GetComNumber(std::string_view FriendlyName) {
  // Checked before "(COM", so a name holding both markers is still rejected.
  if (FriendlyName.find("(LPT") != std::string_view::npos) return -1;
  const size_t open = FriendlyName.find("(COM");
  if (open == std::string_view::npos) return -1;
  // "USB Serial Port (COM12)": open points at "(COM", first at "1", close at ")", so "12" gives
  // 12. "(COM)" leaves an empty run and gives -1.
  const size_t first = open + 4;
  const size_t close = FriendlyName.find(')', first);
  if (close == std::string_view::npos) return -1;
  return DecimalNumber(FriendlyName.substr(first, close - first));
}

TVidPid ParseVidPid(std::string_view HWStr) {
  const std::string s = Lower(HWStr);
  TVidPid r;
  const size_t v = s.find("vid_");
  // Without "vid_" both ids stay 0. "pid_" is searched in the whole string, not only after the
  // vid.
  if (v == std::string::npos) return r;
  // "USB\VID_12AB&PID_0034" is lowered to "usb\vid_12ab&pid_0034", which gives vid 0x12AB and pid
  // 0x0034.
  r.vid = Hex4(s, v + 4);
  const size_t p = s.find("pid_");
  if (p != std::string::npos) r.pid = Hex4(s, p + 4);
  return r;
}

int TSerialPorts::IndexOfComNumber(int AComNumber) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].ComNumber == AComNumber) return static_cast<int>(i);
  return -1;
}

void TSerialPorts::EnumPorts() {
  auto& log = GlobalLogger();
  log.Debug("EnumPorts");
  // Cleared first, so with no enumerator installed the list ends up empty rather than stale.
  FItems.clear();
  ISerialPortEnumerator* enumerator = SerialPortEnumerator();
  if (!enumerator) return;
  for (const auto& device : enumerator->Devices()) {
    if (!device.FriendlyName) continue;
    TSerialPortRec rec;
    rec.FriendlyName = TrimRight(*device.FriendlyName);
    rec.ComNumber = GetComNumber(rec.FriendlyName);
    // Name is built before the number is checked. A record whose number is -1 is dropped below and
    // never listed.
    rec.Name = "COM" + std::to_string(rec.ComNumber);
    if (!device.HardwareId) continue;
    rec.HWStr = TrimRight(*device.HardwareId);
    // Devices missing either text were skipped above. This drops ports whose friendly name gives
    // no COM number.
    if (rec.ComNumber < 0) continue;
    FItems.push_back(rec);
    log.Debug("  " + rec.Name);
    log.Debug("  " + rec.FriendlyName);
    log.Debug("  " + rec.HWStr);
    // vid() and pid() each parse HWStr again. The result is printed as four upper-case hex digits.
    log.Debug(Format("  vid=%.4X pid=%.4X", rec.vid(), rec.pid()));
    log.Debug("----------------");
  }
}

int LinuxComNumber(std::string_view DeviceName) {
  const size_t slash = DeviceName.rfind('/');
  if (slash != std::string_view::npos) DeviceName.remove_prefix(slash + 1);
  static const struct {
    std::string_view Family;
    int Base;
  } kFamilies[] = {{"ttyUSB", 101}, {"ttyACM", 201}, {"ttyS", 1}};
  for (const auto& f : kFamilies) {
    if (DeviceName.substr(0, f.Family.size()) != f.Family) continue;
    const std::string_view digits = DeviceName.substr(f.Family.size());
    // At most two digits keeps n within 0..99. For example "/dev/ttyUSB3" becomes "ttyUSB3",
    // giving 101 + 3 = 104.
    const int n = digits.size() <= 2 ? DecimalNumber(digits) : -1;
    return n < 0 ? -1 : f.Base + n;
  }
  return -1;
}

TSerialPortDevice LinuxPortDevice(std::string_view DeviceName, std::string_view Description,
                                  std::optional<uint16_t> Vid, std::optional<uint16_t> Pid) {
  std::string name(DeviceName);
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  TSerialPortDevice d;
  std::string friendly = Description.empty() ? name : std::string(Description);
  const int number = LinuxComNumber(name);
  if (number >= 0) friendly += " (COM" + std::to_string(number) + ")";
  d.FriendlyName = friendly;
  // "/dev/ttyACM0" with no description and no ids gives "ttyACM0 (COM201)" and hardware id
  // "ttyACM0". With ids 0x12AB and 0x0034 it gives "USB\VID_12AB&PID_0034" instead.
  d.HardwareId = Vid && Pid ? Format("USB\\VID_%.4X&PID_%.4X", *Vid, *Pid) : name;
  return d;
}
