#pragma once
// ISearchDevice: one searcher of registers on one port, run on its own thread; the
// search page reads its state on a timer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TSearchParamsRec {
  int32_t PortNumber = 0;
  int32_t Baudrate = 0;
  int32_t Timeout = 0;
};

struct TSearchState {
  bool Finished = false;  // the searcher has ended
  bool Succeded = false;  // a register answered
  std::string Text;       // the line to show
  int32_t DeviceID = 0;   // the model the register reported
  bool Added = false;     // the page has listed the result
  bool Held = false;      // ended as another program holds the port or the register
};

class ISearchDevice {
 public:
  virtual ~ISearchDevice() = default;
  virtual void Search() = 0;
  // Asks the search to end; does not wait.
  virtual void Stop() = 0;
  virtual void Added() = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetSerial() = 0;
  virtual TSearchState GetState() = 0;
  virtual TSearchParamsRec GetParams() = 0;
  virtual void SetParams(const TSearchParamsRec& Value) = 0;
  virtual std::vector<int32_t> GetBaudrates() = 0;
};

using ISearchDevicePtr = std::shared_ptr<ISearchDevice>;
