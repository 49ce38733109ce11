#include "untEventBus.h"

TEventBus& TEventBus::Default() {
  static TEventBus bus;
  return bus;
}

void TEventBus::Subscribe(QObject* Subscriber, const QString& Channel, THandler Handler) {
  auto active = std::make_shared<bool>(true);
  // Queued even on the poster's own thread, so a post never runs a handler inside the poster.
  auto connection = connect(
      this, &TEventBus::Posted, Subscriber,
      [Channel, active, Handler = std::move(Handler)](const QString& channel, const QString& msg) {
        if (*active && channel == Channel) Handler(msg);
      },
      Qt::QueuedConnection);
  // A destroyed subscriber is dropped from the list as Qt drops its connections.
  connect(Subscriber, &QObject::destroyed, this, [this, Subscriber] { Unsubscribe(Subscriber); },
          Qt::DirectConnection);
  std::lock_guard lock(FLock);
  FSubscriptions.emplace(Subscriber, TSubscription{connection, active});
}

void TEventBus::Unsubscribe(QObject* Subscriber) {
  std::lock_guard lock(FLock);
  auto [first, last] = FSubscriptions.equal_range(Subscriber);
  for (auto it = first; it != last; ++it) {
    *it->second.Active = false;
    disconnect(it->second.Connection);
  }
  FSubscriptions.erase(first, last);
}

void TEventBus::Post(const QString& Channel, const QString& Msg) { emit Posted(Channel, Msg); }
