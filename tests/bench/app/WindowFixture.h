#pragma once
// The whole Brisko window in a test, opened at a font size of the test's choice; the
// application's font is restored after the test.

#include <QApplication>
#include <QFont>
#include <QRect>
#include <memory>

#include "PageFixture.h"
#include "untPageTree.h"

class WindowTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    FFont = QApplication::font();
  }
  void TearDown() override {
    Main.reset();
    QApplication::setFont(FFont);
    PageTest::TearDown();
  }
  // A new window with every page at Points, shown; fitted to Screen as it first opens there
  // when one is given.
  void OpenAt(int Points, const QRect& Screen = QRect()) {
    Main.reset();
    QFont font = FFont;
    font.setPointSize(Points);
    QApplication::setFont(font);
    Main = std::make_unique<TfmMain>(BriskoPageTree());
    Main->show();
    if (!Screen.isNull()) Main->FitToPages(Screen);
    QApplication::processEvents();
  }

  QFont FFont;
};
