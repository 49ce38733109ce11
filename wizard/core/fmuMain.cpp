#include "fmuMain.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleHints>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "Clock.h"
#include "VersionInfo.h"
#include "untController.h"
#include "untDialogs.h"
#include "untDriverObject.h"

TfmMain* fmMain = nullptr;

namespace {

bool IsEnter(const QKeyEvent* Key) {
  return (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) && !(Key->modifiers() & ~Qt::KeypadModifier);
}

bool IsPress(QEvent::Type Type) {
  return Type == QEvent::KeyPress || Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick ||
         Type == QEvent::Wheel;
}

// The pages take turns in one place, which asks for the room of the page on screen only: a
// page larger than the window scrolls, and the others do not.
class TPageStack : public QStackedLayout {
 public:
  using QStackedLayout::QStackedLayout;
  QSize minimumSize() const override {
    const QWidget* w = currentWidget();
    return w ? w->minimumSizeHint().expandedTo(w->minimumSize()) : QSize(0, 0);
  }
  QSize sizeHint() const override {
    const QWidget* w = currentWidget();
    return w ? w->sizeHint().expandedTo(minimumSize()) : QSize(0, 0);
  }
  bool hasHeightForWidth() const override {
    const QWidget* w = currentWidget();
    return w && w->hasHeightForWidth();
  }
  int heightForWidth(int Width) const override {
    const QWidget* w = currentWidget();
    return w ? std::max(w->heightForWidth(Width), minimumSize().height()) : -1;
  }
};

}  // namespace

// The window's one rule for keys and clicks (fmuMain.h). It sees each input event as it
// reaches a control, before the control does, and keeps to this window's own controls: a
// dialog over the window keeps Qt's ways.
class TfmMain::TInputRule : public QObject {
 public:
  explicit TInputRule(TfmMain* Window) : QObject(Window), FWindow(Window) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~TInputRule() override { QCoreApplication::instance()->removeEventFilter(this); }

  // A page change starts: the latest input is the press that started it.
  void ChangeStarts() {
    if (FChanges++ > 0) return;
    FChangeStamp = FStamp;
    FChangeSeen = FSeen;
  }
  // It ends: on the input's clock, as much time has gone by since that press as on ours.
  void ChangeEnds() {
    if (--FChanges > 0) return;
    FChangeEnd = FChangeStamp + static_cast<quint64>(std::max<int64_t>(0, qx::tickCountMs() - FChangeSeen));
  }

 protected:
  bool eventFilter(QObject* Receiver, QEvent* Event) override {
    const QEvent::Type type = Event->type();
    if (!IsPress(type) && type != QEvent::KeyRelease && type != QEvent::MouseButtonRelease) return false;
    // Each event as it first comes (to the window system's window, then to the control):
    // the latest input, and when it came by our clock.
    const quint64 stamp = static_cast<QInputEvent*>(Event)->timestamp();
    if (stamp != 0 && stamp != FStamp) {
      FStamp = stamp;
      FSeen = qx::tickCountMs();
    }
    // A held key comes again as a release and a press at one time.
    if (type == QEvent::KeyRelease && IsEnter(static_cast<QKeyEvent*>(Event))) FEnterUp = stamp;
    auto* control = qobject_cast<QWidget*>(Receiver);
    if (!IsPress(type) || !control || control->window() != FWindow) return false;
    if (Drops(control, Event, stamp)) return true;
    if (type != QEvent::KeyPress || !IsEnter(static_cast<QKeyEvent*>(Event))) return false;
    // Enter on a focused button presses that button; Enter that no control took (it comes
    // up to the window) presses "Далее >".
    if (qobject_cast<QPushButton*>(control) || qobject_cast<QToolButton*>(control)) {
      if (control->isEnabled()) static_cast<QAbstractButton*>(control)->click();
      return true;
    }
    if (control != FWindow) return false;
    FWindow->Next();
    return true;
  }

