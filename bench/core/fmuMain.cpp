/*
 * Builds the main window: a band on top, a splitter with a group list beside a site of tabbed
 * group pages, and a bottom panel that shows the last driver call. The constructor builds the
 * controls first. FormCreate then creates the page registry and one tabbed page per tree group
 * holding that group's pages, initializes them, and restores stored settings, geometry and
 * selection. Choosing a list row goes through ShowPage, which saves the old group's current page
 * before the new one is shown and refreshed. The page notifier's start and stop events reach
 * PagesChanged, which fills the panel and caption; closing and destruction stop every page before
 * settings are saved.
 */
#include "fmuMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Clock.h"
#include "ComPort.h"
#include "LangUtils.h"
#include "SysUtils.h"
#include "VersionInfo.h"
#include "fmuAbout.h"
#include "fmuTabbedPage.h"
#include "DriverTypes.h"
#include "untUtil.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// Design size of the window: FitToPages never sizes it below this, and the splitter's right part
// starts at DesignWidth minus ListWidth (745 - 165 = 580).
constexpr int DesignWidth = 745;
constexpr int DesignHeight = 510;
// ListMinWidth and SplitterMaxWidth are the bounds UpdateListBox clamps the list's maximum width
// to; ListWidth is only the starting width.
constexpr int ListMinWidth = 14;
constexpr int ListWidth = 165;
constexpr int SplitterMaxWidth = 200;
constexpr int ListItemHeight = 22;
constexpr int PasswordMaxLength = 100;

// The top band: a picture and the product's name.
class TBand : public QWidget {
 public:
  using QWidget::QWidget;
  // CreateSite also fixes the band's height at 34, so this hint and the real height agree.
  QSize sizeHint() const override { return {DesignWidth, 34}; }

 protected:
  // Gradient from left to right, then a 24-pixel icon centred vertically 8 pixels in; the text
  // starts 40 pixels in, past the icon's right edge at 32.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    g.setColorAt(1, QColor(0x6f, 0x9c, 0xc9));
    p.fillRect(rect(), g);
    const QPixmap icon = style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(24, 24);
    p.drawPixmap(8, (height() - 24) / 2, icon);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(40, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Quorim"));
  }
};

}  // namespace

// ---- TPasswordEdit ----

TPasswordEdit::TPasswordEdit(QWidget* parent) : QLineEdit(parent) {}

// Both checks run before any text is inserted: an error from either is shown by Guarded and the
// paste is skipped. The clipboard mode uses QLineEdit::paste, while the selection mode (middle
// click) inserts the text that was read and checked.
void TPasswordEdit::PasteChecked(QClipboard::Mode Mode) {
  Guarded([&] {
    const QString text = QGuiApplication::clipboard()->text(Mode);
    CheckIntStr(text.toStdString(), "Password");
    StrToInt(text.toStdString());
    if (Mode == QClipboard::Clipboard)
      paste();
    else
      insert(text);
  }, this);
}

// Paste shortcuts go through the checked paste. A key that produces text is dropped unless it is
// one digit, '.', or an editing key; keys with no text (arrows, Home, modifiers) reach QLineEdit.
// Typing "a" is accepted and discarded, while "7" is inserted.
void TPasswordEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteChecked();
    return;
  }
  const QString text = event->text();
  const bool editKey = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Tab ||
                       event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Delete;
  if (!text.isEmpty() && !editKey && !(text.size() == 1 && (text[0].isDigit() || text[0] == '.'))) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// The standard menu's paste action is cut from every receiver of both triggered overloads and tied
