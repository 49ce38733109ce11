#pragma once
// TTaskState: the progress and outcome of one worker task, written by the worker and
// read by its page. Texts sit behind locks, the other fields are atomics.

#include <atomic>
#include <mutex>
#include <chrono>
#include <cstdint>
#include <string>

#include "SysUtils.h"
#include "ThreadString.h"

// The silent abort with a text of its own: a worker's stop, ending its run with that text
// as the outcome while nothing is shown in a message box.
class EAbortText : public EAbort {
 public:
  explicit EAbortText(std::string AText) : FText(std::move(AText)) {}
  const char* what() const noexcept override { return FText.c_str(); }

 private:
  std::string FText;
};

class TTaskState {
 public:
  void Start(int32_t AItemCount);
  // Raises the silent abort "Операция отменена" once a stop was asked for.
  void CheckStopFlag() const;
  void Stop(const std::string& AText, bool ASucceeded);
  // Stop, unless the run has already ended with an outcome of its own; true when it stopped.
  // The check and the stop are one step, so an outcome written meanwhile is never replaced.
  bool StopIfRunning(const std::string& AText, bool ASucceeded);
  void Success();
  void Fail(const std::string& AErrorText);
  void UserCancel();
  void Reset() { FStopFlag = false; }
  void StepProgress(int32_t ACount) { FItemNumber += ACount; }
  void UpdateItemNumber(int32_t AItemNumber) { FItemNumber = AItemNumber; }
  void UpdateErrorCount(int32_t AErrorCount) { FErrorCount = AErrorCount; }
  void UpdateTickCount(uint32_t Value) { FTickCount = Value; }
  void IncErrorCount(int32_t ACount) { FErrorCount += ACount; }
  void UpdateDataSize(int32_t ADataSize);

  std::string Text() const { return FText.Value(); }
  void SetText(std::string Value) { FText.SetValue(std::move(Value)); }
  int32_t DataSize() const { return FDataSize; }
  bool StopFlag() const { return FStopFlag; }
  bool Completed() const { return FCompleted; }
  int32_t ItemNumber() const { return FItemNumber; }
  int32_t ItemCount() const { return FItemCount; }
  std::chrono::system_clock::time_point StartTime() const { return FStartTime; }
  bool Succeeded() const { return FSucceeded; }
  int32_t DataSpeed() const { return FDataSpeed; }
  uint32_t TickCount() const { return FTickCount; }
  bool IsRunning() const { return FIsRunning; }
  int32_t ErrorCount() const { return FErrorCount; }
  std::string FailedInfo() const { return FFailedInfo.Value(); }
  bool UserCancelled() const { return FUserCancelled; }
  std::string SuccessText() const { return FSuccessText.Value(); }
  void SetSuccessText(std::string Value) { FSuccessText.SetValue(std::move(Value)); }

  int32_t Percents() const;
  // Milliseconds still to go at the pace so far; 0 when it cannot be told.
  int64_t TimeRemain() const;
  // Milliseconds since Start.
  uint32_t TimeElapsed() const;

 private:
  void StopLocked(const std::string& AText, bool ASucceeded);

  std::mutex FOutcomeLock;  // makes StopIfRunning's test and stop one step
  TThreadString FText;
  std::atomic<int32_t> FDataSize{0};
  std::atomic<bool> FStopFlag{false};
  std::atomic<bool> FCompleted{false};
  std::atomic<int32_t> FItemNumber{0};
  std::atomic<int32_t> FItemCount{0};
  std::chrono::system_clock::time_point FStartTime;  // written by Start only, before the page reads it
  std::atomic<bool> FSucceeded{false};
  std::atomic<int32_t> FDataSpeed{0};
  std::atomic<uint32_t> FTickCount{0};
  std::atomic<bool> FIsRunning{false};
  std::atomic<int32_t> FErrorCount{0};
  TThreadString FFailedInfo;
  std::atomic<bool> FUserCancelled{false};
  TThreadString FSuccessText;
};