 private:
  bool Drops(const QWidget* Control, const QEvent* Event, quint64 Stamp) const {
    // A time before the last change's start is a clock that began again: no rule then.
    const bool sinceChange = Stamp != 0 && FChangeStamp != 0 && Stamp >= FChangeStamp;
    if (sinceChange && Stamp <= FChangeEnd) return true;  // made while the page changed
    // Asked only when a rule needs it: every key typed into an edit passes here.
    const auto asQuickAsADoubleClick = [&] {
      const auto doubleClick = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
      return sinceChange && Stamp - FChangeStamp < doubleClick;
    };
    const bool way = Control == FWindow->btnNext || Control == FWindow->btnPrev;
    // The second press of a double click on a way to another page, or a press on it as quick
    // as one that Qt does not call one (a third click, a hand that moved between the two).
    if (Event->type() == QEvent::MouseButtonDblClick) return way;
    if (Event->type() == QEvent::MouseButtonPress) return way && asQuickAsADoubleClick();
    if (Event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<const QKeyEvent*>(Event);
    if (!IsEnter(key)) return false;
    // A held key (Qt does not always see it as one), or a second Enter as quick as a double
    // click.
    return key->isAutoRepeat() || (Stamp != 0 && Stamp == FEnterUp) || asQuickAsADoubleClick();
  }

  TfmMain* FWindow;
  quint64 FStamp = 0;        // the latest input's own time (0: none came with one)
  int64_t FSeen = 0;         // when it came, by the tick clock
  quint64 FEnterUp = 0;      // when Enter was last let go
  quint64 FChangeStamp = 0;  // the press that started the last page change
  int64_t FChangeSeen = 0;
  quint64 FChangeEnd = 0;  // that change's end on the input's clock
  int FChanges = 0;        // page changes running (one may run another)
};

// A page change: from the navigation's start to the new page on screen.
class TfmMain::TPageChange {
 public:
  explicit TPageChange(TInputRule* Rule) : FRule(Rule) { FRule->ChangeStarts(); }
  ~TPageChange() { FRule->ChangeEnds(); }
  TPageChange(const TPageChange&) = delete;
  TPageChange& operator=(const TPageChange&) = delete;

 private:
  TInputRule* FRule;
};

TfmMain::TfmMain(TWizardPages Pages, const std::string& ProgramFolder, QWidget* parent)
    : QWidget(parent), FHomeNextPageClass(std::move(Pages.HomeNextPageClass)) {
  setObjectName("fmMain");
  fmMain = this;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pnlTop = new QLabel(this);
  pnlTop->setObjectName("pnlTop");
  QFont font("Arial");
  font.setPixelSize(15);
  font.setBold(true);
  pnlTop->setFont(font);
  pnlTop->setContentsMargins(12, 10, 12, 10);
  pnlTop->setAutoFillBackground(true);
  pnlTop->setBackgroundRole(QPalette::Base);
  layout->addWidget(pnlTop);

  // The page area scrolls when the page on screen needs more room than the screen leaves.
  sbxSite = new QScrollArea(this);
  sbxSite->setObjectName("sbxSite");
  sbxSite->setFrameShape(QFrame::NoFrame);
  sbxSite->setWidgetResizable(true);
  pnlSite = new QWidget;
  pnlSite->setObjectName("pnlSite");
  auto* site = new TPageStack(pnlSite);
  site->setContentsMargins(0, 0, 0, 0);
  sbxSite->setWidget(pnlSite);
  layout->addWidget(sbxSite, 1);

  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName("pnlBottom");
  auto* bottom = new QGridLayout(pnlBottom);
  bottom->setContentsMargins(8, 6, 8, 8);
  btnHome = new QToolButton(pnlBottom);
  btnHome->setObjectName("btnHome");
  btnHome->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
  btnHome->setToolTip(Tr("Вернуться в начало"));
  btnMenu = new QToolButton(pnlBottom);
  btnMenu->setObjectName("btnMenu");
  btnMenu->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  btnMenu->setToolTip(Tr("Настройки драйвера"));
  pnlButtons = new QWidget(pnlBottom);
  pnlButtons->setObjectName("pnlButtons");
  auto* buttons = new QHBoxLayout(pnlButtons);
  buttons->setContentsMargins(0, 0, 0, 0);
  btnPrev = new QPushButton(Tr("< Назад"), pnlButtons);
  btnPrev->setObjectName("btnPrev");
  btnNext = new QPushButton(Tr("Далее >"), pnlButtons);
  btnNext->setObjectName("btnNext");
  btnNext->setDefault(true);
  btnNext->setAutoDefault(true);
  for (auto* b : {btnPrev, btnNext}) {
    b->setMinimumWidth(100);
    buttons->addWidget(b);
  }
  // The navigation buttons stay centred however wide the window is.
  bottom->addWidget(btnHome, 0, 0, Qt::AlignLeft);
  bottom->addWidget(pnlButtons, 0, 1, Qt::AlignHCenter);
  bottom->addWidget(btnMenu, 0, 2, Qt::AlignRight);
  bottom->setColumnStretch(0, 1);
  bottom->setColumnStretch(2, 1);
  layout->addWidget(pnlBottom);

  connect(btnNext, &QPushButton::clicked, this, &TfmMain::btnNextClick);
  connect(btnPrev, &QPushButton::clicked, this, &TfmMain::btnPrevClick);
  connect(btnHome, &QToolButton::clicked, this, &TfmMain::btnHomeClick);
  connect(btnMenu, &QToolButton::clicked, this, &TfmMain::btnMenuClick);
  FInputRule = new TInputRule(this);

  FormCreate(ProgramFolder.empty() ? GetProgramFolder() : ProgramFolder, Pages.Pages);
  FitToScreen();
}

void TfmMain::FitToScreen() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) FitTo(screen->availableGeometry());
  else resize(WantedSize());
}

