#pragma once
// Fixture of page tests: a fresh emulated register, no stored settings, dialogs
// answered by TTestDialogs. A page is made alone (MakePage) or on a real main window
// that holds just that page (MakePageOnMain), so the result panel can be asserted.
//
//   TEST_F(PageTest, Sale) {
//     auto* page = MakePageOnMain<TfmReceipt>();
//     Edit(page, "edtPrice")->setText("10");
//     ClearJournal();
//     Click(page, "btnSale");
//     EXPECT_EQ(Actions(), (Strings{"Price=10.0000", "Sale()"}));
//     EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
//   }

#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DriverTypes.h"
#include "Emulator.h"
#include "TestDialogs.h"
#include "fmuMain.h"
#include "untDriver.h"

using Strings = std::vector<std::string>;

// The parts one after another: a journal made of runs that repeat.
inline Strings Join(std::initializer_list<Strings> Parts) {
  Strings out;
  for (const auto& p : Parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A black pixel of a rendered picture.
inline bool IsBlack(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; }

// The journal of the print pages' cut: feed ten lines on the receipt ribbon, partial cut.
inline const Strings CutActions = {"UseJournalRibbon=False", "UseReceiptRibbon=True", "UseSlipDocument=False",
                                   "StringQuantity=10", "FeedDocument()", "CutType=True", "CutCheck()"};

// Failures show texts as texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

// What another unit's behaviour answers, fixed for a test: the method succeeds after
// setting the given properties.
inline void Answer(const char* method, std::function<void(zentor::CallContext&)> set) {
  zentor::World::instance().replaceBehaviour(method, [set](zentor::CallContext& c) {
    set(c);
    return 0;
  });
}

// Forgets everything the test bench stored.
inline void ClearBriskoSettings() {
  QSettings(QSettings::NativeFormat, QSettings::UserScope, REGSTR_ORGANIZATION, REGSTR_APPLICATION).clear();
}

// Processes events until Done holds, as a page's worker ends; false after five seconds
// of real time.
template <class F>
bool WaitFor(F Done) {
  QElapsedTimer t;
  t.start();
  while (!Done()) {
    if (t.elapsed() > 5000) return false;
    QCoreApplication::processEvents();
    QThread::yieldCurrentThread();
  }
  QCoreApplication::processEvents();
  return true;
}

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zentor::World::instance().reset();
    ClearBriskoSettings();
  }
  void TearDown() override {
    Main.reset();
    FPages.clear();
    FreeDriver();
  }

  // A page of its own, initialised, with no main window.
  template <class T>
  T* MakePage() {
    auto* page = new T(nullptr);
    FPages.emplace_back(page);
    page->Initialize();
    return page;
  }
  // A main window whose only group holds the page on its only tab; the page is shown.
  template <class T>
  T* MakePageOnMain(const char* Caption = "Page") {
    Main = std::make_unique<TfmMain>(TPageTree{{"Test", true, {{Caption, &CreatePage<T>}}}});
    return Main->Pages()->template PageByClass<T>();
  }

  template <class W = QWidget>
  static W* Find(QWidget* parent, const char* name) {
    W* w = parent->findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
  }
  static QLineEdit* Edit(QWidget* parent, const char* name) { return Find<QLineEdit>(parent, name); }
  // Clicks as the user does: the clicked signal, so the page's handler runs in its bracket.
  static void Click(QWidget* parent, const char* name) {
    if (auto* b = Find<QAbstractButton>(parent, name)) b->click();
  }
  // The text of one of the result panel's fields (edtResult, edtTime, edtInput, ...).
  QString PanelText(const char* name) const { return Main ? Find<QLineEdit>(Main.get(), name)->text() : QString(); }

  static void ClearJournal() { zentor::World::instance().journal().clear(); }
  // The writes ("Name=value") and calls ("Name()") in order.
  static Strings Actions() { return zentor::World::instance().journal().actions(); }
  static Strings Calls() { return zentor::World::instance().journal().calls(); }

  TTestDialogs TestDialogs;  // message boxes and modal dialogs of the test
  std::unique_ptr<TfmMain> Main;

 private:
  std::vector<std::unique_ptr<QWidget>> FPages;
};
