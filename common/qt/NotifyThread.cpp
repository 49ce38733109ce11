#include "NotifyThread.h"

#include "untDialogs.h"

TNotifyThread::TNotifyThread(TNotifyEvent AOnExecute) : FOnExecute(std::move(AOnExecute)) {}

TNotifyThread::~TNotifyThread() {
  wait();
  (void)FDone->load(std::memory_order_acquire);
}

void TNotifyThread::SetOnTerminate(QObject* Context, std::function<void()> Handler) {
  // Queued even when the context lives on this thread: the end is never a blocking call.
  connect(
      this, &QThread::finished, Context,
      [Done = FDone, Handler = std::move(Handler)] {
        (void)Done->load(std::memory_order_acquire);
        Guarded(Handler);
      },
      Qt::QueuedConnection);
}

void TNotifyThread::run() {
  if (!FOnExecute) return;
  try {
    FOnExecute(this);
  } catch (...) {
    FFatalException = std::current_exception();
  }
  FDone->store(true, std::memory_order_release);
}
