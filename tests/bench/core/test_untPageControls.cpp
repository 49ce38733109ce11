// How TColumnFlow chooses its columns, apart from any widget.
#include <gtest/gtest.h>

#include "untPageControls.h"

namespace {

TFlowBlock FixedBlock(int MinWidth, int Height) {
  // The height ignores the column width.
  return {MinWidth, [Height](int) { return Height; }};
}

// A block whose text wraps: the wider its column, the lower it is.
TFlowBlock WrappingBlock(int MinWidth, int Area) {
  // Integer division: 40000 at width 205 gives 195, and at width 250 gives 160.
  return {MinWidth, [Area](int Width) { return Area / Width; }};
}

TEST(ColumnFlow, ChoosesTheLowestColumnsThatFit) {
  struct Case {
    const char* what;
    std::vector<TFlowBlock> blocks;
    int width, gap;
    std::vector<int> starts, widths;
    int height;
  };
  // Ten blocks can still be spread across columns, but eleven stay in one column, as the last two
  // cases show.
  const std::vector<TFlowBlock> ten(10, FixedBlock(10, 10));
  const std::vector<TFlowBlock> eleven(11, FixedBlock(10, 10));
  // Worked cases: at 300 with gap 10 the spare 290 splits 145 and 145, and at 301 it splits 145
  // and 146. At width 200 two blocks need 210, so one column is 50+10+50=110. In the tie case, two
  // columns reach 60, and so do three, so two win. For the wide memo, 400-10 gives 205 and 185,
  // and 40000/205 is 195. For the narrow memo, one column is 160+10+100=270.
  const Case cases[] = {
      {"no blocks", {}, 300, 10, {}, {}, 0},
      {"one block takes the width", {FixedBlock(100, 50)}, 300, 10, {0}, {300}, 50},
      {"a block wider than the width keeps its own", {FixedBlock(500, 50)}, 300, 10, {0}, {500}, 50},
      {"side by side, the spare width shared", {FixedBlock(100, 50), FixedBlock(100, 50)}, 300, 10, {0, 1}, {145, 145},
       50},
      {"the odd pixel to the last column", {FixedBlock(100, 50), FixedBlock(100, 50)}, 301, 10, {0, 1}, {145, 146}, 50},
      {"too narrow for two: one column", {FixedBlock(100, 50), FixedBlock(100, 50)}, 200, 10, {0}, {200}, 110},
      {"a tie goes to fewer columns",
       {FixedBlock(100, 60), FixedBlock(100, 20), FixedBlock(100, 30)},
       400, 10, {0, 1}, {195, 195}, 60},
      {"a column is as wide as its widest block",
       {FixedBlock(150, 40), FixedBlock(100, 40), FixedBlock(120, 200)},
       300, 10, {0, 2}, {160, 130}, 200},
      {"a wide memo is low enough beside the buttons", {WrappingBlock(100, 40000), FixedBlock(80, 100)}, 400, 10,
       {0, 1}, {205, 185}, 195},
      {"a narrow memo is lower above the buttons", {WrappingBlock(100, 40000), FixedBlock(80, 100)}, 250, 10, {0},
       {250}, 270},
      {"the search takes ten blocks", ten, 1000, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}, 10},
      {"more than ten stand in one column", eleven, 1000, 2, {0}, {1000}, 11 * 10 + 10 * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts holds the index of the first block in each column, and Widths holds each column's
    // width.
    const TFlowColumns chosen = ChooseFlowColumns(c.blocks, c.width, c.gap);
    EXPECT_EQ(chosen.Starts, c.starts);
    EXPECT_EQ(chosen.Widths, c.widths);
    EXPECT_EQ(chosen.Height, c.height);
  }
}

}  // namespace
