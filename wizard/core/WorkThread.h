#pragma once
// TWorkThread: runs a task's body once per Execute on a worker thread and reports the
// end on the main thread (OnCompleted). The page polls State() meanwhile.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "TaskState.h"

class TNotifyThread;

class TWorkThread : public QObject {
  Q_OBJECT
 public:
  TWorkThread();
  ~TWorkThread() override;

  bool Started() const { return FStarted; }
  TTaskState& State() { return FState; }
  std::function<void(TWorkThread* Sender)> OnCompleted;
  std::string Name;

  // The task's body, on the worker thread.
  virtual void DoExecute() {}
  // Starts a run; a previous run's thread is waited for first.
  virtual void Execute();
  virtual void Cancel();
  // Ends a running task and waits for it; nothing when none runs.
  void Stop();

 protected:
  // True once Stop was asked for this run: a body that has just started checks it, as
  // its State's start clears the stop flag.
  bool Terminated() const { return FTerminated; }
  void WaitForThread();

 private:
  void RunTask();
  void TaskTerminated(unsigned Run);

  std::atomic<bool> FStarted{false};
  std::atomic<bool> FTerminated{false};
  std::unique_ptr<TNotifyThread> FThread;
  unsigned FRun = 0;  // which run's end is awaited; ends of older runs are dropped
  TTaskState FState;
};