// to PasteChecked, so a paste from the menu is checked too. popup does not block, so
// WA_DeleteOnClose is what frees the menu after it closes.
void TPasswordEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* a : menu->actions()) {
    if (a->objectName() != QLatin1String("edit-paste")) continue;
    a->disconnect(SIGNAL(triggered()));
    a->disconnect(SIGNAL(triggered(bool)));
    connect(a, &QAction::triggered, this, [this] { PasteChecked(); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// Where the platform has a selection clipboard, a middle-button release pastes it through the
// check instead of QLineEdit's own paste.
void TPasswordEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    PasteChecked(QClipboard::Selection);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

// The base handler runs first so focus state is current. OnExit (TfmMain reloads the driver's
// password there) runs guarded, so its error is shown instead of leaving the event handler.
void TPasswordEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (OnExit) Guarded(OnExit, this);
}

// ---- TfmMain ----

TfmMain::TfmMain(TPageTree Tree, QWidget* parent) : QWidget(parent), TBaseForm(this), FTree(std::move(Tree)) {
  // FormCreate fills the list, the site and the panel and reads settings into them, so the
  // controls must already exist.
  CreateControls();
  FormCreate();
}

TfmMain::~TfmMain() {
  // Every loop and worker is told to stop before anything else goes; freeing the pages
  // waits for their workers, so the driver object is freed last, when nothing holds it.
  StopPages();
  // Guarded because this runs in a destructor: a failing settings write must not stop the teardown
  // that follows.
  Guarded([this] { SaveParams(); });
  if (FPage) FPage = nullptr;
  FGroups.clear();
  FPages.reset();
  // The callback captures this, so it is cleared before the window is gone.
  PageNotifier().OnChange = nullptr;
  // A hold that outlived its page would be a holder's fault: the object then stays.
  if (!DriverHeld()) FreeDriver();
}

// FPages is checked because FormCreate catches every error and may have failed before creating it;
// closeEvent and the destructor both call this.
void TfmMain::StopPages() {
  if (FPages)
    for (int i = 0; i < FPages->Count(); ++i) FPages->Items(i)->StopForClose();
}

// The window starts centred on the primary screen's available area; LoadParams may later move and
// resize it.
void TfmMain::CreateControls() {
  setObjectName("fmMain");
  setWindowTitle(QStringLiteral("Brisko"));
  resize(DesignWidth, DesignHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  QMenuBar* menuBar = CreateMenu();
  CreateSite();
  CreateInfoPanel();

  // Only the splitter gets a stretch factor, so the band and the info panel keep their heights and
  // any extra height goes to the site.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar);
  layout->addWidget(Panel1);
  layout->addWidget(Splitter, 1);
  layout->addWidget(pnlInfo);
}

// The language actions share an exclusive QActionGroup, so only one is checked; Russian is checked
// until UpdateLanguage applies the stored language.
QMenuBar* TfmMain::CreateMenu() {
  auto* menuBar = new QMenuBar(this);
  QMenu* mnuFile = menuBar->addMenu(GetRes("Файл"));
  miShowProperties = mnuFile->addAction(GetRes("Свойства драйвера..."));
  miShowProperties->setObjectName("miShowProperties");
  mnuFile->addSeparator();
  miExit = mnuFile->addAction(GetRes("В&ыход"));
  miExit->setObjectName("miExit");
  QMenu* mnuLanguage = menuBar->addMenu(GetRes("Язык"));
  auto* languages = new QActionGroup(this);
  miRussian = mnuLanguage->addAction(GetRes("Русский"));
  miRussian->setObjectName("miRussian");
  miEnglish = mnuLanguage->addAction(GetRes("English"));
  miEnglish->setObjectName("miEnglish");
  for (QAction* a : {miRussian, miEnglish}) {
    a->setCheckable(true);
    languages->addAction(a);
  }
  miRussian->setChecked(true);
  QMenu* mnuHelp = menuBar->addMenu(GetRes("Справка"));
  miAbout = mnuHelp->addAction(GetRes("О программе..."));
  miAbout->setObjectName("miAbout");

  connect(miExit, &QAction::triggered, this, &QWidget::close);
  connect(miShowProperties, &QAction::triggered, this, [this] {
    Guarded([this] {
      // The driver's dialog is a call in progress: queued work waits for it.
      const TWindowAction action;
      Driver().ShowProperties();
      UpdateCaption();  // the connection OK confirmed, not the one before it
    }, this);
  });
  connect(miRussian, &QAction::triggered, this, [this] { SetLanguageClick("RU", miRussian); });
  connect(miEnglish, &QAction::triggered, this, [this] { SetLanguageClick("EN", miEnglish); });
  connect(miAbout, &QAction::triggered, this, [this] { Guarded([this] { ShowAboutBox(this); }, this); });
  return menuBar;
}

// The stretch factors give any extra width to the site rather than to the list. Because children
// cannot collapse, the list cannot be dragged to nothing. Each splitter move bounds the list's
// width again through UpdateListBox.
void TfmMain::CreateSite() {
  Panel1 = new TBand(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(34);

  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName("Splitter");
  Splitter->setChildrenCollapsible(false);
  ListBox = new QListWidget(Splitter);
  ListBox->setObjectName("ListBox");
  ListBox->setMinimumWidth(ListMinWidth);
  ListBox->setMaximumWidth(SplitterMaxWidth);
  ListBox->setTextElideMode(Qt::ElideRight);
  ListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pnlSite = new QWidget(Splitter);
  pnlSite->setObjectName("pnlSite");
  auto* siteLayout = new QVBoxLayout(pnlSite);
  siteLayout->setContentsMargins(0, 0, 0, 0);
  Splitter->addWidget(ListBox);
  Splitter->addWidget(pnlSite);
  Splitter->setStretchFactor(0, 0);
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({ListWidth, DesignWidth - ListWidth});

  // Row changes drive ShowPage through ListBoxChange; LoadParams blocks this signal while it
  // restores the row.
  connect(ListBox, &QListWidget::currentRowChanged, this, &TfmMain::ListBoxChange);
  connect(Splitter, &QSplitter::splitterMoved, this, [this] { UpdateListBox(); });
}

// Rows 0 and 1 stretch the input and output edits over five columns; row 2 puts result, time and
// operator side by side; row 3 holds the password and both buttons. Column 1 takes the spare
// width.
void TfmMain::CreateInfoPanel() {
  pnlInfo = new QWidget(this);
  pnlInfo->setObjectName("pnlInfo");
  edtInput = ReadOnlyEdit("edtInput");
  edtOutput = ReadOnlyEdit("edtOutput");
  edtResult = ReadOnlyEdit("edtResult");
  edtTime = ReadOnlyEdit("edtTime");
  edtOperator = ReadOnlyEdit("edtOperator");
  edtTime->setFixedWidth(90);
  edtOperator->setFixedWidth(50);
  edtPassword = Named(new TPasswordEdit, "edtPassword");
  edtPassword->setProperty("tag", kNotStoredTag);
  edtPassword->setMaxLength(PasswordMaxLength);
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setFixedWidth(90);
  btnProperties = PageButton("btnProperties", "Настройка свойств");
  btnClose = PageButton("btnClose", "Закрыть");

  auto* info = new QGridLayout(pnlInfo);
  info->setContentsMargins(6, 4, 6, 6);
  info->setVerticalSpacing(3);
  info->addWidget(Caption("Передано:", edtInput), 0, 0);
  info->addWidget(edtInput, 0, 1, 1, 5);
  info->addWidget(Caption("Принято:", edtOutput), 1, 0);
  info->addWidget(edtOutput, 1, 1, 1, 5);
  info->addWidget(Caption("Результат:", edtResult), 2, 0);
  info->addWidget(edtResult, 2, 1);
  info->addWidget(Caption("Время:", edtTime), 2, 2);
  info->addWidget(edtTime, 2, 3);
  info->addWidget(Caption("Оператор:", edtOperator), 2, 4);
  info->addWidget(edtOperator, 2, 5);
  auto* passwordRow = new QHBoxLayout;
  passwordRow->addWidget(edtPassword);
  passwordRow->addStretch();
  passwordRow->addWidget(btnProperties);
  passwordRow->addWidget(btnClose);
  info->addWidget(Caption("Пароль:", edtPassword), 3, 0);
  info->addLayout(passwordRow, 3, 1, 1, 5);
  info->setColumnStretch(1, 1);

  // The properties button goes through ConnectGuarded, so its errors are shown; the close button
  // is a plain connection to close.
  ConnectGuarded(btnProperties, this, [this] { btnPropertiesClick(); });
  // The close works while an action lets the window work, as the title bar's does.
  TakesInputDuringActions(btnClose);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  // textEdited fires only on user edits, not on setText, so reloading the password from the driver
  // never writes it back.
  connect(edtPassword, &QLineEdit::textEdited, this, &TfmMain::edtPasswordEdited);
  edtPassword->OnExit = [this] { edtPasswordExit(); };
}

// The notifier callback is set before the pages are created and initialized. LoadParams runs after
// the pages exist, since it restores their controls and the selected group. The bare Driver() call
// makes the driver object exist before UpdateCaption, which creates none itself. Any error is
// shown, and the window opens with what was built.
void TfmMain::FormCreate() {
  try {
    FPages = std::make_unique<TPages>();
    PageNotifier().OnChange = [this](TPageNotifier* Sender, TChangeType ChangeType) { PagesChanged(Sender, ChangeType); };
    CreatePages();
    InitializePages();
    LoadParams();
    SetApplicationTitle(QStringLiteral("Brisko"));
    Driver();
    UpdateCaption();
    UpdateLanguage();
    edtPassword->setText(QString::number(Driver().Password()));
  } catch (...) {
    // The window still opens; what failed is shown.
    ShowException(std::current_exception(), this);
  }
}

// Each group gets one hidden TfmTabbedPage. The first keeps the name "fmTabbedPage" and later ones
// get suffixes _1, _2 and so on, so their names stay distinct. List items are numbered from 1 with
// two digits: a third group captioned "Reports" shows as "  03. Reports".
void TfmMain::CreatePages() {
  int number = 0;
  for (const TPageTreeGroup& group : FTree) {
    auto* tabbed = new TfmTabbedPage(pnlSite);
    if (number > 0) tabbed->setObjectName(QStringLiteral("fmTabbedPage_%1").arg(number));
    tabbed->SetOwner(FPages.get());
    tabbed->setVisible(false);
    pnlSite->layout()->addWidget(tabbed);
    FGroups.push_back(tabbed);
    ++number;
    const QString caption = group.Translated ? GetRes(group.Caption) : QString::fromUtf8(group.Caption);
    tabbed->setWindowTitle(caption);
    auto* item = new QListWidgetItem(QString::fromStdString(Format("  %.2d. %s", number, caption.toUtf8().constData())));
    item->setSizeHint(QSize(0, ListItemHeight));
    ListBox->addItem(item);

    for (const TPageTreeItem& entry : group.Pages) {
      // The page is created without a parent; AddPage places it inside a scrolling sheet of the
      // tab widget.
      TPage* page = entry.Create(nullptr);
      if (page->objectName().isEmpty()) {
        // The form's name: the class name without its leading "T".
        QString name = QString::fromLatin1(page->metaObject()->className());
        if (name.startsWith('T')) name.remove(0, 1);
        page->setObjectName(name);
      }
      const QString tab = GetRes(entry.Caption);
      page->setWindowTitle(tab);
      tabbed->AddPage(page, tab);
      page->SetOwner(FPages.get());
    }
  }
  // The list keeps its own width; a caption longer than it ends in "…" and shows whole
  // as the item's tip.
  for (int i = 0; i < ListBox->count(); ++i) ListBox->item(i)->setToolTip(ListBox->item(i)->text().trimmed());
  // The list goes back to its starting width once all items are in.
  Splitter->setSizes({ListWidth, DesignWidth - ListWidth});
}

void TfmMain::InitializePages() {
  for (int i = 0; i < FPages->Count(); ++i) FPages->Items(i)->Initialize();
}

void TfmMain::LoadParams() {
  // First-run defaults: a plain combo box that has not chosen an item of its own starts at
  // its first; one whose page chose its default keeps it.
  for (QComboBox* cb : findChildren<QComboBox*>())
    if (cb->metaObject() == &QComboBox::staticMetaObject && cb->count() > 0 && cb->currentIndex() < 0)
      cb->setCurrentIndex(0);

  // Both indexes default to 0; they are used even when no settings key exists.
  int pageIndex = 0;
  int tabIndex = 0;
  // The first key is opened only to test for stored geometry: a missing key or a missing MPWidth
  // marks a first start for showEvent. It is released before the key is opened again for reading.
  auto stored = OpenParamsKey(false);
  FFitToPages = !stored || !stored->contains("MPWidth");
  stored.reset();
  if (auto key = OpenParamsKey(false)) {
    LoadControlParams(QStringLiteral("fmMain"), this, *key);
    // A string-list value and a value toInt cannot read both leave the default: a stored "abc" for
    // TabIndex keeps 0.
    auto readInt = [&key](const char* name, int& value) {
      if (!key->contains(name)) return;
      const QVariant v = key->value(name);
      bool ok = false;
      const int i = v.typeId() == QMetaType::QStringList ? 0 : v.toInt(&ok);
      if (ok) value = i;  // an unreadable value leaves the current one
    };
    readInt("PageIndex", pageIndex);
    // A stored index outside the groups falls back to the first group: 7 with five groups shows
    // group 0.
    if (pageIndex < 0 || pageIndex >= GroupCount()) pageIndex = 0;
    readInt("TabIndex", tabIndex);
    QRect g = geometry();
    int width = g.width(), height = g.height(), top = y(), left = x();
    // The key names must match the ones SaveParams writes.
    readInt("MPWidth", width);
    readInt("MPHeigth", height);
    readInt("MPTop", top);
    readInt("MPLeft", left);
    resize(width, height);
    move(left, top);
    KeepOnScreen();
  }
  // With no groups nothing is shown and FPage stays null.
  if (GroupCount() == 0) return;
  {
    // The signal is blocked so ListBoxChange does not show the group before its tab is set.
    QSignalBlocker block(ListBox);
    ListBox->setCurrentRow(pageIndex);
  }
  // The tab first, so the restored tab is the one whose page gets UpdatePage.
  Group(pageIndex)->SetTab(tabIndex);
  ShowPage(Group(pageIndex));
}

// The window counts as reachable when some screen shows a strip of its top 30 pixels at least
// min(100, width) wide and 20 high. If none does, it is shrunk to fit the screen at its centre (or
// the primary screen) and clamped inside it. For an area spanning x 0..1919 and a width of 800, x
// is bounded to 0..1120.
void TfmMain::KeepOnScreen() {
  // Enough of the window's top edge to take hold of it.
  const QRect top(pos(), QSize(width(), 30));
  const int needed = qMin(100, width());
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect seen = screen->availableGeometry().intersected(top);
    if (seen.width() >= needed && seen.height() >= 20) return;
  }
  QScreen* screen = QGuiApplication::screenAt(geometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  resize(qMin(this->width(), area.width()), qMin(height(), area.height()));
  move(qBound(area.left(), x(), area.right() + 1 - this->width()), qBound(area.top(), y(), area.bottom() + 1 - height()));
}

// Mirrors LoadParams. TabIndex is the current group's tab, or 0 when no row is selected. sync
// writes the values at once instead of leaving them to QSettings.
void TfmMain::SaveParams() {
  auto key = OpenParamsKey(true);
  if (!key) return;
  SaveControlParams(QStringLiteral("fmMain"), this, *key);
  const int pageIndex = ListBox->currentRow();
  key->setValue("PageIndex", pageIndex);
  key->setValue("TabIndex", pageIndex >= 0 && pageIndex < GroupCount() ? Group(pageIndex)->PageControl()->currentIndex() : 0);
  key->setValue("MPWidth", width());
  key->setValue("MPHeigth", height());
  key->setValue("MPTop", y());
  key->setValue("MPLeft", x());
  key->sync();
}

// The old group saves its current page's edits before the new group is shown and refreshed, and it
// is hidden only after that. The list's width is bounded again because the new page's minimum
// width may differ.
void TfmMain::ShowPage(TfmTabbedPage* Page) {
  if (Page == FPage) return;
  TfmTabbedPage* old = FPage;
  if (old) old->UpdateObject();
  Page->setVisible(true);
  Page->UpdatePage();
  if (old) old->setVisible(false);
  FPage = Page;
  UpdateListBox();
}

void TfmMain::SetTab(int Index) {
  if (FPage) FPage->SetTab(Index);
}

// Row -1 (a cleared selection) and any other row outside the groups is ignored.
void TfmMain::ListBoxChange(int Row) {
  if (Row < 0 || Row >= GroupCount()) return;
  Guarded([&] { ShowPage(Group(Row)); }, this);
}

// The list may grow only as far as the current page's minimum width allows: a window 745 wide with
// a page minimum of 600 gives 125, and one of 740 gives -15, clamped to 14.
void TfmMain::UpdateListBox() {
  if (!FPage) return;
  const int limit = width() - FPage->minimumWidth() - 20;
  ListBox->setMaximumWidth(qBound(ListMinWidth, limit, SplitterMaxWidth));
}

void TfmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateListBox();
}

// Runs only on the first show, and only without stored geometry: the flag is cleared first, and
// the sizes PagesFitSize reads are real only once the window is laid out.
void TfmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!FFitToPages) return;
  FFitToPages = false;
  if (QScreen* s = screen()) FitToPages(s->availableGeometry());
}

// Takes the largest minimum over every page of every group, then widens it to fit each group's tab
// bar, then takes height-for-width heights at the chosen width. The window's size minus the
// current page area plus that need gives the result: 745x510 with an area of 560x380 and a need of
// 600x420 gives 785x550. With no group shown, the current size is returned.
QSize TfmMain::PagesFitSize() const {
  // The room of every tab sheet: the tab widget's page area (the sheets have no frame).
  auto* area = FPage ? FPage->PageControl()->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!area) return size();
  const QSize room = area->size();
  QSize need(0, 0);
  for (TfmTabbedPage* group : FGroups)
    for (int i = 0; i < group->PageControl()->count(); ++i)
      if (TPage* page = group->TabPage(i)) need = need.expandedTo(PageNeededSize(page));
  // Every group's tab bar shows all its tabs, without scroll arrows: the bar may take the
  // whole width of its tab widget, which is the page area and the widget's frame.
  const int frame = FPage->PageControl()->width() - room.width();
  for (TfmTabbedPage* group : FGroups)
    need.setWidth(qMax(need.width(), group->PageControl()->tabBar()->sizeHint().width() - frame));
  // Heights that depend on the width, at the width the window gives.
  const int width = qMax(need.width(), room.width());
  for (TfmTabbedPage* group : FGroups)
    for (int i = 0; i < group->PageControl()->count(); ++i)
      if (TPage* page = group->TabPage(i)) need = need.expandedTo(PageNeededSize(page, width));
  return size() - room + need;
}

