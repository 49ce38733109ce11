#pragma once
// TfmMain: Fenmar's one window. A title above the page area, below it the home button,
// "< Назад", "Далее >" and the driver-settings button. "Далее >" runs the current page's
// Next and shows the first page of the class it named; "< Назад" retraces those steps.
//
// Every key and click of the window passes one rule (TInputRule, beside the page change),
// so that a press acts only on a page the user has seen: a page's Next may make a document
// the FN keeps for good, and the preview is the last look before it.
// - Enter on a focused button presses that button; elsewhere, when no control takes it,
//   "Далее >".
// - An Enter the window system repeats while the key is held never acts.
// - The second press of a double click on "Далее >" or "< Назад" does not act.
// - An Enter that follows the press that changed the page by less than the double-click
//   interval does not act (measured between the two events' own times; an event without
//   one is not held to this).
// - A press (key, button, wheel) made while a page change ran does not reach the next page:
//   its time is before the change's end.
// Programmatic clicks are no input and pass untouched.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "untPages.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// One place in the wizard's list of pages: the title shown above the page, and how the page
// is made (none: the slot keeps its title and place and creates nothing).
struct TWizardPageDef {
  const char* Title;
  std::function<TParamPage*()> Create;
};

// The wizard's pages as the program wires them: the list the main window creates, in order,
// and the class "Далее >" names once the first page is shown (at start and after the home button).
struct TWizardPages {
  std::vector<TWizardPageDef> Pages;
  TParamPageClass HomeNextPageClass;
};

template <class T>
TParamPage* CreateWizardPage() {
  return new T;
}

class TfmMain : public QWidget {
  Q_OBJECT
 public:
  // ProgramFolder (with its trailing delimiter) is where the customer-mode marker is looked for.
  explicit TfmMain(TWizardPages Pages, const std::string& ProgramFolder = {}, QWidget* parent = nullptr);
  ~TfmMain() override;

  void Next();
  void Prev();
  void Home();
  void EnableNext(bool Value);
  void EnablePrev(bool Value);
  void EnableHome(bool Value);
  void EnableSettings(bool Value);

  // First show: the connection page, with the job page as the default next class.
  void FormShow();
  void ShowPageByIndex(int Index);

  TParamPages& Pages() { return FPages; }
  int PageIndex() const { return FIndex; }
  TParamPage* CurrentPageOnScreen() const;

  // Room kept on the screen for the window's frame and title bar.
  static constexpr QSize kFrameAllowance{16, 40};
  // The window is never smaller than this.
  static constexpr QSize kDesignSize{730, 458};
  // Sizes the window for its largest page within Free (a screen's available area, less the
  // frame allowance) and centres it there; a page needing more than that scrolls.
  void FitTo(const QRect& Free);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class TInputRule;
  class TPageChange;

  void FormCreate(const std::string& ProgramFolder, const std::vector<TWizardPageDef>& Pages);
  void CreateWizardPages(const std::vector<TWizardPageDef>& Pages);
  void AddWizardPage(TParamPage* Page, const QString& Title);
  void FitToScreen();
  QSize WantedSize() const;
  int FindNextPageIndex() const;
  int FindPrevPageIndex() const;
  void btnNextClick();
  void btnPrevClick();
  void btnHomeClick();
  void btnMenuClick();

  QLabel* pnlTop;
  QScrollArea* sbxSite;
  QWidget* pnlSite;
  QWidget* pnlBottom;
  QWidget* pnlButtons;
  QToolButton* btnHome;
  QPushButton* btnPrev;
  QPushButton* btnNext;
  QToolButton* btnMenu;
  TInputRule* FInputRule;
  int FIndex = -1;
  TParamPages FPages;
  TParamPageClass FHomeNextPageClass;
};

extern TfmMain* fmMain;
