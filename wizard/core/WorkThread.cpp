#include "WorkThread.h"

#include "NotifyThread.h"
#include "Translation.h"

TWorkThread::TWorkThread() = default;

TWorkThread::~TWorkThread() { FThread.reset(); }

void TWorkThread::Execute() {
  FThread.reset();  // waits for the previous run
  const unsigned run = ++FRun;
  FTerminated = false;
  // Started from here on, so a Stop before the thread gets going still ends the run.
  FStarted = true;
  FThread = std::make_unique<TNotifyThread>([this](TNotifyThread*) { RunTask(); });
  FThread->SetOnTerminate(this, [this, run] { TaskTerminated(run); });
  FThread->start();
}

void TWorkThread::RunTask() {
  FStarted = true;
  DoExecute();
}

void TWorkThread::TaskTerminated(unsigned Run) {
  if (Run != FRun) return;
  FStarted = false;
  if (OnCompleted) OnCompleted(this);
}

void TWorkThread::WaitForThread() {
  if (FThread) FThread->wait();
}

void TWorkThread::Cancel() {
  FState.SetText(Translate("Операция отменяется..."));
  WaitForThread();
}

void TWorkThread::Stop() {
  if (!FStarted) return;
  FTerminated = true;
  // A body that has written its outcome keeps it: only its end is waited for.
  if (FState.StopIfRunning(Translate("Операция прервана"), false)) Cancel();
  WaitForThread();
}
