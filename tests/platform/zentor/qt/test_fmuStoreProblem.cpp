// The programs' window for a register whose memory cannot be kept: it names the file and
// the record, and does what the user chooses (stop with the file untouched, start a fresh
// register with the old file kept aside, or go on with a register that changes nothing).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <thread>

#include "../StoreTesting.h"
#include "Emulator.h"
#include "FileSizeLimit.h"
#include "TestDialogs.h"
#include "Zentor.h"
#include "fmuStoreProblem.h"

using namespace zentor;
using ::testing::HasSubstr;

namespace {

class StoreProblemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::instance().reset();
    path = (folder.path() + "/register.db").toStdString();
  }
  void TearDown() override {
    StopWatchingRegisterStore();
    World::instance().reset();
  }
  // A store of one saved setting whose file is then not a database at all.
  void damagedStore() {
    ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
    {
      TZentor d;
      d.setTimeout(250);
      ASSERT_EQ(d.SaveParams(), kOk);
    }
    World::instance().reset();
    storetest::spoil(path, 0, std::string(100, '\x5A'));
  }
  // Answers the window by clicking one of its buttons; keeps what it said.
  void answer(const char* button) {
    dialogs.onExec = [this, button](QDialog* dialog) {
      auto* label = dialog->findChild<QLabel*>("lblProblem");
      shown = label ? label->text() : QString();
      auto* b = dialog->findChild<QPushButton*>(button);
      freshOffered = !dialog->findChild<QPushButton*>("btnFreshRegister")->isHidden();
      if (!b || b->isHidden()) return int(QDialog::Rejected);
      b->click();
      return dialog->result();
    };
  }

  QTemporaryDir folder;
  std::string path;
  TTestDialogs dialogs;
  QString shown;
  bool freshOffered = false;
};

TEST_F(StoreProblemTest, ADamagedStoreIsKeptAndTheProgramStopsWhenAsked) {
  damagedStore();
  const std::string before = readAll(path);
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Damaged);
  answer("btnStop");
  EXPECT_FALSE(CheckRegisterStore());
  EXPECT_THAT(dialogs.executed, ::testing::ElementsAre("fmStoreProblem"));
  EXPECT_THAT(shown.toStdString(), HasSubstr(path));
  EXPECT_THAT(shown.toStdString(), HasSubstr("Не читается: файл целиком"));
  EXPECT_TRUE(freshOffered);
  World::instance().closeStore();
  EXPECT_EQ(readAll(path), before);
}

TEST_F(StoreProblemTest, AFreshRegisterKeepsTheDamagedFileAsideAndSaysWhere) {
  damagedStore();
  const std::string before = readAll(path);
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Damaged);
  answer("btnFreshRegister");
  EXPECT_TRUE(CheckRegisterStore());
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Open);
  EXPECT_EQ(readAll(path + ".unreadable-1"), before);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_THAT(dialogs.messages[0].text.toStdString(), HasSubstr(path + ".unreadable-1"));
  TZentor d;
  EXPECT_EQ(d.GetECRStatus(), kOk);
}

// An FN counter that disagrees with its stored documents names the FN, and the file stays.
TEST_F(StoreProblemTest, ADamagedFnCounterNamesTheFn) {
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
  {
    TZentor d;
    ASSERT_EQ(storetest::sellOne(d, 100), kOk);
  }
  World::instance().reset();
  ASSERT_TRUE(storetest::putFnCounter(path, 1));
  const std::string before = readAll(path);
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Damaged);
  answer("btnStop");
  EXPECT_FALSE(CheckRegisterStore());
  EXPECT_THAT(shown.toStdString(), HasSubstr("Не читается: ФН\n"));
  World::instance().closeStore();
  EXPECT_EQ(readAll(path), before);
}

// What "Новая ККТ" does with the driver's settings: they are kept where they can be read,
// and the window says they start anew where they cannot (the whole file, or the settings).
TEST_F(StoreProblemTest, TheWindowSaysWhetherAFreshRegisterKeepsTheSettings) {
  struct Case {
    const char* damaged;  // "": the whole file
    bool kept;
  };
  for (const Case& c : {Case{"", false}, Case{"settings", false}, Case{"registers", true}}) {
    SCOPED_TRACE(c.damaged);
    path = (folder.path() + "/" + c.damaged + "register.db").toStdString();
    if (*c.damaged) {
      ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
      {
        TZentor d;
        d.setSumm1(Currency::fromUnits(200));
        ASSERT_EQ(d.CashIncome(), kOk);
        d.setTimeout(250);
        ASSERT_EQ(d.SaveParams(), kOk);
      }
      World::instance().reset();
      ASSERT_TRUE(storetest::sqlOn(path, std::string("UPDATE states SET value=x'0900' WHERE key='") + c.damaged + "'"));
    } else {
      damagedStore();
    }
    ASSERT_EQ(World::instance().openStore(path), World::StoreState::Damaged);
    answer("btnStop");
    EXPECT_FALSE(CheckRegisterStore());
    EXPECT_EQ(shown.contains("Настройки драйвера сохранятся."), c.kept) << shown.toStdString();
    EXPECT_EQ(shown.contains("драйвер начнёт с исходных (COM1, 115200 бод)"), !c.kept);
    World::instance().reset();
  }
}

