#pragma once
// A process-wide publish/subscribe bus of text messages on named channels. A message
// posted from any thread reaches each subscriber of its channel on the subscriber's own
// thread, through a queued call: the poster never waits. A subscriber that left the bus
// (or was destroyed) gets nothing more, not even messages already on their way.

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class TEventBus : public QObject {
  Q_OBJECT
 public:
  using THandler = std::function<void(const QString& Msg)>;

  // The one bus of the process.
  static TEventBus& Default();

  // Delivers the messages of Channel to Handler on Subscriber's thread.
  void Subscribe(QObject* Subscriber, const QString& Channel, THandler Handler);
  // Ends every subscription of Subscriber.
  void Unsubscribe(QObject* Subscriber);
  // Thread-safe; returns at once.
  void Post(const QString& Channel, const QString& Msg);

 signals:
  void Posted(const QString& Channel, const QString& Msg);

 private:
  struct TSubscription {
    QMetaObject::Connection Connection;
    std::shared_ptr<bool> Active;  // read and cleared on the subscriber's thread only
  };
  std::mutex FLock;
  std::multimap<QObject*, TSubscription> FSubscriptions;
};
