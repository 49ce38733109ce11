// Work queued on the window's thread that calls the driver (a worker page's end, the
// firmware page's status poll) waits while another page's action runs: nothing of another
// page reaches the driver between an action's first and last call, and the work still
// runs once the action has ended.
#include <QSpinBox>
#include <QTimer>
#include <algorithm>

#include "../pages/receipts/ClickLater.h"
#include "PageFixture.h"
#include "TempDir.h"
#include "behaviours/Status.h"
#include "fmuFirmwareUpdate.h"
#include "fmuTest.h"
#include "fmuTestReceipt.h"

using namespace zentor;

namespace {

// Every entry of the journal, reads included ("Name?"), in order.
Strings JournalTexts() {
  Strings out;
  for (const JournalEntry& e : World::instance().journal().entries()) out.push_back(e.text());
  return out;
}

// "Тест" runs on its worker and a firmware update is being polled when "Тестовый чек"
// (3 sales of 300 lines) starts; "Тест" is stopped at the receipt's first sale, so its end
// (which closes the link) comes while the receipt prints.
TEST_F(PageTest, AWorkersEndAndAPollWaitForAnotherPagesAction) {
  World::instance().nowMs = [] { return int64_t{1000}; };  // the update never ends by itself
  EcrStatus& status = World::instance().device().state<EcrStatus>();
  status.ecrMode = 4;  // USB, shift closed: the update starts without a question
  status.portNumber = 2;
  TempDir dir;
  const std::string image = dir.path("upd_app.bin");
  writeAll(image, "firmware image");

  auto* receipt = MakePageOnMain<TfmTestReceipt>();
  auto* firmware = MakePage<TfmFirmwareUpdate>();
  Edit(firmware, "edtFileName")->setText(QString::fromStdString(image));
  Click(firmware, "btnUpdateFirmware");
  auto* poll = Find<QTimer>(firmware, "Timer");
  ASSERT_TRUE(poll->isActive());
  poll->setInterval(0);  // a poll on every pass of the window, so one falls inside the receipt

  auto* stress = MakePage<TfmTest>();
  Edit(stress, "edtCount")->setText("0");  // endless
  Click(stress, "btnStart");
  ASSERT_TRUE(stress->Running());

  Find<QSpinBox>(receipt, "seSaleCount")->setValue(3);
  Find<QSpinBox>(receipt, "seLineCount")->setValue(300);
  ClickWhen(stress, "btnStop", [] { return std::ranges::count(Calls(), "Sale") > 0; });
  ClearJournal();
  Click(receipt, "btnTestReceipt");
  ASSERT_TRUE(WaitFor([&] { return !stress->Running(); }));

  const Strings entries = JournalTexts();
  const auto first = std::ranges::find(entries, "LockPort()");
  const auto last = std::find(first, entries.end(), "UnlockPort()");
  ASSERT_NE(last, entries.end());
  EXPECT_EQ(std::count(first, last, "Sale()"), 3);
  EXPECT_EQ(std::count(first, last, "Disconnect()"), 0);
  EXPECT_EQ(std::count(first, last, "UpdateFirmwareStatus?"), 0);
  // Both ran once the receipt had ended.
  ASSERT_TRUE(WaitFor([] { return std::ranges::count(JournalTexts(), "UpdateFirmwareStatus?") > 0; }));
  const Strings after = JournalTexts();
  const auto end = std::ranges::find(after, "UnlockPort()");
  EXPECT_EQ(std::count(end, after.end(), "Disconnect()"), 1);
  EXPECT_GT(std::count(end, after.end(), "UpdateFirmwareStatus?"), 0);
  EXPECT_TRUE(Find<QWidget>(stress, "btnStart")->isEnabled());
}

}  // namespace