// The parts of a receipt left open, kept since a program may end while one is, are named as
// the user knows them when one cannot be read.
TEST_F(StoreProblemTest, TheWindowNamesThePartsOfAnOpenReceipt) {
  struct Case {
    const char* key;
    const char* name;
  };
  for (const Case& c : {Case{kReceiptKey, "открытый чек"}, Case{kFnReceiptKey, "позиции открытого чека"},
                        Case{kFiscalTagsKey, "реквизиты открытого чека"},
                        Case{kMarkingKey, "коды маркировки открытого чека"}}) {
    SCOPED_TRACE(c.key);
    ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
    answer("btnStop");
    WatchRegisterStore();
    World& w = World::instance();
    w.recordUnreadable(w.device(), c.key, 0, "database disk image is malformed");
    QApplication::processEvents();
    EXPECT_THAT(shown.toStdString(), HasSubstr(std::string("Не читается: ") + c.name));
    StopWatchingRegisterStore();
    World::instance().reset();
  }
}

TEST_F(StoreProblemTest, AnUnwritableStoreGoesOnChangingNothing) {
  std::filesystem::create_directory(path);
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Unwritable);
  answer("btnContinue");
  EXPECT_TRUE(CheckRegisterStore());
  EXPECT_FALSE(freshOffered);
  EXPECT_THAT(shown.toStdString(), HasSubstr("не может быть записана"));
  EXPECT_THAT(shown.toStdString(), HasSubstr(path));
  TZentor d;
  d.setSumm1(Currency::fromUnits(50));
  EXPECT_EQ(d.CashIncome(), kStoreFailed);
}

// A problem found later, on a worker's thread, shows the same window once the GUI thread
// gets to it, naming the record.
TEST_F(StoreProblemTest, AProblemFoundLaterShowsTheWindowOnTheGuiThread) {
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
  answer("btnFreshRegister");
  WatchRegisterStore();
  std::thread worker([] {
    World& w = World::instance();
    w.recordUnreadable(w.device(), "fiscalStorage", 5, "database disk image is malformed");
  });
  worker.join();
  EXPECT_TRUE(dialogs.executed.empty());
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Damaged);
  QApplication::processEvents();
  EXPECT_THAT(dialogs.executed, ::testing::ElementsAre("fmStoreProblem"));
  EXPECT_THAT(shown.toStdString(), HasSubstr("Не читается: документ ФН № 5"));
  EXPECT_THAT(shown.toStdString(), HasSubstr("database disk image is malformed"));
  EXPECT_EQ(World::instance().storeState(), World::StoreState::Open);
  EXPECT_TRUE(std::filesystem::exists(path + ".unreadable-1"));
}

// The window gives the reason in Russian: for a file the user may not write, a file grown
// past the size the system allows it (as a full disk does), a file, or a part of it,
// written by a newer version, and a value changed under its checksum.
struct ReasonCase {
  const char* name;
  std::function<void(const std::string& path)> make;  // after a sale was kept at path
  bool refusedWriting;                                   // opened by a user the file refuses
  std::function<void()> inRun;                           // what the run does once the store is open
  std::string reason;
};

class StoreProblemReason : public StoreProblemTest, public ::testing::WithParamInterface<ReasonCase> {
 protected:
  // Opens the store, runs what the case does and answers the window: what it showed.
  std::string windowText() {
    World::instance().openStore(path);
    if (GetParam().inRun) GetParam().inRun();
    answer("btnStop");
    CheckRegisterStore();
    return shown.toStdString();
  }
};

TEST_P(StoreProblemReason, IsInRussian) {
  ASSERT_EQ(World::instance().openStore(path), World::StoreState::Open);
  {
    TZentor d;
    ASSERT_EQ(storetest::sellOne(d, 100), kOk);
  }
  World::instance().reset();
  GetParam().make(path);
  std::string text;
  if (!GetParam().refusedWriting) {
    text = windowText();
  } else {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = storetest::runChildRefusedWriting([&] {
      const std::string shownThere = windowText();
      return write(out[1], shownThere.data(), shownThere.size()) == static_cast<ssize_t>(shownThere.size()) ? 0 : 3;
    });
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    ASSERT_EQ(storetest::childExit(child), 0);
  }
  EXPECT_THAT(text, HasSubstr("\nПричина: " + GetParam().reason + "\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, StoreProblemReason,
    ::testing::Values(
        ReasonCase{"ReadOnlyFile",
                   [](const std::string& path) {
                     namespace fs = std::filesystem;
                     fs::permissions(fs::path(path).parent_path(), fs::perms::all);
                     fs::remove(path + ".lock");
                     fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                   },
                   true, nullptr, "файл только для чтения"},
        // The store's log may not grow past what it holds now.
        ReasonCase{"FileOverTheSizeLimit", [](const std::string&) {}, false,
                   [] {
                     TZentor d;
                     ASSERT_EQ(storetest::sellOne(d, 100), kOk);
                     const std::string log = World::instance().storePath() + "-wal";
                     TFileSizeLimit limit(std::filesystem::file_size(log));
                     d.setSumm1(Currency::fromUnits(100));
                     EXPECT_EQ(d.CashIncome(), kStoreFailed);
                   },
                   "файл слишком велик"},
        ReasonCase{"NewerStore",
                   [](const std::string& path) { ASSERT_TRUE(storetest::sqlOn(path, "PRAGMA user_version=3")); },
                   false, nullptr, "файл записан более новой версией программы (форма 3), эта версия читает формы до 2"},
        ReasonCase{"NewerFormOfAPart",
                   [](const std::string& path) {
                     ASSERT_TRUE(storetest::putStored(path, "registers", std::string("\x09\x00", 2)));
                   },
                   false, nullptr, "запись в форме, которую эта программа не читает"},
        ReasonCase{"ChangedByte",
                   [](const std::string& path) {
                     ASSERT_TRUE(storetest::changeStored(path, "fiscalStorage", 1, "\x02", "\x03"));
                   },
                   false, nullptr, "значение изменено: его контрольная сумма не сходится"}),
    [](const ::testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

}  // namespace
