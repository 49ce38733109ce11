#include <gtest/gtest.h>

#include "Emulator.h"

using namespace zentor;

TEST(Descriptions, EveryCodeOfTheEmulatorHasItsText) {
  World& w = World::instance();
  w.reset();
  for (int code : {kOk, kNoLink, kInvalidValue, kEndOfData, kDocumentPrinting, kBadParam, kNotSupported, kPrinting,
                   kBusy, kEndOfTables, kEndOfDocuments})
    EXPECT_NE(w.describe(code), w.describe(123456)) << code;
  EXPECT_EQ(w.describe(kBusy), "Идет печать предыдущей команды");
}
