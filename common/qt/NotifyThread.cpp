#include "NotifyThread.h"

#include "untDialogs.h"

TNotifyThread::TNotifyThread(TNotifyEvent AOnExecute) : FOnExecute(std::move(AOnExecute)) {}

TNotifyThread::~TNotifyThread() { wait(); }

void TNotifyThread::SetOnTerminate(QObject* Context, std::function<void()> Handler) {
  // Queued even when the context lives on this thread: the end is never a blocking call.
  connect(this, &QThread::finished, Context, [Handler = std::move(Handler)] { Guarded(Handler); }, Qt::QueuedConnection);
}

void TNotifyThread::run() {
  if (!FOnExecute) return;
  try {
    FOnExecute(this);
  } catch (...) {
    FFatalException = std::current_exception();
  }
}
