/*
 * Tests the date-and-time page against the emulated device by replacing the page's clock with a
 * queue of fixed times, so each test decides what every reading of "now" returns. Each test clicks
 * page buttons, then checks the journaled driver actions, the date-time the device ends up
 * holding, the result panel and the clock label. SetUp clears the journal after building the page,
 * so only the actions of the test itself reach Actions().
 */
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>
#include <QTimer>
#include <deque>

#include "DateNames.h"
#include "PageFixture.h"
#include "behaviours/Status.h"
#include "fmuDateTime.h"

using namespace zentor;

namespace {

class DateTimePageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePageOnMain<TfmDateTime>();
    // Each reading of the computer's clock takes the next time; the last one stays.
    page->Now = [this] {
      const QDateTime t = clock.front();
      // Keeping the last entry means extra readings repeat the final time instead of calling
      // front() on an empty deque. With two entries, the first call returns the first time and
      // pops it, and every later call returns the second.
      if (clock.size() > 1) clock.pop_front();
      return t;
    };
    // Cleared after the page is built, so anything the page sent while being created does not show
    // in Actions().
    ClearJournal();
  }
  EcrStatus& ecr() { return World::instance().device().state<EcrStatus>(); }

  TfmDateTime* page = nullptr;
  // The single default entry makes every reading return 2026-12-14 10:20:30 unless a test replaces
  // the queue.
  std::deque<QDateTime> clock{QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30))};
};

// These buttons only copy the page clock into the pickers, so no driver action and no result text
// appear.
TEST_F(DateTimePageTest, PickersFromTheComputerClockWithoutTheDriver) {
  Click(page, "btnCurrentDate");
  Click(page, "btnCurrentTime");
  EXPECT_EQ(Find<QDateEdit>(page, "dtpDate")->date(), QDate(2026, 12, 14));
  EXPECT_EQ(Find<QTimeEdit>(page, "dtpTime")->time(), QTime(10, 20, 30));
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(PanelText("edtResult"), "");  // no action bracket either
}

TEST_F(DateTimePageTest, SetConfirmDateAndSetTime) {
  Find<QDateEdit>(page, "dtpDate")->setDate(QDate(2027, 1, 2));
  Find<QTimeEdit>(page, "dtpTime")->setTime(QTime(8, 9, 10));
  Click(page, "btnSetDate");
  Click(page, "btnConfirmDate");
  Click(page, "btnSetTime");
  // Date is set again before each of SetDate and ConfirmDate. Time travels as a date-time on
  // 1899-12-30 with only its time part used. The device then holds the date from one command and
  // the time from the other.
  EXPECT_EQ(Actions(), (Strings{"Date=2027-01-02 00:00:00.000", "SetDate()", "Date=2027-01-02 00:00:00.000",
                                "ConfirmDate()", "Time=1899-12-30 08:09:10.000", "SetTime()"}));
  EXPECT_EQ(valueText(PropType::DateTime, *ecr().dateTime), "2027-01-02 08:09:10.000");

  // Results are left to the panel: a second confirmation fails there.
  Click(page, "btnConfirmDate");
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
}

TEST_F(DateTimePageTest, CurrentDateTimeSetAcrossMidnightSendsTheNewDateBeforeTheTime) {
  // The first reading is 2026-12-31, which is set and confirmed. The second reading falls on
  // 2027-01-01, a different date, so that date is set and confirmed again before the time
  // 00:00:00.100 from the same reading is sent.
  clock = {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 900)), QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 100))};
  Click(page, "btnSetCurrentDateTime");
  EXPECT_EQ(Actions(), (Strings{"Date=2026-12-31 00:00:00.000", "SetDate()", "Date=2026-12-31 00:00:00.000",
                                "ConfirmDate()", "Date=2027-01-01 00:00:00.000", "SetDate()",
                                "Date=2027-01-01 00:00:00.000", "ConfirmDate()", "Time=1899-12-30 00:00:00.100",
                                "SetTime()"}));
  EXPECT_EQ(valueText(PropType::DateTime, *ecr().dateTime), "2027-01-01 00:00:00.100");
}

TEST_F(DateTimePageTest, CurrentDateTimeOnOneDaySendsTheDateOnce) {
  // Both readings fall on one day, so the date goes once and the time comes from the second
  // reading (10:20:31, not 10:20:30).
  clock = {QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)), QDateTime(QDate(2026, 12, 14), QTime(10, 20, 31))};
  Click(page, "btnSetCurrentDateTime");
  EXPECT_EQ(Actions(), (Strings{"Date=2026-12-14 00:00:00.000", "SetDate()", "Date=2026-12-14 00:00:00.000",
                                "ConfirmDate()", "Time=1899-12-30 10:20:31.000", "SetTime()"}));
}

TEST_F(DateTimePageTest, CurrentDateTimeStopsAtTheFirstFailure) {
  // The first ConfirmDate returns 51, so SetTime is never called and the error shows only in the
  // panel, with no message box.
  World::instance().script("ConfirmDate", {51});
  Click(page, "btnSetCurrentDateTime");
  EXPECT_EQ(Calls(), (Strings{"SetDate", "ConfirmDate"}));
  EXPECT_TRUE(TestDialogs.messages.empty());
  EXPECT_EQ(PanelText("edtResult"), "(51) Некорректный параметр в команде");
}

TEST_F(DateTimePageTest, ClockLabelEverySecond) {
  auto* timer = Find<QTimer>(page, "Timer");
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 1000);
  // Called directly instead of waiting a second for the timer. The time format depends on the
  // system locale, so only its digits are checked, not their separators.
  page->TimerTimer();
  const QString text = Find<QLabel>(page, "lblDateTime")->text();
  EXPECT_TRUE(text.startsWith(LocaleDateText(QDate(2026, 12, 14), QLocale::ShortFormat, QLocale::system()) + "  ")) << text.toStdString();
  EXPECT_TRUE(text.contains("10") && text.contains("20") && text.contains("30")) << text.toStdString();
  EXPECT_TRUE(Find<QLabel>(page, "lblDateTime")->alignment() & Qt::AlignRight);
}

}  // namespace