QSize TfmMain::WantedSize() const {
  // Room for the largest page, so moving between pages never resizes the window, and at
  // least the design size.
  QSize page(0, 0);
  for (int i = 0; i < FPages.Count(); ++i) {
    const TParamPage* p = FPages.GetItem(i);
    page = page.expandedTo(p->sizeHint().expandedTo(p->minimumSizeHint()));
  }
  // The title is empty until the first page is shown; with a caption its line may be taller.
  QSize top = pnlTop->sizeHint();
  QLabel title;
  title.setFont(pnlTop->font());
  title.setContentsMargins(pnlTop->contentsMargins());
  for (int i = 0; i < FPages.Count(); ++i) {
    title.setText(FPages.GetItem(i)->Caption());
    top = top.expandedTo(title.sizeHint());
  }
  const QSize bottom = pnlBottom->sizeHint();
  return QSize(std::max({page.width(), top.width(), bottom.width()}), top.height() + page.height() + bottom.height())
      .expandedTo(kDesignSize);
}

void TfmMain::FitTo(const QRect& Free) {
  // The frame the window system adds is not known before the first show: leave room for a
  // title bar. Within the free area in both directions; a page needing more scrolls.
  const QSize room = QSize(Free.width() - kFrameAllowance.width(), Free.height() - kFrameAllowance.height())
                         .expandedTo(QSize(1, 1));
  setMaximumSize(room);
  // A page wider or taller than the room scrolls: its scroll bar takes room too.
  QSize want = WantedSize();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (want.width() > room.width()) want.rheight() += bar;
  if (want.height() > room.height()) want.rwidth() += bar;
  resize(want.boundedTo(room));
  move(Free.topLeft() + QPoint((Free.width() - width() - kFrameAllowance.width()) / 2,
                               (Free.height() - height() - kFrameAllowance.height()) / 2));
}

TfmMain::~TfmMain() {
  delete FInputRule;  // no input is looked at while the controls go
  // The pages go first: a page being destroyed may still stop work that uses the driver.
  Controller().CurrentPage = nullptr;
  while (FPages.Count() > 0) delete FPages.GetItem(0);
  FreeDriverObject();
  if (fmMain == this) fmMain = nullptr;
}

void TfmMain::FormCreate(const std::string& ProgramFolder, const std::vector<TWizardPageDef>& Pages) {
  Controller().Q7Mode = QFileInfo::exists(QString::fromStdString(ProgramFolder) + "Q7.ini");
  QString caption = "Fenmar " + QString::fromStdString(GetFileVersionInfoStr()) + " (64-bit)";
  if (Controller().Q7Mode) caption += " [Q7]";
  setWindowTitle(caption);
  FIndex = -1;
  CreateWizardPages(Pages);
}

void TfmMain::CreateWizardPages(const std::vector<TWizardPageDef>& Pages) {
  for (const auto& def : Pages)
    if (def.Create) AddWizardPage(def.Create(), Tr(def.Title));
  Controller().CurrentPage = FPages.Count() > 0 ? FPages.GetItem(0) : nullptr;
}

void TfmMain::AddWizardPage(TParamPage* Page, const QString& Title) {
  Page->SetOwner(&FPages);
  Page->setWindowTitle(Title);
  Page->setParent(pnlSite);
  pnlSite->layout()->addWidget(Page);
  Page->hide();
  // The stacked layout lowers each page it adds; the pages keep their list order.
  Page->raise();
}

TParamPage* TfmMain::CurrentPageOnScreen() const {
  return FIndex >= 0 && FIndex < FPages.Count() ? FPages.GetItem(FIndex) : nullptr;
}

void TfmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfmMain::closeEvent(QCloseEvent* event) {
  FPages.CloseEvent();
  QWidget::closeEvent(event);
}

