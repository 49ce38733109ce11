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

// One code, one meaning: a second behaviour giving a code another text is refused, and a
// test's replaced text lasts until the next reset.
TEST(Descriptions, ACodeKeepsOneTextAndResetRestoresIt) {
  World& w = World::instance();
  w.reset();
  EXPECT_THROW(w.addDescription(kBusy, "something else"), std::logic_error);
  EXPECT_NO_THROW(w.addDescription(kBusy, "Идет печать предыдущей команды"));
  w.setDescription(kBusy, "scripted");
  EXPECT_EQ(w.describe(kBusy), "scripted");
  w.reset();
  EXPECT_EQ(w.describe(kBusy), "Идет печать предыдущей команды");
}
