#include "untPages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "LangUtils.h"
#include "NotifyThread.h"
#include "SysUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

const char* const kTakesInputProperty = "takesInputDuringActions";

bool IsUserInput(QEvent::Type Type) {
  switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// While the pump runs: drops the user's input, except to the action's "Прервать", to a
// control that takes input during actions and to a modal dialog shown meanwhile.
class TInputGate : public QObject {
 public:
  explicit TInputGate(QWidget* Stop) : FStop(Stop) { QCoreApplication::instance()->installEventFilter(this); }
  ~TInputGate() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* Receiver, QEvent* Event) override {
    return IsUserInput(Event->type()) && !Passes(Receiver, Event);
  }

 private:
  bool Passes(QObject* Receiver, QEvent* Event) const {
    const QEvent::Type type = Event->type();
    QWidget* modal = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeModalWidget()
                                                                              : nullptr;
    auto* widget = qobject_cast<QWidget*>(Receiver);
    // The window system's input reaches a widget through its window: the widget decides.
    // A shortcut reaches an action: it works only in a modal dialog.
    if (!widget) return type != QEvent::Shortcut || modal;
    if (modal && (widget == modal || modal->isAncestorOf(widget))) return true;
    // The focus stays where the action left it ("Прервать"): Tab would move it to a
    // control that takes no input, and the keyboard could no longer stop the action.
    if (MovesFocus(Event)) return false;
    for (QWidget* w = widget; w; w = w->parentWidget())
      if (w == FStop || w->property(kTakesInputProperty).toBool()) return true;
    return false;
  }

  static bool MovesFocus(QEvent* Event) {
    if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease) return false;
    const int key = static_cast<QKeyEvent*>(Event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
  }

  QPointer<QWidget> FStop;
};

// Actions running on the window's thread, and the work held back until they end.
int gWindowActions = 0;
struct THeldWork {
  QPointer<QObject> Context;
  std::function<void()> Work;
};
std::vector<THeldWork> gHeldWork;

}  // namespace

TWindowAction::TWindowAction() { ++gWindowActions; }

TWindowAction::~TWindowAction() {
  if (--gWindowActions > 0) return;
  // Queued, not run here: the action's own end (its error shown, its caller's rest) comes
  // first; each piece asks again when it runs, as another action may have started.
  for (THeldWork& held : std::exchange(gHeldWork, {})) {
    if (!held.Context) continue;
    QObject* context = held.Context;
    QMetaObject::invokeMethod(
        context, [context, work = std::move(held.Work)]() mutable { AfterActions(context, std::move(work)); },
        Qt::QueuedConnection);
  }
}

bool TWindowAction::Running() { return gWindowActions > 0; }

void AfterActions(QObject* Context, std::function<void()> Work) {
  if (!TWindowAction::Running()) {
    Work();
    return;
  }
  gHeldWork.push_back({Context, std::move(Work)});
}