void TfmMain::FormShow() {
  Controller().NextPageClass = FHomeNextPageClass;
  ShowPageByIndex(0);
}

void TfmMain::ShowPageByIndex(int Index) {
  EnableNext(true);
  EnablePrev(true);
  EnableHome(true);
  EnableSettings(true);
  if (Index >= 0 && Index < FPages.Count()) {
    if (Index != FIndex) {
      TParamPage* page = FPages.GetItem(Index);
      // The old page leaves before the new one comes, in the same place.
      if (TParamPage* old = CurrentPageOnScreen(); old && old != page) old->hide();
      static_cast<QStackedLayout*>(pnlSite->layout())->setCurrentWidget(page);
      page->setVisible(true);
      pnlTop->setText(page->Caption());
      FIndex = Index;
      // The page fills the page area at once, not after the next layout pass; the scroll
      // area takes the new page's size (its scroll bars come and go with it).
      pnlSite->layout()->invalidate();
      QEvent request(QEvent::LayoutRequest);
      QCoreApplication::sendEvent(sbxSite, &request);
      pnlSite->layout()->activate();
      if (page->layout()) page->layout()->activate();
      sbxSite->ensureVisible(0, 0);
      // The page's own show handler may grey the buttons again; its errors are shown
      // and the page stays on screen.
      Guarded([page] { page->FormShow(); }, this);
    }
    EnablePrev(Index != 0);
  }
}

int TfmMain::FindNextPageIndex() const {
  for (int i = 0; i < FPages.Count(); ++i)
    if (IsPageOfClass(FPages.GetItem(i), Controller().NextPageClass)) return i;
  return 0;
}

int TfmMain::FindPrevPageIndex() const {
  TParamPage* current = Controller().CurrentPage;
  if (!current || !current->PrevPage) return 0;
  const int i = FPages.IndexOfPage(current->PrevPage);
  return i < 0 ? 0 : i;
}

void TfmMain::btnNextClick() {
  const TPageChange change(FInputRule);
  TParamPage* page = Controller().CurrentPage;
  if (!page) return;
  if (!Guarded([page] { page->Next(); }, this)) return;
  const int index = FindNextPageIndex();
  TParamPage* next = FPages.GetItem(index);
  Controller().CurrentPage = next;
  if (next != page) next->PrevPage = page;  // staying on a page keeps its way back
  ShowPageByIndex(index);
}

void TfmMain::btnPrevClick() {
  const TPageChange change(FInputRule);
  TParamPage* page = Controller().CurrentPage;
  if (!page) return;
  if (!Guarded([page] { page->Prev(); }, this)) return;
  const int index = FindPrevPageIndex();
  Controller().CurrentPage = FPages.GetItem(index);
  ShowPageByIndex(index);
}

void TfmMain::btnHomeClick() {
  const TPageChange change(FInputRule);
  if (TParamPage* page = Controller().CurrentPage)
    if (!Guarded([page] { page->Home(); }, this)) return;
  Controller().Home();
  Controller().CurrentPage = FPages.Count() > 0 ? FPages.GetItem(0) : nullptr;
}

void TfmMain::btnMenuClick() {
  Guarded(
      [this] {
        if (!DriverObjectExists()) return;
        DriverObject().Disconnect();
        DriverObject().ShowProperties();
        // The settings may have changed the register (a new FN): the page shows it as it is now.
        if (TParamPage* page = CurrentPageOnScreen()) page->UpdatePage();
      },
      this);
}

void TfmMain::Next() {
  if (btnNext->isEnabled()) btnNextClick();
}

void TfmMain::Prev() {
  if (btnPrev->isEnabled()) btnPrevClick();
}

void TfmMain::Home() {
  Controller().NextPageClass = FHomeNextPageClass;
  // On the first page already, its checks still run again: showing the page re-enables
  // "Далее >", which only they may do.
  if (FIndex == 0) FIndex = -1;
  ShowPageByIndex(0);
  Controller().CurrentPage = FPages.Count() > 0 ? FPages.GetItem(0) : nullptr;
}

void TfmMain::EnableNext(bool Value) {
  if (btnNext->isEnabled() != Value) btnNext->setEnabled(Value);
}
void TfmMain::EnablePrev(bool Value) {
  if (btnPrev->isEnabled() != Value) btnPrev->setEnabled(Value);
}
void TfmMain::EnableHome(bool Value) { btnHome->setEnabled(Value); }
void TfmMain::EnableSettings(bool Value) { btnMenu->setEnabled(Value); }
