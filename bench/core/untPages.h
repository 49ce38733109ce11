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
//
// A loop that the operator can stop is a TPageLoop on the main thread or a TPageWorker's
// work on a thread of its own; both test the page's one stop flag. How a stopped loop ends
// its action is the loop's TStopEnd; when the window closes every loop ends silently and
// nothing of its page is shown after the close.
//
// While an action runs on the window's thread and lets the window work (a loop's question,
// a driver call it awaits on a thread of its own, the result panel drawn as it starts), one
// rule holds, that of LetWindowWork, the one pump: the window repaints and takes its close
// and the action's "Прервать"; every other input is dropped until the action ends, so no
// other action starts inside it (another page, a menu, the page's other buttons, the
// password) and the inputs it reads stay as they were when it started. A modal dialog
// shown meanwhile works as usual. Queued work that calls the driver on the window's thread
// (a worker's end, a page's poll) waits for the action's end too (AfterActions). When the
// action has a "Прервать" and starts with the focus inside its page, "Прервать" takes the
// focus, and the keyboard cannot move it meanwhile.
// The four worker pages ("Проверка связи", "Дамп", the stress test "Тест", the FN document
// list of "Данные") keep their own rule: their loop runs on a TPageWorker while the window
// stays whole; the dump and the document list disable their other buttons meanwhile, the
// two tests do not, and the driver object's lock keeps their calls apart from the window's.

#include <QString>
#include <QWidget>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BaseForm.h"
#include "SysUtils.h"

class QAbstractButton;
class QCloseEvent;
class TNotifyThread;
class TPages;

// The one pump (see above): processes the window's pending events; only Stop, the controls
// marked with TakesInputDuringActions and a modal dialog take input. With WaitForEvents it
// first sleeps until an event comes.
void LetWindowWork(QWidget* Stop = nullptr, bool WaitForEvents = false);
// A control that takes input while an action lets the window work: the window's own close.
void TakesInputDuringActions(QWidget* Control);

// An action on the window's thread, from its start to its end: a page's bracket, a guarded
// handler, the driver's own dialog. Actions nest; the outermost one's end releases the work
// that AfterActions held back.
class TWindowAction {
 public:
  TWindowAction();
  ~TWindowAction();
  TWindowAction(const TWindowAction&) = delete;
  TWindowAction& operator=(const TWindowAction&) = delete;
  // Whether an action runs on the window's thread now.
  static bool Running();
};

// Work that calls the driver on the window's thread from outside an action (a worker's end,
// a timer): runs now when no action runs; otherwise once the last one has ended, as a
// queued call on Context's thread (dropped when Context goes), so nothing of it reaches
// the driver in the middle of another action.
void AfterActions(QObject* Context, std::function<void()> Work);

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

  // "Прервать": raises the stop flag; a running loop or worker of the page ends at its next
  // test of it, as the loop's TStopEnd says.
  void Stop() { FStopFlag = true; }
  // The window closes (the main window calls it on every page when it closes and before it
  // is destroyed): every loop of the page ends at its next test, silently whatever its
  // TStopEnd, a loop started later ends at once, and a worker's end is not reported.
  void StopForClose() {
    FClosing = true;
    FStopFlag = true;
  }
  bool Stopping() const { return FStopFlag; }
  bool Closing() const { return FClosing; }

  void SetOwner(TPages* AOwner);
  TPages* Owner() const { return FOwner; }
  int Index() const;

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
  // Turns an action's "Прервать" on; it takes the focus when the action started with the
  // focus inside the page (EnableButtons(false)) or the focus is inside it now.
  void EnableStop(QPushButton* Stop);
  // A worker page's start and "Прервать" as its run starts or ends: On goes on, Off off,
  // and the focus on Off moves to On, so the keyboard that started a run can stop it.
  static void SwitchButtons(QPushButton* Off, QPushButton* On);

  // A worker thread (not started): Work runs on it, holding the driver object from now, on
  // the main thread, so no click frees it before the worker starts, until Work returns.
  // Pages run their workers through TPageWorker.
  static std::unique_ptr<TNotifyThread> NewWorker(std::function<void()> Work);

 protected:
  // Inside a handler of an abort that ended a report: the report's last memo line
  // (AbortLineText); once the window closes it raises the abort again, as nothing of the
  // page may be shown.
  QString AbortLine(const EAbort& Error) const;
  // A page shown as a window of its own stops like the main window's pages when it closes.
  void closeEvent(QCloseEvent* event) override;

  // The page's one stop flag: a loop clears it when it starts and tests it between driver
  // calls; "Прервать" and Stop raise it. Pages use this flag, never one of their own, so
  // closing the window reaches every loop. A worker reads it as its own stop.
  std::atomic<bool> FStopFlag{false};

 private:
  friend class TPages;
  friend void PortLockedAction(TPage* Page, const std::function<void()>& Body);
  // The action bracket, with Ended run after EnableButtons(true) before the error shows.
  void Action(const std::function<void()>& Body, TDriverUse Use, const std::function<void()>& Ended);
  friend class TPageLoop;
  friend class TPageWorker;
  // Set once the window closes; never cleared, as the page goes with the window.
  std::atomic<bool> FClosing{false};
  bool FocusInside() const;
  QPointer<QPushButton> FButton;
  QPointer<QPushButton> FStopButton;
  // The focus was inside the page as the running action started.
  bool FFocusInside = false;
  TPages* FOwner = nullptr;
};

