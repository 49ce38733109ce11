#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "NotifyThread.h"
#include "untDialogs.h"

namespace {

// Runs the event loop until Done or a generous limit (a failing test must not hang).
template <class F>
bool processUntil(F done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

TEST(NotifyThread, WithoutAFunctionEndsAtOnce) {
  TNotifyThread thread(nullptr);
  thread.start();
  EXPECT_TRUE(thread.wait(10000));
  EXPECT_FALSE(thread.FatalException());
}

TEST(NotifyThread, RunsItsFunctionOnceOnItsOwnThreadAndReportsTheEndQueued) {
  std::atomic<int> runs{0};
  Qt::HANDLE worker = nullptr;
  TNotifyThread thread([&](TNotifyThread* sender) {
    worker = QThread::currentThreadId();
    EXPECT_EQ(sender, QThread::currentThread());
    ++runs;
  });
  QObject context;
  bool ended = false;
  thread.SetOnTerminate(&context, [&] {
    EXPECT_EQ(QThread::currentThread(), context.thread());
    ended = true;
  });
  thread.start();
  thread.wait();
  EXPECT_FALSE(ended);  // never a blocking call: the end arrives through the event loop
  EXPECT_TRUE(processUntil([&] { return ended; }));
  EXPECT_EQ(runs, 1);
  EXPECT_NE(worker, QThread::currentThreadId());
}

TEST(NotifyThread, AnErrorStaysInTheThread) {
  TNotifyThread thread([](TNotifyThread*) { throw std::runtime_error("boom"); });
  thread.start();
  thread.wait();
  EXPECT_EQ(ExceptionMessage(thread.FatalException()), "boom");
}

// A page-like owner: its destructor raises the stop flag, then frees (and so waits for)
// its worker. The end notice must not reach the destroyed owner.
class TOwner : public QObject {
 public:
  TOwner(std::atomic<bool>& started, int& endCalls) {
    FThread = std::make_unique<TNotifyThread>([this, &started](TNotifyThread*) {
      started = true;
      while (!FStop) QThread::yieldCurrentThread();
      FStopped = true;
    });
    FThread->SetOnTerminate(this, [&endCalls] { ++endCalls; });
    FThread->start();
  }
  ~TOwner() override {
    FStop = true;
    FThread.reset();
  }
  std::atomic<bool> FStop{false};
  std::atomic<bool> FStopped{false};
  std::unique_ptr<TNotifyThread> FThread;
};

TEST(NotifyThread, AnOwnerDestroyedWhileItsWorkerRunsStopsAndWaits) {
  std::atomic<bool> started{false};
  int endCalls = 0;
  auto owner = std::make_unique<TOwner>(started, endCalls);
  while (!started) QThread::yieldCurrentThread();
  owner.reset();  // returns only once the worker has ended
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(endCalls, 0);
}

}  // namespace
