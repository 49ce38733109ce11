/*
 * The radio group reports an index set from code only as a change, while a user click is both a
 * click and a change. Out-of-range indexes are clamped, and replacing the items clears the choice.
 */
#include <QRadioButton>
#include <gtest/gtest.h>

#include "RadioGroup.h"

namespace {

TEST(RadioGroup, OnlyTheUserClickIsAClickAndIndexesAreClamped) {
  TRadioGroup rg("Режим", {"a", "b", "c"});
  std::vector<int> clicked, changed;
  QObject::connect(&rg, &TRadioGroup::itemClicked, [&](int i) { clicked.push_back(i); });
  QObject::connect(&rg, &TRadioGroup::itemChanged, [&](int i) { changed.push_back(i); });
  EXPECT_EQ(rg.ItemIndex(), -1);
  rg.setItemIndex(1);  // by code: a change, no click
  rg.button(2)->click();  // by the user
  EXPECT_EQ(clicked, std::vector<int>{2});
  EXPECT_EQ(changed, (std::vector<int>{1, 2}));
  // 7 lies past the last of three items, so it lands on 2, while -5 falls back to -1, no choice.
  rg.setItemIndex(7);
  EXPECT_EQ(rg.ItemIndex(), 2);
  rg.setItemIndex(-5);
  EXPECT_EQ(rg.ItemIndex(), -1);
  rg.setItems({"x", "y"});
  EXPECT_EQ(rg.count(), 2);
  EXPECT_EQ(rg.ItemIndex(), -1);
}

}  // namespace
