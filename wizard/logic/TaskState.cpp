/*
 * Holds one worker run's progress and outcome. Start resets every counter and flag and records
 * both clocks. The worker then advances ItemNumber, adds data sizes and calls CheckStopFlag. One
 * of Stop, Success, Fail or UserCancel ends the run by setting the text, the flags and, on
 * failure, FailedInfo. The page meanwhile reads Percents, TimeElapsed and TimeRemain.
 */
#include "TaskState.h"

#include "Clock.h"
#include "SysUtils.h"
#include "Translation.h"

namespace {
// Cut to 32 bits. Elapsed times are unsigned differences, so they stay right across a wraparound.
uint32_t Tick() { return static_cast<uint32_t>(qx::tickCountMs()); }
}  // namespace

void TTaskState::Start(int32_t AItemCount) {
  FDataSize = 0;
  FDataSpeed = 0;
  FStartTime = std::chrono::system_clock::now();
  FCompleted = false;
  FSucceeded = false;
  FStopFlag = false;
  FUserCancelled = false;
  FTickCount = Tick();
  FIsRunning = true;
  FItemNumber = 0;
  FErrorCount = 0;
  FItemCount = AItemCount;
  FFailedInfo.SetValue({});
}

void TTaskState::CheckStopFlag() const {
  if (FStopFlag) throw EAbortText(Translate("Операция отменена"));
}

void TTaskState::Stop(const std::string& AText, bool ASucceeded) {
  std::lock_guard lock(FOutcomeLock);
  StopLocked(AText, ASucceeded);
}

bool TTaskState::StopIfRunning(const std::string& AText, bool ASucceeded) {
  std::lock_guard lock(FOutcomeLock);
  if (FCompleted) return false;
  StopLocked(AText, ASucceeded);
  return true;
}

void TTaskState::StopLocked(const std::string& AText, bool ASucceeded) {
  SetText(AText);
  FStopFlag = true;
  FCompleted = true;
  FSucceeded = ASucceeded;
  FIsRunning = false;
  if (!ASucceeded) FFailedInfo.SetValue(AText);
}

void TTaskState::Success() { Stop(SuccessText(), true); }

void TTaskState::Fail(const std::string& AErrorText) {
  // Stop stores "Ошибка" as FailedInfo; this later SetValue replaces it with the real error text.
  Stop(Translate("Ошибка"), false);
  FFailedInfo.SetValue(AErrorText);
}

void TTaskState::UserCancel() {
  Stop(Translate("Операция отменена"), false);
  FUserCancelled = true;
  FFailedInfo.SetValue(Translate("Операция отменена пользователем"));
}

void TTaskState::UpdateDataSize(int32_t ADataSize) {
  FDataSize += ADataSize;
  // Whole seconds only. With 3000 bytes after 2500 ms, s is 2 and the speed is 1500. During the
  // first second the speed stays unchanged.
  const uint32_t s = TimeElapsed() / 1000;
  if (s != 0) FDataSpeed = FDataSize / static_cast<int32_t>(s);
}

int32_t TTaskState::Percents() const {
  const int32_t count = FItemCount;
  if (count <= 0) return 0;
  // The product is taken in 64 bits so that ItemNumber * 100 cannot overflow. For 3 of 7, 300 / 7
  // gives 42.
  return static_cast<int32_t>(static_cast<int64_t>(FItemNumber) * 100 / count);
}

uint32_t TTaskState::TimeElapsed() const { return Tick() - FTickCount; }

int64_t TTaskState::TimeRemain() const {
  const int32_t count = FItemCount;
  if (!FIsRunning || count <= 0) return 0;
  const double p = static_cast<double>(FItemNumber) * 100 / count;
  if (p <= 0) return 0;
  const int64_t elapsed = TimeElapsed();
  // The total time is scaled by the share done. For 25 of 100 items after 10000 ms, p is 25, so
  // 10000 * 100 / 25 − 10000 gives 30000 ms.
  return static_cast<int64_t>(elapsed * 100 / p) - elapsed;
}
