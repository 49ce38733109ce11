#pragma once
// TfmMain: Brisko's one window. On the left the list of page groups, on the right the
// shown group page with a tab per test page, at the bottom the result panel that the
// page notifier feeds at every action's start and stop.

#include <QClipboard>
#include <QLineEdit>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "BaseForm.h"
#include "untPages.h"

class QAction;
class QListWidget;
class QMenuBar;
class QPushButton;
class QSplitter;
class TfmTabbedPage;

// The password edit: digits and "." only, and every paste checked first (at most 1024
// characters, an integer) so a bad clipboard text never reaches the driver.
class TPasswordEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TPasswordEdit(QWidget* parent = nullptr);
  // Checks the clipboard text and pastes it; the check's error is shown and stops the paste.
  void PasteChecked(QClipboard::Mode Mode = QClipboard::Clipboard);
  std::function<void()> OnExit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The page tree as data: the program holds the table of every page library's pages.
struct TPageTreeItem {
  const char* Caption;  // tab caption, translated
  TPageClass Create;
};
struct TPageTreeGroup {
  const char* Caption;
  bool Translated;  // false: the caption stays as it is
  std::vector<TPageTreeItem> Pages;
};
using TPageTree = std::vector<TPageTreeGroup>;

class TfmMain : public QWidget, public TBaseForm {
  Q_OBJECT
 public:
  explicit TfmMain(TPageTree Tree, QWidget* parent = nullptr);
  ~TfmMain() override;

  TPages* Pages() const { return FPages.get(); }
  TfmTabbedPage* Page() const { return FPage; }
  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  TfmTabbedPage* Group(int Index) const { return FGroups.at(static_cast<size_t>(Index)); }

  void ShowPage(TfmTabbedPage* Page);
  void SetTab(int Index);
  void UpdateCaption();
  void PagesChanged(TPageNotifier* Sender, TChangeType ChangeType);
  // The smallest window in which no page needs a scroll bar and no tab bar its arrows;
  // meaningful once the window is laid out (shown).
  QSize PagesFitSize() const;
  // The first start's size: PagesFitSize, never below the design size, within Available
  // (a screen's available area, its frame allowed for); centred there.
  void FitToPages(const QRect& Available);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // On the first start (no stored geometry) the window opens large enough for its pages.
  void showEvent(QShowEvent* event) override;
  // Stops every page's running loop first: a loop that processes window events would
  // otherwise run on to its end after the window is gone.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The window's controls: the menu, the band with the page list and the page site, and
  // the panel of the last driver call with the password.
  void CreateControls();
  QMenuBar* CreateMenu();
  void CreateSite();
  void CreateInfoPanel();
  void FormCreate();
  void CreatePages();
  // Raises every page's stop flag: their loops and workers end at their next test of it.
  void StopPages();
  void InitializePages();
  void LoadParams();
  void SaveParams();
  // A stored geometry may belong to a screen that is gone: the window comes back onto the
  // nearest screen, within its available area.
  void KeepOnScreen();
  void UpdateLanguage();
  void UpdateListBox();
  void ListBoxChange(int Row);
  void btnPropertiesClick();
  void SetLanguageClick(const QString& Language, QAction* Item);
  void edtPasswordEdited(const QString& Text);
  void edtPasswordExit();

  TPageTree FTree;
  TfmTabbedPage* FPage = nullptr;
  std::unique_ptr<TPages> FPages;
  std::vector<TfmTabbedPage*> FGroups;
  int64_t FTickCount = 0;
  bool FFitToPages = false;  // no stored geometry: sized to the pages when first shown

  QWidget* Panel1;
  QSplitter* Splitter;
  QListWidget* ListBox;
  QWidget* pnlSite;
  QWidget* pnlInfo;
  QLineEdit* edtInput;
  QLineEdit* edtOutput;
  QLineEdit* edtResult;
  QLineEdit* edtTime;
  QLineEdit* edtOperator;
  TPasswordEdit* edtPassword;
  QPushButton* btnProperties;
  QPushButton* btnClose;
  QAction* miShowProperties;
  QAction* miExit;
  QAction* miRussian;
  QAction* miEnglish;
  QAction* miAbout;
};
