#pragma once
// Waiting in the wizard's tests for workers (searchers, network checks, datagrams) while
// the main thread's events are processed.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

// Processes events until Done holds; false after five seconds of real time.
template <class F>
bool WaitFor(F Done, int TimeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!Done()) {
    if (t.elapsed() > TimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  QCoreApplication::processEvents();
  return true;
}
