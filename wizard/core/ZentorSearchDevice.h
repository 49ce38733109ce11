#pragma once
// TZentorSearchDevice: looks for a register on one serial port, on its own thread and
// with its own driver object, trying nine baud rates in turn. Every attempt ends in its
// own catch, so a searcher always ends as finished, whatever the driver raised.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "SearchDeviceIntf.h"

class TNotifyThread;
class TZentorDevice;

class TZentorSearchDevice : public ISearchDevice {
 public:
  TZentorSearchDevice();  // raises when the driver object cannot be created
  ~TZentorSearchDevice() override;

  void Search() override;
  void Stop() override;
  void Added() override;
  std::string GetName() override;
  std::string GetSerial() override;
  TSearchState GetState() override;
  TSearchParamsRec GetParams() override;
  void SetParams(const TSearchParamsRec& Value) override;
  std::vector<int32_t> GetBaudrates() override { return FBaudrates; }

 private:
  void SearchProc();
  // One attempt at Rate; raises when no register answers there.
  // What an attempt found; published only once the port is unlocked and the link closed,
  // so whoever sees "found" can open the port at once.
  struct TFound {
    int32_t Rate = 0;
    int DeviceID = 0;
    std::string Name, Serial, Text;
  };
  TFound Attempt(int32_t Rate);
  void Publish(const TFound& Found);
  void CheckResult(int ResultCode);
  void WaitForCancelled() {}

  std::vector<int32_t> FBaudrates;
  std::unique_ptr<TZentorDevice> FDevice;
  TSearchParamsRec FParams;
  TSearchState FState;
  std::unique_ptr<TNotifyThread> FThread;
  std::atomic<bool> FCancel{false};
  std::string Name;
  std::string Serial;
  std::mutex FLock;  // FParams, FState, Name and Serial
};
