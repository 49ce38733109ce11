/*
 * Checks ReadModelParamValue, which looks up the number in ModelParamNumber and fills
 * ModelParamValue (a variant) and ModelParamDescription. Numbers 1 to 57 and 71 to 73 answer. The
 * values come from the device's modelParams table, so a test can edit that table and read the
 * change back. Any other number returns an error and leaves the value empty.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/ModelParams.h"
#include "behaviours/Tables.h"

using namespace zentor;

class ModelParamsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  TZentor d;

  // Reads one parameter, reporting the number with any failure, and returns the value even when
  // the read fails.
  TVariant param(int n) {
    d.setModelParamNumber(n);
    EXPECT_EQ(d.ReadModelParamValue(), kOk) << n;
    return d.ModelParamValue();
  }
};

TEST_F(ModelParamsTest, EveryGetterParameterHasItsKind) {
  // 72 and 73 are beyond the loop's 57, so only the entries up to 57 are checked for an integer
  // inside the loop; 72 is checked afterwards.
  const int numbers[] = {12, 24, 25, 27, 29, 30, 32, 36, 37, 38, 39, 53, 55, 72, 73};
  for (int n = 1; n <= 57; ++n) {
    const bool isNumber = std::find(std::begin(numbers), std::end(numbers), n) != std::end(numbers);
    const TVariant v = param(n);
    EXPECT_FALSE(d.ModelParamDescription().empty()) << n;
    if (isNumber) {
      EXPECT_TRUE(std::holds_alternative<int64_t>(v)) << n;
    }
  }
  for (int n : {1, 4, 28, 34, 71}) EXPECT_TRUE(std::holds_alternative<bool>(param(n))) << n;
  EXPECT_TRUE(std::holds_alternative<int64_t>(param(72)));
}

TEST_F(ModelParamsTest, TableNumbersAndModel) {
  EXPECT_EQ(std::get<int64_t>(param(72)), kFSTable);
  EXPECT_EQ(std::get<int64_t>(param(73)), kOFDTable);
  EXPECT_EQ(std::get<bool>(param(28)), false);
  EXPECT_EQ(std::get<bool>(param(71)), true);

  World::instance().reset();
  // Model 32 is read from the device's modelId, here set to 19 after a fresh reset.
  World::instance().device().modelId = 19;
  TZentor e;
  e.setModelParamNumber(32);
  ASSERT_EQ(e.ReadModelParamValue(), kOk);
  EXPECT_EQ(variantToText(e.ModelParamValue()), "19");
}

TEST_F(ModelParamsTest, TestsCanChangeAValue) {
  // The next read returns the edited table entry, so values are not cached in TZentor.
  modelParams(World::instance().device()).params[28].value = true;
  EXPECT_EQ(std::get<bool>(param(28)), true);
}

TEST_F(ModelParamsTest, UnknownNumberAnswersAnErrorAndAnEmptyValue) {
  // A successful read comes first, so the empty value checked below shows that each failed read
  // cleared it.
  param(72);
  // 0 and 58 lie just outside 1 to 57, 70 lies just below 71, and 1000 and -1 are far out.
  for (int n : {0, 58, 70, 1000, -1}) {
    d.setModelParamNumber(n);
    EXPECT_NE(d.ReadModelParamValue(), kOk) << n;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(d.ModelParamValue())) << n;
  }
}
