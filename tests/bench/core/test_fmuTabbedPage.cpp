#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "Emulator.h"
#include "TestDialogs.h"
#include "fmuTabbedPage.h"

namespace {

std::vector<std::string> calls;

class TfmTabProbe : public TPage {
 public:
  TfmTabProbe(const char* name) { setObjectName(name); }
  void UpdatePage() override { calls.push_back(objectName().toStdString() + ".UpdatePage"); }
  void UpdateObject() override { calls.push_back(objectName().toStdString() + ".UpdateObject"); }
};

class TabbedPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zentor::World::instance().reset();
    calls.clear();
    group.AddPage(new TfmTabProbe("A"), "A");
    group.AddPage(new TfmTabProbe("B"), "B");
    group.AddPage(new TfmTabProbe("C"), "C");
    calls.clear();
  }
  TTestDialogs dialogs;
  TfmTabbedPage group;
};

TEST_F(TabbedPageTest, ForwardsToThePageOnTheActiveTab) {
  group.UpdatePage();
  group.UpdateObject();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.UpdatePage", "A.UpdateObject"}));
}

TEST_F(TabbedPageTest, UserTabChangeLeavesTheOldPageThenShowsTheNew) {
  group.PageControl()->tabBar()->setCurrentIndex(2);  // as a click on the tab does
  EXPECT_EQ(calls, (std::vector<std::string>{"A.UpdateObject", "C.UpdatePage"}));
  calls.clear();
  group.PageControl()->setCurrentIndex(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"C.UpdateObject", "B.UpdatePage"}));
}

TEST_F(TabbedPageTest, SetTabRunsNoHandlerAndIgnoresIndexesOutOfRange) {
  group.SetTab(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(group.PageControl()->currentIndex(), 2);
  group.SetTab(3);
  group.SetTab(-1);
  EXPECT_EQ(group.PageControl()->currentIndex(), 2);
  // The next user change leaves the page SetTab selected.
  group.PageControl()->setCurrentIndex(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"C.UpdateObject", "A.UpdatePage"}));
}

}  // namespace
