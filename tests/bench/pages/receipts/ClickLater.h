#pragma once
// Acts from inside a running loop, as the user does while it runs: a timer that waits, one
// event pass at a time, until Ready says so, then Do runs once. ClickWhen clicks a page's
// button that way once it is enabled (a loop enables its "Прервать" only once it runs) and
// Ready holds; OnClick runs first so the test can note what the page showed at that moment.

#include <QAbstractButton>
#include <QTimer>
#include <functional>
#include <memory>

// Context ends the waiting when it goes, so nothing acts after the test that asked.
inline void DoWhen(QObject* Context, std::function<bool()> Ready, std::function<void()> Do) {
  auto tick = std::make_shared<std::function<void()>>();
  *tick = [Context, Ready, Do, weak = std::weak_ptr(tick)] {
    if (Ready()) {
      Do();
    } else if (auto self = weak.lock()) {
      QTimer::singleShot(0, Context, *self);
    }
  };
  QTimer::singleShot(0, Context, *tick);
  // Keeps the callable alive for as long as the context lives.
  QObject::connect(Context, &QObject::destroyed, [tick] {});
}

inline void ClickWhen(QWidget* Page, const char* Name, std::function<bool()> Ready, std::function<void()> OnClick = {}) {
  const QString name = QString::fromUtf8(Name);
  const auto button = [Page, name] { return Page->findChild<QAbstractButton*>(name); };
  DoWhen(
      Page,
      [button, Ready] {
        auto* b = button();
        return b && b->isEnabled() && (!Ready || Ready());
      },
      [button, OnClick] {
        if (OnClick) OnClick();
        button()->click();
      });
}
