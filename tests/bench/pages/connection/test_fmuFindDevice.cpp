/*
 * Checks the find-device page against the emulated world. With one device registered, Read calls
 * FindDevice once and shows its port and rate. With no devices, every press replaces the memo with
 * the single not-found line, and the driver's port stays at 1.
 */
#include <QPlainTextEdit>
#include <gmock/gmock.h>

#include "PageFixture.h"
#include "fmuFindDevice.h"

using zentor::World;

class FindDevicePageTest : public PageTest {
 protected:
  QString MemoText(QWidget* page) { return Find<QPlainTextEdit>(page, "Memo")->toPlainText(); }
};

TEST_F(FindDevicePageTest, FoundShowsPortAndRate) {
  auto& w = World::instance();
  w.removeDevices();
  zentor::Device d;
  d.comNumber = 7;
  // baudRate holds an index, not a speed: index 9 appears in the memo as 921600.
  d.baudRate = 9;
  w.addDevice(d);
  auto* page = MakePageOnMain<TfmFindDevice>();
  ClearJournal();
  Click(page, "btnRead");
  EXPECT_EQ(Actions(), (Strings{"FindDevice()"}));
  EXPECT_EQ(MemoText(page), "Устройство найдено.\nПорт: COM7, Скорость: 921600");
  EXPECT_EQ(PanelText("edtResult"), "(0) Ошибок нет");
}

TEST_F(FindDevicePageTest, NotFoundLeavesOneLineEachTime) {
  World::instance().removeDevices();
  auto* page = MakePage<TfmFindDevice>();
  Find<QPlainTextEdit>(page, "Memo")->setPlainText("old\ntext");
  // Pressing twice shows the memo is replaced each time, not appended to; the preset two-line text
  // is gone after the first press.
  for (int i = 0; i < 2; ++i) {
    Click(page, "btnRead");
    EXPECT_EQ(MemoText(page), "Устройство не найдено.");
  }
  EXPECT_EQ(Driver().ComNumber(), 1);
}
