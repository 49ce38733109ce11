// The reset, programming and authorisation pages.
#include <QComboBox>
#include <QSettings>

#include "PageFixture.h"
#include "behaviours/ServiceCommands.h"
#include "behaviours/Status.h"
#include "fmuAuthKey.h"
#include "fmuResetSettings.h"
#include "fmuWriteSerial.h"

using namespace zentor;

namespace {

class ServicePagesTest : public PageTest {
 protected:
  // The simulated device's service state, where these tests read what each command changed.
  ServiceState& service() { return World::instance().device().state<ServiceState>(); }
};

TEST_F(ServicePagesTest, ResetButtonsCallTheirMethodAlone) {
  auto* page = MakePageOnMain<TfmResetSettings>();
  struct Case {
    const char* button;
    const char* method;
    const char* result;
  } cases[] = {
      {"btnResetSettings", "ResetSettings()", "(0) Ошибок нет"},
      {"btnResetSummary", "ResetSummary()", "(0) Ошибок нет"},
      {"btnInitEEPROM", "InitEEPROM()", "(55) Команда не поддерживается устройством"},
  };
  // Each button must produce its one method and no property write. The simulated device answers
  // InitEEPROM with 55. Only ResetSettings is counted, so the counter is 1 after the loop.
  for (const auto& c : cases) {
    ClearJournal();
    Click(page, c.button);
    EXPECT_EQ(Actions(), (Strings{c.method})) << c.button;
    EXPECT_EQ(PanelText("edtResult"), c.result) << c.button;
  }
  EXPECT_EQ(service().settingsResets, 1);
}

TEST_F(ServicePagesTest, SerialNumberAndPointPosition) {
  auto* page = MakePageOnMain<TfmWriteSerial>();
  EXPECT_EQ(Edit(page, "edtSerialNumber")->text(), "0");
  EXPECT_EQ(Edit(page, "edtSerialNumber")->maxLength(), 16);
  // The leading zeros survive, because the serial number is sent as the typed text.
  Edit(page, "edtSerialNumber")->setText("0012345678");
  ClearJournal();
  Click(page, "btnSetSerialNumber");
  EXPECT_EQ(Actions(), (Strings{"SerialNumber=0012345678", "SetSerialNumber()"}));
  EXPECT_EQ(World::instance().device().state<EcrStatus>().serialNumber, "0012345678");

  auto* combo = Find<QComboBox>(page, "cbPointPosition");
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), "0");
  ClearJournal();
  // The first click sends the default index 0 as False; after the change, index 1 goes as True.
  Click(page, "btnSetPointPosition");
  combo->setCurrentIndex(1);
  Click(page, "btnSetPointPosition");
  EXPECT_EQ(Actions(),
            (Strings{"PointPosition=False", "SetPointPosition()", "PointPosition=True", "SetPointPosition()"}));
}

TEST_F(ServicePagesTest, ServiceCentrePassword) {
  auto* page = MakePageOnMain<TfmWriteSerial>();
  Edit(page, "edtNewSCPassword")->setText("12345678");
  ClearJournal();
  Click(page, "btnSetSCPassword");
  // The current-password edit is left untouched here and goes out as 0, ahead of the new password.
  EXPECT_EQ(Actions(), (Strings{"SCPassword=0", "NewSCPassword=12345678", "SetSCPassword()"}));
  EXPECT_EQ(service().scPassword, 12345678);
}

TEST_F(ServicePagesTest, APasswordThatIsNoIntegerWritesNothing) {
  auto* page = MakePageOnMain<TfmWriteSerial>();
  Edit(page, "edtNewSCPassword")->setText("12a");
  ClearJournal();
  // Text that is no integer stops the command before any property is written, and the page reports
  // it in a dialog.
  Click(page, "btnSetSCPassword");
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(TestDialogs.texts(), QStringList{"'12a' не является допустимым целым числом"});
}

TEST_F(ServicePagesTest, PasswordsAndKeyAreMaskedAndNeverStored) {
  {
    TfmMain main(TPageTree{{"Test", true, {{"Программирование", &CreatePage<TfmWriteSerial>},
                                            {"Авторизация", &CreatePage<TfmAuthKey>}}}});
    auto* serial = main.Pages()->PageByClass<TfmWriteSerial>();
    auto* auth = main.Pages()->PageByClass<TfmAuthKey>();
    // Each secret edit is checked for masking and then given a value, so the saved settings
    // checked below would hold its key if it were stored.
    for (auto* e : {Edit(serial, "edtSCPassword"), Edit(serial, "edtNewSCPassword"), Edit(auth, "edtAuthKey")}) {
      EXPECT_EQ(e->echoMode(), QLineEdit::Password) << e->objectName().toStdString();
      e->setText("31415926");
    }
    Edit(serial, "edtSerialNumber")->setText("777");
  }  // the main window saves its inputs
  // The application's native settings are read back once the window is gone. The substrings match
  // the edits' object names, so any key containing Password or AuthKey fails the test.
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, REGSTR_ORGANIZATION, REGSTR_APPLICATION);
  const QString all = settings.allKeys().join(' ');
  EXPECT_TRUE(all.contains("edtSerialNumber")) << all.toStdString();
  EXPECT_FALSE(all.contains("Password")) << all.toStdString();
  EXPECT_FALSE(all.contains("AuthKey")) << all.toStdString();
}

TEST_F(ServicePagesTest, AKeyWrittenIsClearedAKeyRefusedStays) {
  auto* page = MakePageOnMain<TfmAuthKey>();
  const QString key = "00112233445566778899AABBCCDDEEFF";
  Edit(page, "edtAuthKey")->setText(key);
  ClearJournal();
  Click(page, "btnWriteAuthKey");
  // The 32 hex digits arrive on the device as 16 bytes, and a successful write empties the edit.
  EXPECT_EQ(Actions(), (Strings{"AuthKey=" + key.toStdString(), "WriteAuthKey()"}));
  EXPECT_EQ(Edit(page, "edtAuthKey")->text(), "");
  EXPECT_EQ(service().authKey.size(), 16u);

  // Written once: a second write is refused and the key stays for a rewrite.
  Edit(page, "edtAuthKey")->setText(key);
  // The device accepts one write only. This second write fails and the edit keeps the key, so that
  // Rewrite can send it.
  Click(page, "btnWriteAuthKey");
  EXPECT_EQ(Edit(page, "edtAuthKey")->text(), key);
  ClearJournal();
  Click(page, "btnRewriteAuthKey");
  EXPECT_EQ(Actions(), (Strings{"AuthKey=" + key.toStdString(), "RewriteAuthKey()"}));
  EXPECT_EQ(Edit(page, "edtAuthKey")->text(), "");

  ClearJournal();
  Click(page, "btnResetAuthKey");
  EXPECT_EQ(Actions(), (Strings{"ResetAuthKey()"}));
  EXPECT_TRUE(service().authKey.empty());
}

TEST_F(ServicePagesTest, AnEmptyKeyIsSentAsItIs) {
  auto* page = MakePageOnMain<TfmAuthKey>();
  ClearJournal();
  Click(page, "btnWriteAuthKey");
  // The page makes no check of its own: the empty text is written and the device answers -3.
  EXPECT_EQ(Actions(), (Strings{"AuthKey=", "WriteAuthKey()"}));
  EXPECT_EQ(PanelText("edtResult"), "(-3) Некорректное значение параметра");
}

}  // namespace
