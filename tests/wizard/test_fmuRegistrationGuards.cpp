// A registration job on an FN that cannot take it stops before anything is written, with the
// way on; the preview shows the FN that is in the register.
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

#include "WizardFixture.h"
#include "WizardJournal.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Wizard.h"
#include "fmuFiscalizationBefore.h"
#include "fmuSelectWorkType.h"
#include "untDriverObject.h"

namespace {

using zentor::World;

zentor::FiscalStorage& FN() { return Register().state<zentor::FiscalStorage>(); }

const QString kEmulatorNote =
    "Эмулятор ККТ: новая ККТ уже зарегистрирована. Новый ФН устанавливает кнопка \"Установить новый ФН\" в "
    "настройках драйвера.";

class RegistrationGuardTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Start();
  }
  // The FN in one of its states: registered (the emulated register as it comes), fresh, or
  // with its archive closed.
  enum TFN { fnRegistered, fnFresh, fnClosed };
  void PutFN(TFN state) {
    if (state == fnRegistered) return;
    zentor::replaceFN(Register(), "9999078900004444");
    if (state == fnClosed) FN().status.lifeState = 7;
  }
};

TEST_F(RegistrationGuardTest, JobPageRefusesAJobTheFNCannotTake) {
  const struct {
    int job;
    TFN fn;
    QString text;  // empty: the job goes on
  } cases[] = {
      {0, fnRegistered,
       "ККТ уже зарегистрирована: ФН в фискальном режиме.\n"
       "Чтобы изменить параметры регистрации, выберите \"Перерегистрация ККТ без замены ФН\".\n"
       "Чтобы зарегистрировать ККТ с новым ФН, закройте архив ФН (\"Закрытие архива ФН\"), установите новый ФН и "
       "выберите \"Регистрация новой ККТ\" или \"Перерегистрация ККТ с заменой ФН\".\n" +
           kEmulatorNote},
      {2, fnRegistered,
       "ФН не заменен: установленный ФН уже в фискальном режиме.\n"
       "Чтобы изменить параметры регистрации без замены ФН, выберите \"Перерегистрация ККТ без замены ФН\".\n"
       "Чтобы зарегистрировать ККТ с новым ФН, закройте архив ФН (\"Закрытие архива ФН\"), установите новый ФН и "
       "выберите \"Регистрация новой ККТ\" или \"Перерегистрация ККТ с заменой ФН\".\n" +
           kEmulatorNote},
      {1, fnFresh,
       "ФН еще не зарегистрирован: перерегистрация без замены ФН невозможна.\n"
       "Выберите \"Регистрация новой ККТ\" или, если ККТ была зарегистрирована с прежним ФН, "
       "\"Перерегистрация ККТ с заменой ФН\"."},
      {1, fnClosed,
       "Архив ФН закрыт: регистрация на этом ФН невозможна.\n"
       "Установите новый ФН и выберите \"Регистрация новой ККТ\" или \"Перерегистрация ККТ с заменой ФН\".\n" +
           kEmulatorNote},
      {0, fnFresh, {}},
      {2, fnFresh, {}},
      {1, fnRegistered, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.job) + " " + std::to_string(c.fn));
    World::instance().reset();
    PutFN(c.fn);
    const int documents = FN().status.documentNumber;
    GoTo<TfmSelectWorkType>();
    OnPage<QListWidget>("listBox")->setCurrentRow(c.job);
    TestDialogs.messages.clear();
    Controller().NextPageClass = "TfmSelectWorkType";
    ClearJournal();
    ClickNext();
    if (c.text.isEmpty()) {
      EXPECT_TRUE(TestDialogs.texts().isEmpty()) << TestDialogs.texts().join("|").toStdString();
      EXPECT_NE(ShownClass(), "TfmSelectWorkType");
      continue;
    }
    EXPECT_EQ(TestDialogs.texts(), QStringList{c.text});
    EXPECT_EQ(ShownClass(), "TfmSelectWorkType");
    // The FN was asked, nothing was written, the link is closed.
    EXPECT_EQ(Actions(), (Strings{"FNGetStatus()", "Disconnect()"}));
    EXPECT_EQ(FN().status.documentNumber, documents);
  }
}

// However the wizard reached the preview (back from a later page, another job chosen before
// the FN changed), "Далее >" there asks the FN first and writes nothing it would refuse.
TEST_F(RegistrationGuardTest, PreviewWritesNothingOnARegisteredFN) {
  auto& P = Controller().RegParams;
  ClearRegParams(P);
  P.FirstTime = true;
  P.FFD = 2;
  P.INN = "7701234560";
  P.User = "ООО Ромашка";
  GoTo<TfmFiscalizationBefore>();
  const auto registrations = FN().registrations.size();
  const std::string user = Table(zentor::kFSTable).strAt(1, 7);
  ClearJournal();
  ClickNext();
  EXPECT_EQ(ShownClass(), "TfmFiscalizationBefore");
  ASSERT_EQ(TestDialogs.texts().size(), 1);
  EXPECT_TRUE(TestDialogs.texts()[0].startsWith("ККТ уже зарегистрирована: ФН в фискальном режиме.\n"));
  EXPECT_TRUE(TableWrites().empty());
  EXPECT_FALSE(Has(Calls(), "FNBeginRegistrationReport"));
  EXPECT_EQ(Calls().back(), "Disconnect");
  EXPECT_EQ(FN().registrations.size(), registrations);
  EXPECT_EQ(Table(zentor::kFSTable).strAt(1, 7), user);
}

// An FN put in through the driver's settings while the preview is on screen shows there at once.
TEST_F(RegistrationGuardTest, PreviewShowsTheFNPutInFromItsPage) {
  auto& P = Controller().RegParams;
  ClearRegParams(P);
  P.FirstTime = false;
  P.NewFN = true;
  P.FFD = 2;
  GoTo<TfmFiscalizationBefore>();
  auto* memo = OnPage<QPlainTextEdit>("Memo");
  const QString old = QString::fromStdString(FN().status.serialNumber);
  ASSERT_TRUE(memo->toPlainText().contains(old));
  World::instance().replaceBehaviour("ShowProperties", [](zentor::CallContext&) {
    zentor::replaceFN(Register(), "9999078900005555");
    return 0;
  });
  Find<QToolButton>("btnMenu")->click();
  EXPECT_TRUE(memo->toPlainText().contains("9999078900005555")) << memo->toPlainText().toStdString();
  EXPECT_FALSE(memo->toPlainText().contains(old));
  EXPECT_EQ(P.FNSerial, "9999078900005555");
  EXPECT_EQ(Calls().back(), "Disconnect");
}

}  // namespace
