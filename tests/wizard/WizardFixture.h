#pragma once
// Fenmar's main window on a fresh emulated register, as the page tests drive it.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Emulator.h"
#include "TestDialogs.h"
#include "WizardJournal.h"
#include "fmuMain.h"
#include "fmuOFDParams.h"
#include "untController.h"
#include "untWizardPages.h"

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& w = zentor::World::instance();
    w.reset();
    w.sleepMs = [this](int ms) { Slept += ms; };
    Controller() = TController();
    SetTemplatesRoot(Folder.path() + "/data");
  }
  void TearDown() override {
    Main.reset();
    SetTemplatesRoot({});
    zentor::World::instance().reset();
  }

  // The main window as the program starts it, with the program folder in a temporary dir;
  // BeforeShow acts on it between its creation and its first showing.
  void Start(bool q7 = false, const std::function<void()>& BeforeShow = {}) {
    if (q7) {
      QFile marker(Folder.path() + "/Q7.ini");
      ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    Main = std::make_unique<TfmMain>(FenmarPages(), QDir(Folder.path()).absolutePath().toStdString() + "/");
    if (BeforeShow) BeforeShow();
    Main->show();
  }

  template <class W = QWidget>
  W* Find(const char* name, QWidget* parent = nullptr) {
    W* w = (parent ? parent : static_cast<QWidget*>(Main.get()))->findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
  }
  // A control of the page on screen.
  template <class W = QWidget>
  W* OnPage(const char* name) {
    return Find<W>(name, Shown());
  }
  QPushButton* NextButton() { return Find<QPushButton>("btnNext"); }
  QPushButton* PrevButton() { return Find<QPushButton>("btnPrev"); }
  void ClickNext() { NextButton()->click(); }
  TParamPage* Shown() { return Main->CurrentPageOnScreen(); }
  QString ShownClass() { return Shown() ? Shown()->metaObject()->className() : QString(); }
  QString Title() { return Find<QLabel>("pnlTop")->text(); }
  // The window, with room for its frame and title bar, lies within the screen's free area
  // in both directions (the test screen is 800 pixels wide, narrower than a laptop's).
  void ExpectWithinScreen() { ExpectWithin(Main->screen()->availableGeometry()); }
  void ExpectWithin(const QRect& free) {
    const QRect frame(Main->pos(), Main->size() + TfmMain::kFrameAllowance);
    EXPECT_TRUE(free.contains(frame)) << ShownClass().toStdString() << " " << frame.x() << "," << frame.y() << " "
                                      << frame.width() << "x" << frame.height();
  }

  // Puts page T on screen as "Далее >" would.
  template <class T>
  T* GoTo() {
    T* page = Main->Pages().PageByClass<T>();
    EXPECT_NE(page, nullptr);
    Controller().CurrentPage = page;
    Main->ShowPageByIndex(Main->Pages().IndexOfPage(page));
    return page;
  }

  // Puts every page on screen in turn, as the main window shows it, and calls
  // Visit(page, index) there. The searches are left out: they listen on real ports and run
  // their own threads (the roads' tests walk them).
  template <class Visit>
  void ForEachQuietPage(Visit&& visit) {
    for (int i = 0; i < Main->Pages().Count(); ++i) {
      TParamPage* page = Main->Pages().GetItem(i);
      const QByteArray cls = page->metaObject()->className();
      if (cls == "TfmSearchDevice" || cls == "TfmTCPParams") continue;
      SCOPED_TRACE(cls.constData());
      Controller().CurrentPage = page;
      Main->ShowPageByIndex(i);
      QCoreApplication::processEvents();
      visit(page, i);
    }
  }

  QTemporaryDir Folder;
  TTestDialogs TestDialogs;
  std::unique_ptr<TfmMain> Main;
  int Slept = 0;
};
