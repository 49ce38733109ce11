// Edge cases of the emulated register's helpers: the date of the first unsent document
// as the FN keeps it, the register's file writes, and texts in the FN's code page.
#include <gtest/gtest.h>

#include <cerrno>

#include "DurableFile.h"
#include "Emulator.h"
#include "TempDir.h"
#include "Zentor.h"
#include "behaviours/Files.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/TagCodec.h"

using namespace zentor;

namespace {

class BehaviourMendsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  void TearDown() override { SetDurableWriteFault({}); }
  TZentor d;

  // A report of the settlement state whose tag 1098 holds the bytes given.
  void keepCalculationState(int number, const std::string& firstUnsent) {
    FnDocumentInfo doc;
    doc.number = number;
    doc.type = kDocCalculationState;
    doc.tags = {fnUInt32Tag(1097, 1), TagRecord{1098, kTagUnixTime, firstUnsent, {}}};
    World::instance().device().state<FiscalStorage>().documents[number] = doc;
  }
};

TEST_F(BehaviourMendsTest, FirstUnsentDateReadsOnlyAWholeTime) {
  std::string noon;
  ASSERT_TRUE(encodeUnixTime(encodeDateTime(2026, 12, 15, 12, 30, 0), noon));
  struct Case {
    const char* name;
    std::string bytes;
    double date, time;
  };
  const Case cases[] = {
      {"whole", noon, encodeDateTime(2026, 12, 15).value, 0.5 + 30.0 / 1440.0},
      {"zero", std::string(4, '\0'), 0, 0},
      {"short", std::string("\x01\x02", 2), 0, 0},
      {"empty", std::string(), 0, 0},
  };
  int number = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keepCalculationState(++number, c.bytes);
    d.setDocumentNumber(number);
    ASSERT_EQ(d.FNFindDocument(), kOk);
    EXPECT_EQ(d.DocumentType(), kDocCalculationState);
    EXPECT_DOUBLE_EQ(d.Date2().value, c.date);
    EXPECT_NEAR(d.Time2().value, c.time, 1e-9);
  }
}

TEST_F(BehaviourMendsTest, UnixTimeReadsBackAsWritten) {
  const TDateTime when = encodeDateTime(2026, 12, 15, 9, 41, 7);
  std::string bytes;
  ASSERT_TRUE(encodeUnixTime(when, bytes));
  EXPECT_NEAR(decodeUnixTime(bytes).value, when.value, 0.5 / 86400.0);
  // Fewer than four bytes are no time: the first second of 1970.
  EXPECT_DOUBLE_EQ(decodeUnixTime(bytes.substr(0, 3)).value, 25569.0);
}

// A file already in its place counts as written even when its folder could not be synced;
// a failure before the rename leaves the old file.
TEST_F(BehaviourMendsTest, AWriteThatReplacedTheFileIsWritten) {
  TempDir dir;
  const std::string name = dir.path("archive.txt");
  writeAll(name, "old");
  SetDurableWriteFault([](EDurableWrite::TStage s) { return s == EDurableWrite::SyncFolder ? EIO : 0; });
  EXPECT_TRUE(writeWholeFile(name, "new"));
  EXPECT_EQ(readAll(name), "new");
  SetDurableWriteFault([](EDurableWrite::TStage s) { return s == EDurableWrite::Replace ? EIO : 0; });
  EXPECT_FALSE(writeWholeFile(name, "newer"));
  EXPECT_EQ(readAll(name), "new");
}

// Each character the code page lacks, and each malformed one, is one "?", and the tag's
// text is what its bytes hold.
TEST_F(BehaviourMendsTest, TextTagsKeepWhatCp866Holds) {
  struct Case {
    std::string utf8, bytes, text;
  };
  const Case cases[] = {
      {"Чай", "\x97\xa0\xa9", "Чай"},
      {"А€b", "\x80?b", "А?b"},
      {"А\x80", "\x80?", "А?"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const TagRecord t = fnStringTag(1030, c.utf8);
    EXPECT_EQ(t.bytes, c.bytes);
    EXPECT_EQ(tagText(t), c.text);
  }
}

}  // namespace
