#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <cstdio>
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "fmuTabbedPage.h"
#include "untPageTree.h"

namespace {

class PageLayoutTest : public PageTest {};

TEST_F(PageLayoutTest, Measure) {
  for (int points : {9, 11}) {
    QFont font = QApplication::font();
    font.setPointSize(points);
    QApplication::setFont(font);
    Main = std::make_unique<TfmMain>(BriskoPageTree());
    Main->show();
    QApplication::processEvents();
    std::printf("%dpt first show %dx%d fit %dx%d\n", points, Main->width(), Main->height(), Main->PagesFitSize().width(),
                Main->PagesFitSize().height());
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 0)
        Main->resize(745, 510);
      else
        Main->FitToPages(QRect(0, 0, 1366, 768));
      QApplication::processEvents();
      const QSize size = Main->size();
      for (int g = 0; g < Main->GroupCount(); ++g) {
        Main->ShowPage(Main->Group(g));
        QTabWidget* tabs = Main->Group(g)->PageControl();
        for (int t = 0; t < tabs->count(); ++t) {
          tabs->setCurrentIndex(t);
          QApplication::processEvents();
          auto* sheet = qobject_cast<QScrollArea*>(tabs->widget(t));
          QWidget* page = sheet->widget();
          const QSize min = PageNeededSize(page, sheet->width());
          std::printf("%dpt %dx%d %-28s min %4dx%-4d room %4dx%-4d %s%s\n", points, size.width(), size.height(),
                      page->metaObject()->className(), min.width(), min.height(), sheet->width(), sheet->height(),
                      sheet->horizontalScrollBar()->isVisible() ? "H" : "",
                      sheet->verticalScrollBar()->isVisible() ? "V" : "");
        }
      }
    }
    Main.reset();
    ClearBriskoSettings();
  }
}

}  // namespace