void TfmMain::FitToPages(const QRect& Available) {
  // The window manager's frame: a title bar and borders.
  const QSize frame(16, 40);
  // The room is never negative; the fit size is raised to the design size and then cut to the
  // room. An area of 1366x728 gives a room of 1350x688, so a fit of 900x700 becomes 900x688.
  const QSize room = (Available.size() - frame).expandedTo(QSize(0, 0));
  resize(PagesFitSize().expandedTo(QSize(DesignWidth, DesignHeight)).boundedTo(room));
  move(Available.center() - QPoint(width() / 2, height() / 2));
}

void TfmMain::closeEvent(QCloseEvent* event) {
  // The stop flags go up before the base handler, so a page's running loop ends even though the
  // window is closing.
  StopPages();
  QWidget::closeEvent(event);
}

void TfmMain::PagesChanged(TPageNotifier*, TChangeType ChangeType) {
  // The panel keeps what it showed when the driver cannot be read.
  try {
    // At the start the time is recorded, the panel cleared and the window allowed to work during
    // the action; any other change type shows the elapsed milliseconds and the driver's values.
    if (ChangeType == ctStart) {
      FTickCount = qx::tickCountMs();
      for (QLineEdit* e : {edtInput, edtOutput, edtResult, edtTime, edtOperator}) e->clear();
      LetWindowWork();
    } else {
      edtTime->setText(QString::number(qx::tickCountMs() - FTickCount) + ' ' + GetRes("мс"));
      // An action that freed the driver object leaves it freed: reading the panel must not
      // create a new one behind the user's back.
      if (DriverExists()) {
        TDriver& d = Driver();
        edtInput->setText(QString::fromStdString(d.ECRInput()));
        edtOutput->setText(QString::fromStdString(d.ECROutput()));
        edtResult->setText(QString::fromStdString(Format("(%d) %s", d.ResultCode(), d.ResultCodeDescription().c_str())));
        edtOperator->setText(QString::number(d.OperatorNumber()));
      }
      UpdateCaption();
    }
  } catch (...) {
  }
}

