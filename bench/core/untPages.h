#pragma once
// The page framework: TPage (every test page), TPages (the list that owns them),
// TPageNotifier (the one listener of every action's start and stop).
//
// An action of a page runs inside the bracket: Action(body) or a button connected with
// ConnectAction (ActionButton makes and connects one). EnableButtons(false) reports
// ctStart, the body runs, EnableButtons(true) reports ctStop, and then an error, if any,
// is shown; the silent abort (Check) shows nothing. No exception leaves a Qt event
// handler. A handler that brackets parts of its work itself hangs on ConnectGuarded; a
// loop that the operator can stop has a StopButton. PortLockedAction is the bracket of a
// run that locks the driver's port. Every bracket holds the driver object while it runs
// (TDriverHold), and so does a worker made by NewWorker, so no click frees the object
// under a loop that processes events or under a worker.

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "BaseForm.h"

class QAbstractButton;
class TNotifyThread;
class TPages;

enum class TChangeType { ctStart, ctStop };
using enum TChangeType;

// Whether an action's bracket holds the driver object: every action does, except one that
// frees the object itself, which would otherwise always find it held by its own bracket.
enum class TDriverUse { Hold, Free };

class TPageNotifier {
 public:
  using TPageNotifyEvent = std::function<void(TPageNotifier* Sender, TChangeType ChangeType)>;
  void DoChange(TChangeType ChangeType);
  TPageNotifyEvent OnChange;
};

// The single notifier, created on first use.
TPageNotifier& PageNotifier();

class TPage : public QWidget, public TBaseForm {
  Q_OBJECT
 public:
  explicit TPage(QWidget* parent = nullptr);
  // A page with its form's name and its caption (a resource text).
  TPage(QWidget* parent, const char* Name, const char* Title);
  ~TPage() override;

  // Reports to the notifier, then disables or enables every button of the page (no marks).
  void EnableButtons(bool Value) override;

  // Called once for every page after all pages exist.
  virtual void Initialize() {}
  // The page becomes visible.
  virtual void UpdatePage() {}
  // The page is left.
  virtual void UpdateObject() {}
  virtual int LoadDefaults() { return 0; }

  // Raises the stop flag: a running loop or worker of the page ends at its next test of it.
  // The main window raises it on every page when it closes and before it is destroyed.
  void Stop() { FStopFlag = true; }
  bool Stopping() const { return FStopFlag; }

  void SetOwner(TPages* AOwner);
  TPages* Owner() const { return FOwner; }
  int Index() const;
  // Ends the current action silently on a nonzero driver result code.
  static void Check(int ResultCode);

  // The action bracket.
  void Action(const std::function<void()>& Body, TDriverUse Use = TDriverUse::Hold);
  // Runs the handler inside the bracket on every click of the button.
  template <class TForm>
  void ConnectAction(QAbstractButton* Button, void (TForm::*Handler)()) {
    ConnectAction(Button, std::function<void()>([this, Handler] { (static_cast<TForm*>(this)->*Handler)(); }));
  }
  void ConnectAction(QAbstractButton* Button, std::function<void()> Handler, TDriverUse Use = TDriverUse::Hold);
  // Runs the handler outside the bracket, showing what it raised, on every click: for
  // handlers that bracket parts of their work themselves (loops with "Прервать").
  template <class TForm>
  void ConnectGuarded(QAbstractButton* Button, void (TForm::*Handler)()) {
    ConnectGuarded(Button, std::function<void()>([this, Handler] { (static_cast<TForm*>(this)->*Handler)(); }));
  }
  void ConnectGuarded(QAbstractButton* Button, std::function<void()> Handler);
  // A button (PageButton) wired to an action of the page (ConnectAction).
  template <class TForm>
  QPushButton* ActionButton(const char* Name, const char* Caption, const char* Method, void (TForm::*Handler)()) {
    return ActionButton(Name, Caption, Method,
                        std::function<void()>([this, Handler] { (static_cast<TForm*>(this)->*Handler)(); }));
  }
  QPushButton* ActionButton(const char* Name, const char* Caption, const char* Method, std::function<void()> Handler);

  // The page's "Прервать": it raises the stop flag outside the bracket, and it is off
  // except while an action that can be stopped runs: that action turns it on, and the end
  // of every action turns it off again.
  QPushButton* StopButton(const char* Name = "btnStop");
  // Makes a button of the page's own that "Прервать": off now and after every action.
  void SetStopButton(QPushButton* Button);

  // A worker of the page (not started): Work runs on its thread, holding the driver object
  // from now, on the main thread, so no click frees it before the worker starts, until Work
  // returns. The page raises its stop flag and waits for the worker before it goes.
  static std::unique_ptr<TNotifyThread> NewWorker(std::function<void()> Work);

 protected:
  // The page's one stop flag: a loop clears it when it starts and tests it between driver
  // calls; "Прервать" and Stop raise it. Pages use this flag, never one of their own, so
  // closing the window reaches every loop.
  std::atomic<bool> FStopFlag{false};

 private:
  friend class TPages;
  QPointer<QPushButton> FButton;
  QPointer<QPushButton> FStopButton;
  TPages* FOwner = nullptr;
};

// The bracket of a run that locks the driver's port: Body between EnableButtons(false) and
// EnableButtons(true); then AfterEnable, then UnlockPort, also after an error or a silent
// stop; the error, if any, is shown last.
void PortLockedAction(TPage* Page, const std::function<void()>& Body, const std::function<void()>& AfterEnable = {});

// Call, repeated while the register answers Busy (RepeatWhileBusy); between attempts the
// window processes its events, and the page's raised stop flag ends the action silently.
int RepeatWhileBusyStoppable(TPage* Page, int Busy, const std::function<int()>& Call);

// Makes a page of class T: the page table's factories.
template <class T>
TPage* CreatePage(QWidget* parent) {
  return new T(parent);
}
using TPageClass = TPage* (*)(QWidget* parent);

class TPages {
 public:
  TPages() = default;
  ~TPages();
  TPages(const TPages&) = delete;
  TPages& operator=(const TPages&) = delete;

  void InsertItem(TPage* Page);
  void RemoveItem(TPage* Page);
  int Count() const { return FList ? static_cast<int>(FList->size()) : 0; }
  TPage* Items(int Index) const { return FList->at(static_cast<size_t>(Index)); }
  int GetItemIndex(const TPage* Page) const;
  bool ValidIndex(int Index) const { return Index >= 0 && Index < Count(); }
  // The first page, in list order, of class T or a descendant.
  template <class T>
  T* PageByClass() const {
    for (int i = 0; i < Count(); ++i)
      if (auto* p = dynamic_cast<T*>(Items(i))) return p;
    return nullptr;
  }

 private:
  // Absent until the first insertion, freed again when it becomes empty.
  std::unique_ptr<std::vector<TPage*>> FList;
};
