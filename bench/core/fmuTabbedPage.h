#pragma once
// TfmTabbedPage: a group page, one tab per test page. UpdatePage and UpdateObject go to
// the page on the active tab; a tab change by the user leaves the old page
// (UpdateObject) and then shows the new one (UpdatePage).

#include "untPages.h"

class QTabWidget;

// The least size at which Page shows without scroll bars: its minimum size, and for a page
// whose height depends on its width, the height it takes at Width. With Width 0, such a page
// asks for the width it would like (its preferred width, where its blocks stand side by
// side) and the height it takes there.
QSize PageNeededSize(const QWidget* Page, int Width = 0);

class TfmTabbedPage : public TPage {
  Q_OBJECT
 public:
  explicit TfmTabbedPage(QWidget* parent = nullptr);

  void UpdatePage() override;
  void UpdateObject() override;

  QTabWidget* PageControl() const { return FPageControl; }
  // Adds a tab sheet (an unnamed container) holding Page; answers the sheet.
  QWidget* AddPage(TPage* Page, const QString& Caption);
  // The page on tab Index, or nullptr.
  TPage* TabPage(int Index) const;
  // Selects a tab without running the tab-change handlers; ignored when out of range.
  void SetTab(int Index);

 private:
  void PageControlChange(int Index);

  QTabWidget* FPageControl;
  int FActiveIndex = -1;
  bool FSilent = false;
};
