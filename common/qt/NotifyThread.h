#pragma once
// TNotifyThread: a worker that runs one function of its owner once. Created without
// running (start() runs it); destroying it waits for the end. The owner learns of the
// end through OnTerminate, a queued call on the owner's thread that is dropped when the
// owner is gone. An exception never leaves the thread: it is kept in FatalException.

#include <QPointer>
#include <QThread>
#include <exception>
#include <functional>

class TNotifyThread : public QThread {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(TNotifyThread* Sender)>;

  explicit TNotifyThread(TNotifyEvent AOnExecute);
  ~TNotifyThread() override;

  // Handler of the end, run on Context's thread after the worker's function returned.
  void SetOnTerminate(QObject* Context, std::function<void()> Handler);

  std::exception_ptr FatalException() const { return FFatalException; }

 protected:
  void run() override;

 private:
  TNotifyEvent FOnExecute;
  std::exception_ptr FFatalException;
};