void LetWindowWork(QWidget* Stop, bool WaitForEvents) {
  TInputGate gate(Stop);
  QCoreApplication::processEvents(WaitForEvents ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

void TakesInputDuringActions(QWidget* Control) { Control->setProperty(kTakesInputProperty, true); }

void TPageNotifier::DoChange(TChangeType ChangeType) {
  if (OnChange) OnChange(this, ChangeType);
}

TPageNotifier& PageNotifier() {
  static TPageNotifier notifier;
  return notifier;
}

TPage::TPage(QWidget* parent) : QWidget(parent), TBaseForm(this) {}

TPage::TPage(QWidget* parent, const char* Name, const char* Title) : TPage(parent) {
  setObjectName(Name);
  setWindowTitle(GetRes(Title));
}

TPage::~TPage() { SetOwner(nullptr); }

void TPage::EnableButtons(bool Value) {
  // Before the notice, which lets the window work, and before the focused button goes off.
  FFocusInside = !Value && (FFocusInside || FocusInside());
  PageNotifier().DoChange(Value ? ctStop : ctStart);
  // Taken once: a focused button that goes off hands the focus on, maybe to a later one.
  const QWidget* focus = QApplication::focusWidget();
  for (QPushButton* b : Buttons()) {
    if (!Value) {
      if (b == focus) FButton = b;
      b->setEnabled(false);
    } else {
      b->setEnabled(true);
      // A worker may end while another page is shown: then the focus stays where it is.
      if (b == FButton && b->isVisible() && b->isEnabled()) b->setFocus();
    }
  }
  if (Value && FStopButton) FStopButton->setEnabled(false);
}

bool TPage::FocusInside() const {
  const QWidget* focus = QApplication::focusWidget();
  return focus && isAncestorOf(focus);
}

void TPage::EnableStop(QPushButton* Stop) {
  Stop->setEnabled(true);
  if (FFocusInside || FocusInside()) Stop->setFocus();
}

void TPage::SwitchButtons(QPushButton* Off, QPushButton* On) {
  On->setEnabled(true);
  if (Off->hasFocus()) On->setFocus();
  Off->setEnabled(false);
}

void TPage::closeEvent(QCloseEvent* event) {
  StopForClose();
  QWidget::closeEvent(event);
}

void TPage::SetOwner(TPages* AOwner) {
  if (FOwner) FOwner->RemoveItem(this);
  if (AOwner) AOwner->InsertItem(this);
}

int TPage::Index() const { return FOwner ? FOwner->GetItemIndex(this) : -1; }

void TPage::Action(const std::function<void()>& Body, TDriverUse Use) { Action(Body, Use, {}); }

void TPage::Action(const std::function<void()>& Body, TDriverUse Use, const std::function<void()>& Ended) {
  // A loop of the body lets the window work: the page may go with its window meanwhile.
  // The body then ends silently; what ends the run on the driver (Ended) still runs.
  const QPointer<TPage> self(this);
  std::exception_ptr error;
  {
    const TWindowAction action;
    std::optional<TDriverHold> hold;
    if (Use == TDriverUse::Hold) hold.emplace();
    try {
      EnableButtons(false);
      Body();
    } catch (...) {
      error = std::current_exception();
    }
    try {
      if (self) EnableButtons(true);
      if (Ended) Ended();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  if (self) ShowException(error, this);
}

void TPage::ConnectAction(QAbstractButton* Button, std::function<void()> Handler, TDriverUse Use) {
  connect(Button, &QAbstractButton::clicked, this, [this, Handler = std::move(Handler), Use] { Action(Handler, Use); });
}

void TPage::ConnectGuarded(QAbstractButton* Button, std::function<void()> Handler) {
  ::ConnectGuarded(Button, this, [Handler = std::move(Handler)] {
    const TWindowAction action;
    TDriverHold hold;
    Handler();
  });
}

QPushButton* TPage::ActionButton(const char* Name, const char* Caption, const char* Method,
                                 std::function<void()> Handler) {
  auto* button = PageButton(Name, Caption, Method);
  ConnectAction(button, std::move(Handler));
  return button;
}

QPushButton* TPage::StopButton(const char* Name) {
  auto* button = PageButton(Name, "Прервать");
  SetStopButton(button);
  // Outside the bracket: it must work while the action it stops runs.
  connect(button, &QPushButton::clicked, this, [this] { FStopFlag = true; });
  return button;
}

void TPage::SetStopButton(QPushButton* Button) {
  FStopButton = Button;
  Button->setEnabled(false);
}

std::unique_ptr<TNotifyThread> TPage::NewWorker(std::function<void()> Work) {
  auto hold = std::make_shared<TDriverHold>();
  return std::make_unique<TNotifyThread>([hold, Work = std::move(Work)](TNotifyThread*) {
    // Also when Work raises: the thread keeps the exception, the hold ends here.
    struct TEnd {
      TDriverHold& Hold;
      ~TEnd() { Hold.Release(); }
    } end{*hold};
    Work();
  });
}

void PortLockedAction(TPage* Page, const std::function<void()>& Body) {
  Page->Action(Body, TDriverUse::Hold, [] {
    if (DriverExists()) Driver().UnlockPort();
  });
}

QString AbortLineText(const EAbort& Error) {
  if (dynamic_cast<const EAbortLine*>(&Error)) return QString::fromStdString(Error.what());
  return GetRes(Error.what());
}

QString TPage::AbortLine(const EAbort& Error) const {
  if (FClosing) throw;
  return AbortLineText(Error);
}

TPageLoop::TPageLoop(TPage* Page, TStopEnd End, QPushButton* Button) : FPage(Page), FEnd(End) {
  if (!Page->FClosing) Page->FStopFlag = false;
  if (!Button) Button = Page->FStopButton;
  FStop = Button;
  if (Button) Page->EnableStop(Button);
}

void TPageLoop::Pump() { Pump(false); }

void TPageLoop::Pump(bool WaitForEvents) {
  LetWindowWork(FStop, WaitForEvents);
  if (!FPage) Abort();
}

bool TPageLoop::Stopped() {
  Pump();
  return StopRaised();
}

void TPageLoop::Await(const std::function<bool()>& Done) {
  while (!Done()) {
    Pump(true);
    if (StopRaised()) return;
  }
}

bool TPageLoop::StopRaised() {
  if (!FPage->FStopFlag) return false;
  if (FPage->FClosing) Abort();
  switch (FEnd.Kind) {
    case TStopEnd::TKind::Break:
      return true;
    case TStopEnd::TKind::Silent:
      Abort();
    case TStopEnd::TKind::Error:
      throw std::runtime_error(GetRes(FEnd.Text).toStdString());
    case TStopEnd::TKind::Line:
      throw EAbortLine(GetRes(FEnd.Text));
  }
  Abort();
}

int TPageLoop::RepeatWhileBusy(int Busy, const std::function<int()>& Call) {
  struct TBreak {};
  try {
    return ::RepeatWhileBusy(Busy, Call, [this] {
      if (Stopped()) throw TBreak{};
    });
  } catch (const TBreak&) {
    return Busy;
  }
}

TPageWorker::TPageWorker(TPage* Page) : FPage(Page) {}

TPageWorker::~TPageWorker() { StopAndWait(); }

void TPageWorker::Start(std::function<void()> Work, TEndEvent OnEnd) {
  FThread.reset();
  if (!FPage->FClosing) FPage->FStopFlag = false;
  FOnEnd = std::move(OnEnd);
  FThread = TPage::NewWorker(std::move(Work));
  // The end of a run that a newer one replaced, or that StopAndWait dropped, is no news.
  const int generation = ++FGeneration;
  FThread->SetOnTerminate(FPage, [this, generation] {
    if (generation != FGeneration) return;
    // An action of the page may await the work itself: Running goes false at once.
    FRunning = false;
    AfterActions(FPage, [this, generation] {
      if (generation == FGeneration) Ended();
    });
  });
  FRunning = true;
  FThread->start();
}

void TPageWorker::Ended() {
  if (FPage->FClosing) return;
  const std::exception_ptr error = FThread->FatalException();
  // The work's error is shown even when the end handler fails too, then the handler's.
  std::exception_ptr endError;
  try {
    if (FOnEnd) FOnEnd(error);
  } catch (...) {
    endError = std::current_exception();
  }
  ShowException(error, FPage);
  ShowException(endError, FPage);
}

void TPageWorker::Wait() {
  if (FThread) FThread->wait();
}

void TPageWorker::StopAndWait() {
  FPage->FStopFlag = true;
  ++FGeneration;
  FThread.reset();
  FRunning = false;
}

TPages::~TPages() {
  // Each page leaves the list when it is destroyed.
  while (Count() > 0) delete Items(0);
}

void TPages::InsertItem(TPage* Page) {
  if (!FList) FList = std::make_unique<std::vector<TPage*>>();
  FList->push_back(Page);
  Page->FOwner = this;
}

void TPages::RemoveItem(TPage* Page) {
  Page->FOwner = nullptr;
  if (!FList) return;
  FList->erase(std::remove(FList->begin(), FList->end(), Page), FList->end());
  if (FList->empty()) FList.reset();
}

int TPages::GetItemIndex(const TPage* Page) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i) == Page) return i;
  return -1;
}
