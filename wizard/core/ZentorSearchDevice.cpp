/*
 * Searches one serial port for a register on a worker thread. Search resets the shared state and
 * starts SearchProc, which tries each baud rate in FBaudrates order through Attempt until one
 * answers. A found register is published into the state only after the link is closed; otherwise
 * the failure at the last rate sets the finished state. The page reads the state, name, serial and
 * params through getters under FLock, while Stop only sets a flag that Attempt checks before each
 * rate.
 */
#include "ZentorSearchDevice.h"

#include "NotifyThread.h"
#include "SerialPortException.h"
#include "SysUtils.h"
#include "TaskState.h"
#include "Translation.h"
#include "ZentorDevice.h"
#include "ZentorFacts.h"
#include "untUtils2.h"

TZentorSearchDevice::TZentorSearchDevice() : FDevice(std::make_unique<TZentorDevice>()) {
  FDevice->setOFDExchangeSuspended(true);
  // Tried in this order, so with no register the last attempt, the one that sets the outcome, is
  // at 38400.
  FBaudrates = {115200, 4800, 230400, 460800, 921600, 57600, 19200, 9600, 38400};
  FParams.Timeout = 600;
}

TZentorSearchDevice::~TZentorSearchDevice() {
  FThread.reset();  // waits for the thread
  FDevice->Disconnect();
}

void TZentorSearchDevice::SetParams(const TSearchParamsRec& Value) {
  {
    std::lock_guard l(FLock);
    FParams = Value;
  }
  // The link is closed first, so the new port and timeout apply to the next one.
  FDevice->Disconnect();
  FDevice->setPortNumber(Value.PortNumber);
  FDevice->setTimeout(Value.Timeout);
  FDevice->setConnectionType(0);
  FDevice->setProtocolType(0);
}

void TZentorSearchDevice::Search() {
  FThread.reset();
  // The state starts afresh before the thread does, so a Stop right after Search holds.
  {
    std::lock_guard l(FLock);
    FState.Finished = false;
    FState.Succeded = false;
    FState.Added = false;
    FState.Held = false;
    FState.Text.clear();
  }
  FCancel = false;
  FThread = std::make_unique<TNotifyThread>([this](TNotifyThread*) { SearchProc(); });
  FThread->start();
}

void TZentorSearchDevice::Stop() { FCancel = true; }

void TZentorSearchDevice::Added() {
  std::lock_guard l(FLock);
  FState.Added = true;
}

std::string TZentorSearchDevice::GetName() {
  std::lock_guard l(FLock);
  return Name;
}

std::string TZentorSearchDevice::GetSerial() {
  std::lock_guard l(FLock);
  return Serial;
}

TSearchState TZentorSearchDevice::GetState() {
  std::lock_guard l(FLock);
  return FState;
}

TSearchParamsRec TZentorSearchDevice::GetParams() {
  std::lock_guard l(FLock);
  return FParams;
}

void TZentorSearchDevice::CheckResult(int ResultCode) {
  // Another program holds the port or the register: said in the driver's words, where
  // "not found" would send the user looking for a fault that is not there.
  if (ResultCode == qx::kPortHeld)
    throw ESerialPortDenied(Format("(%d) %s", ResultCode, FDevice->ResultCodeDescription().c_str()));
  FDevice->Check(ResultCode);
}

void TZentorSearchDevice::SearchProc() {
  for (size_t i = 0; i < FBaudrates.size(); ++i) {
    const int32_t rate = FBaudrates[i];
    const bool last = i + 1 == FBaudrates.size();
    std::string failure;
    bool shown = false;  // the failure's own message is the line to show
    bool held = false;
    try {
      const TFound found = Attempt(rate);
      try {
        // A failed disconnect is ignored, so the found register is still published.
        FDevice->Disconnect();
      } catch (...) {
      }
      Publish(found);
      return;
    } catch (const EAbortText& e) {
      failure = e.what();
      shown = true;
    } catch (const ESerialPortDenied& e) {
      failure = e.what();
      shown = true;
      held = true;
    } catch (...) {
      // Whatever the driver raised only moves the search on to the next rate.
    }
    try {
      FDevice->Disconnect();
    } catch (...) {
    }
    // Earlier failures leave the state untouched, so Held and the shown text come from the last
    // rate only.
    if (last) {
      std::lock_guard l(FLock);
      FState.Finished = true;
      FState.Succeded = false;
      FState.Held = held;
      FState.Text = shown ? failure : Translate("Не найдено");
    }
  }
}

TZentorSearchDevice::TFound TZentorSearchDevice::Attempt(int32_t Rate) {
  if (FCancel) throw EAbortText(Translate("Поиск отменен"));
  {
    std::lock_guard l(FLock);
    FState.Text = Translate("Поиск: ") + std::to_string(Rate);
  }
  auto& d = *FDevice;
  d.Disconnect();
  d.setConnectionType(0);
  d.setProtocolType(0);
  d.setComNumber(GetParams().PortNumber);
  d.setTimeout(1000);
  d.setSearchTimeout(600);
  d.setMaxCommandSendCount(1);
  d.setMaxAnswerReadCount(1);
  d.setBaudRate(TZentorBaudrate::BaudrateToCode(Rate));
  CheckResult(d.LockPort());
  // Unlocks on every way out of Attempt, with errors ignored, so the port is free before Publish
  // runs.
  struct TUnlock {
    TZentorDevice& D;
    ~TUnlock() {
      try {
        D.UnlockPort();
      } catch (...) {
      }
    }
  } unlock{d};
  const int r = d.GetDeviceMetrics();
  // Only a negative result fails. A positive one is added to the text below, with its description
  // kept before later calls replace it.
  if (r < 0) CheckResult(r);
  const std::string metricsDescription = d.ResultCodeDescription();
  const int model = d.UModel();
  // When reading fails, the driver's error description takes the serial's place.
  std::string serial = d.ReadSerialNumber() != 0 ? d.ResultCodeDescription() : d.SerialNumber();
  const std::string description = Trim(d.UDescription());
  std::string text =
      Format(Translate("%s, COM%d, %s, ЗН: %s").c_str(), description.c_str(), d.PortNumber(),
             std::to_string(Rate).c_str(), serial.c_str());
  if (r > 0) text += ": " + std::to_string(r) + ", " + metricsDescription;
  return {Rate, model, description, Trim(serial), text};
}

void TZentorSearchDevice::Publish(const TFound& Found) {
  std::lock_guard l(FLock);
  FState.DeviceID = Found.DeviceID;
  FState.Finished = true;
  FState.Succeded = true;
  Name = Found.Name;
  Serial = Found.Serial;
  FState.Text = Found.Text;
  // The rate that answered becomes the params' baud rate, read back through GetParams.
  FParams.Baudrate = Found.Rate;
}
