#pragma once
// TNotifyThread: a worker that runs one function of its owner once. Created without
// running (start() runs it); destroying it waits for the end. The owner learns of the
// end through OnTerminate, a queued call on the owner's thread that is dropped when the
// owner is gone. An exception never leaves the thread: it is kept in FatalException.

#include <QPointer>
#include <QThread>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class TNotifyThread : public QThread {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(TNotifyThread* Sender)>;

  explicit TNotifyThread(TNotifyEvent AOnExecute);
  ~TNotifyThread() override;

  // Handler of the end, run on Context's thread after the worker's function returned.
  void SetOnTerminate(QObject* Context, std::function<void()> Handler);

  // Read once the work has ended (after wait(), or in OnTerminate).
  std::exception_ptr FatalException() const {
    (void)FDone->load(std::memory_order_acquire);
    return FFatalException;
  }

 protected:
  void run() override;

 private:
  TNotifyEvent FOnExecute;
  std::exception_ptr FFatalException;
  // Set at the very end of the work, read where its end is awaited (the destructor), learnt
  // of (OnTerminate) or its error read. Qt is not built with ThreadSanitizer, so Qt's join and queued
  // call order nothing it can see; this release and acquire show it that the work's
  // writes come first. Shared, as a queued end may run after the thread object is gone.
  std::shared_ptr<std::atomic<bool>> FDone = std::make_shared<std::atomic<bool>>(false);
};