void TfmMain::UpdateCaption() {
  // The cases below follow the labels in their own texts: 0 adds serial settings, 1 and 2 add a
  // remote computer, 6 adds TCP, and any other type leaves the plain caption.
  QString caption = QStringLiteral("Brisko ") + QString::fromStdString(GetFileVersionInfoStr()) + " (64-bit)";
  // Without a driver object the caption names no connection (and creates no object).
  if (!DriverExists()) {
    setWindowTitle(caption);
    return;
  }
  TDriver& d = Driver();
  switch (d.ConnectionType()) {
    case 0:
      caption += QStringLiteral(" [Serial: COM%1 Baudrate %2]").arg(d.ComNumber()).arg(IntToBaudRate(d.BaudRate()));
      break;
    case 1:
    case 2:
      caption += QStringLiteral(" [DCOM:%1 COM%2 Baudrate %3]")
                     .arg(QString::fromStdString(d.ComputerName()))
                     .arg(d.ComNumber())
                     .arg(IntToBaudRate(d.BaudRate()));
      break;
    case 6:
      caption += QStringLiteral(" [TCP: %1: %2]").arg(QString::fromStdString(d.IPAddress())).arg(d.TCPPort());
      break;
    default:
      break;
  }
  setWindowTitle(caption);
}

void TfmMain::UpdateLanguage() {
  // Any language other than "EN" checks the Russian item.
  if (GetLanguage() == "EN")
    miEnglish->setChecked(true);
  else
    miRussian->setChecked(true);
}

void TfmMain::btnPropertiesClick() {
  // The TWindowAction is held for the dialog's whole call, as in the menu handler. Afterwards the
  // caption, the password and the current page are read again, since the dialog may have changed
  // the driver's settings.
  const TWindowAction action;
  Driver().ShowProperties();
  UpdateCaption();
  edtPassword->setText(QString::number(Driver().Password()));
  if (FPage) FPage->UpdatePage();
}

// The language is stored and the item checked; the message shown says the change needs a restart.
void TfmMain::SetLanguageClick(const QString& Language, QAction* Item) {
  Guarded([&] {
    SetLanguage(Language);
    Item->setChecked(true);
    ShowInfo(this, GetRes("Внимание"), GetRes("Для измения языка необходимо перезапустить приложение"));
  }, this);
}

// Each user edit is converted and written to the driver at once; text StrToInt rejects is shown as
// an error by Guarded.
void TfmMain::edtPasswordEdited(const QString& Text) {
  Guarded([&] { Driver().setPassword(StrToInt(Text.toStdString())); }, this);
}

// On leaving the field, it shows the driver's password again, so text that was never accepted does
// not stay on screen.
void TfmMain::edtPasswordExit() { edtPassword->setText(QString::number(Driver().Password())); }
