#pragma once
// Clicks a page's button from inside a running loop: the click waits, one event pass at a
// time, until Ready says so (by default: until the button is enabled, as a loop enables its
// "Прервать" only once it runs); OnClick runs first so the test can note what the page
// showed at that moment.

#include <QAbstractButton>
#include <QTimer>
#include <functional>
#include <memory>

inline void ClickWhen(QWidget* Page, const char* Name, std::function<bool()> Ready, std::function<void()> OnClick = {}) {
  auto tick = std::make_shared<std::function<void()>>();
  *tick = [Page, Name = QString::fromUtf8(Name), Ready, OnClick, weak = std::weak_ptr(tick)] {
    auto* b = Page->findChild<QAbstractButton*>(Name);
    if (b && b->isEnabled() && (!Ready || Ready())) {
      if (OnClick) OnClick();
      b->click();
    } else if (auto self = weak.lock()) {
      QTimer::singleShot(0, Page, *self);
    }
  };
  QTimer::singleShot(0, Page, *tick);
  // Keeps the callable alive for as long as the page lives.
  QObject::connect(Page, &QObject::destroyed, [tick] {});
}

inline void ClickWhenEnabled(QWidget* Page, const char* Name, std::function<void()> OnClick = {}) {
  ClickWhen(Page, Name, {}, std::move(OnClick));
}
