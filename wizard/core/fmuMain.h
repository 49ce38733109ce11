#pragma once
// TfmMain: Fenmar's one window. A title above the page area, below it the home button,
// "< Назад", "Далее >" and the driver-settings button. "Далее >" runs the current page's
// Next and shows the first page of the class it named; "< Назад" retraces those steps.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "untPages.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

class TfmMain : public QWidget {
  Q_OBJECT
 public:
  // ProgramFolder (with its trailing delimiter) is where the customer-mode marker is looked for.
  explicit TfmMain(const std::string& ProgramFolder = {}, QWidget* parent = nullptr);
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

  // The pages the window creates, in order, with their titles.
  struct TWizardPageDef {
    const char* Title;
    std::function<TParamPage*()> Create;
  };
  static const std::vector<TWizardPageDef>& WizardPages();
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
  // Enter that no control took presses "Далее >".
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate(const std::string& ProgramFolder);
  void CreateWizardPages();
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
  int FIndex = -1;
  TParamPages FPages;
};

extern TfmMain* fmMain;
