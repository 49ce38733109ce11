#pragma once
// TThreadString: a text that one thread writes and another reads, behind a lock.

#include <mutex>
#include <string>

class TThreadString {
 public:
  std::string Value() const {
    std::lock_guard l(FLock);
    return FValue;
  }
  void SetValue(std::string AValue) {
    std::lock_guard l(FLock);
    FValue = std::move(AValue);
  }

 private:
  std::string FValue;
  mutable std::mutex FLock;
};