// The bracket of a run that locks the driver's port: the action bracket, with UnlockPort
// after EnableButtons(true), also after an error or a silent stop; the error, if any, is
// shown last.
void PortLockedAction(TPage* Page, const std::function<void()>& Body);

// How a loop that the operator stopped ends its action: each page says which. A loop
// stopped by the window's close ends silently whatever its TStopEnd says.
struct TStopEnd {
  enum class TKind { Break, Silent, Error, Line };
  TKind Kind = TKind::Break;
  const char* Text = nullptr;  // the resource text of Error and Line

  // The loop ends and the action goes on after it.
  static constexpr TStopEnd Break() { return {}; }
  // The action ends silently (the silent abort).
  static constexpr TStopEnd Silent() { return {TKind::Silent, nullptr}; }
  // The action fails with Text, which the error display shows.
  static constexpr TStopEnd Error(const char* Text) { return {TKind::Error, Text}; }
  // The action ends with an EAbortLine of Text: its report's last memo line.
  static constexpr TStopEnd Line(const char* Text) { return {TKind::Line, Text}; }
};

// A silent abort that names why a report ended; the page that writes the report adds the
// message as its memo's last line.
class EAbortLine : public EAbort {
 public:
  explicit EAbortLine(const QString& Message) : FMessage(Message.toStdString()) {}
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

// The memo line of a report that an abort ended: an EAbortLine's message, else the silent
// abort's standard text, translated ("Operation aborted").
QString AbortLineText(const EAbort& Error);

// A loop of a page on the main thread that the operator can stop. Made where the loop
// starts: it clears the page's stop flag (not once the window closes) and turns the loop's
// "Прервать" on: Button, or else the page's StopButton (the end of the action turns it off).
// Between driver calls the loop asks whether it was stopped (Stopped), always written as
// "if (Loop.Stopped()) break;": the question itself lets the window work first
// (LetWindowWork), so a click of "Прервать" or a close gets through wherever a loop asks;
// End decides whether the loop then breaks or the action ends.
//
// While the window works the user may close it: the loop then ends silently at that
// question. Should the page go with its window meanwhile, the loop ends there too, and the
// action's bracket touches nothing of the page.
class TPageLoop {
 public:
  explicit TPageLoop(TPage* Page, TStopEnd End = TStopEnd::Break(), QPushButton* Button = nullptr);
  TPageLoop(const TPageLoop&) = delete;
  TPageLoop& operator=(const TPageLoop&) = delete;

  // Lets the window work (LetWindowWork, the loop's "Прервать" taking input), where a loop
  // shows progress between its questions (Stopped does it too); raises the silent abort
  // when the page went meanwhile.
  void Pump();
  // Lets the window work (Pump), then tests the flag: false while it is down. Once it is
  // up: true with TStopEnd::Break; otherwise it raises as End says; when the window closes
  // it raises the silent abort whatever End says.
  bool Stopped();
  // Lets the window work, sleeping until its next event, until Done holds (a call awaited
  // on a thread of its own, whose end comes as an event); a stop or the close ends the
  // wait as Stopped says (with TStopEnd::Break it returns before Done holds).
  void Await(const std::function<bool()>& Done);
  // Call, repeated while the register answers Busy (RepeatWhileBusy); between attempts the
  // loop asks whether it was stopped; stopped with TStopEnd::Break it answers Busy.
  int RepeatWhileBusy(int Busy, const std::function<int()>& Call);

 private:
  void Pump(bool WaitForEvents);
  // The flag's test of Stopped.
  bool StopRaised();

  QPointer<TPage> FPage;
  QPointer<QPushButton> FStop;
  TStopEnd FEnd;
};

// A page's worker: one run at a time of work on a thread of its own, which tests the page's
// stop flag. Declare it after every member its work uses: destroying it (StopAndWait)
// raises the page's stop flag and waits for the work, so the work never outlives them.
class TPageWorker {
 public:
  using TEndEvent = std::function<void(const std::exception_ptr& Error)>;

  explicit TPageWorker(TPage* Page);
  ~TPageWorker();
  TPageWorker(const TPageWorker&) = delete;
  TPageWorker& operator=(const TPageWorker&) = delete;

  // Waits for the previous run to return, clears the page's stop flag (not once the window
  // closes) and runs Work on a new thread, holding the driver object (NewWorker). When Work
  // has returned, a queued call on the page's thread sets Running false; then, outside
  // every action on the window's thread (AfterActions), the end is reported: OnEnd is
  // called with what Work raised, then that error is shown (the silent abort shows
  // nothing) and then what OnEnd raised. Once the window closes the end is not reported;
  // nor is the end of a run a newer Start replaced.
  void Start(std::function<void()> Work, TEndEvent OnEnd);
  // From Start until the page's thread has learnt that Work returned.
  bool Running() const { return FRunning; }
  // Waits for the current run's work to return; its end is still reported.
  void Wait();
  // Raises the page's stop flag and waits for the work; its end is not reported.
  void StopAndWait();

 private:
  void Ended();

  TPage* FPage;
  std::unique_ptr<TNotifyThread> FThread;
  TEndEvent FOnEnd;
  bool FRunning = false;
  int FGeneration = 0;  // of the current run
};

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
