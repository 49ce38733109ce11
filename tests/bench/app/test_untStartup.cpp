#include <QCheckBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "fmuExPayments.h"
#include "fmuExPayments2.h"
#include "fmuReasonCodes.h"
#include "DriverTypes.h"
#include "untUtil.h"
#include "untPageTree.h"
#include "untStartup.h"

namespace {

class StartupTest : public PageTest {};

TEST_F(StartupTest, MainWindowWithTwelveGroupsAndTheThreeDialogs) {
  {
    TBrisko brisko;
    TfmMain* main = brisko.MainForm();
    auto* list = Find<QListWidget>(main, "ListBox");
    ASSERT_EQ(list->count(), 12);
    EXPECT_EQ(list->item(0)->text(), "  01. Состояние");
    EXPECT_EQ(list->item(11)->text(), "  12. Tollex");
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(fmReasonCodes && fmExPayments && fmExPayments2);
    fmReasonCodes->SetCode(0x80000001u);
  }
  EXPECT_EQ(fmReasonCodes, nullptr);
  // The dialogs stored their inputs at exit and restore them at the next start.
  TBrisko again;
  EXPECT_EQ(fmReasonCodes->GetCode(), 0x80000001u);
  EXPECT_TRUE(OpenParamsKey(false)->contains("fmReasonCodes.scrlbx.chk22"));
}

TEST_F(StartupTest, TheTreeHasEveryGroupInOrder) {
  const TPageTree tree = BriskoPageTree();
  ASSERT_EQ(tree.size(), 12u);
  EXPECT_STREQ(tree[2].Caption, "ФН чеки (ФФД 1.05-1.2)");
  EXPECT_FALSE(tree[11].Translated);
  for (size_t i = 0; i + 1 < tree.size(); ++i) EXPECT_TRUE(tree[i].Translated) << i;
}

}  // namespace
