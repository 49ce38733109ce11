// A registration job on an FN that cannot take it stops before anything is written, with the
// way on; the preview shows the FN that is in the register.
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

#include "WizardFixture.h"
#include "WizardJournal.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"
#include "behaviours/Wizard.h"
#include "fmuFiscalizationBefore.h"
#include "fmuSelectWorkType.h"
#include "untDriverObject.h"

namespace {

using zentor::World;

zentor::FiscalStorage& FN() { return Register().state<zentor::FiscalStorage>(); }

const QString kNewFNButton = "Новый ФН устанавливает кнопка \"Установить новый ФН\" в настройках драйвера.";
const QString kEmulatorNote = "Эмулятор ККТ: новая ККТ уже зарегистрирована. " + kNewFNButton;
const QString kClosedFNNote = "Эмулятор ККТ: " + kNewFNButton;

class RegistrationGuardTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Start();
  }
  // The FN in one of its states: registered (the emulated register as it comes), registered
  // with no re-registration left, fresh, or with its archive closed.
  enum TFN { fnRegistered, fnSpent, fnFresh, fnClosed };
  void PutFN(TFN state) {
    if (state == fnSpent) FN().freeRegistrations = 0;
    if (state == fnRegistered || state == fnSpent) return;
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
           kClosedFNNote},
      {1, fnSpent,
       "В ФН не осталось отчетов о перерегистрации: перерегистрация без замены ФН невозможна.\n"
       "Закройте архив ФН (\"Закрытие архива ФН\"), установите новый ФН и выберите "
       "\"Перерегистрация ККТ с заменой ФН\"."},
      // The settlement report and the archive closing want an FN in fiscal mode.
      {3, fnFresh,
       "ФН еще не зарегистрирован: отчет о текущем состоянии расчетов невозможен.\n"
       "Сначала зарегистрируйте ККТ: \"Регистрация новой ККТ\" или \"Перерегистрация ККТ с заменой ФН\"."},
      {3, fnClosed,
       "Архив ФН закрыт: отчет о текущем состоянии расчетов невозможен.\n"
       "Установите новый ФН и выберите \"Регистрация новой ККТ\" или \"Перерегистрация ККТ с заменой ФН\".\n" +
           kClosedFNNote},
      {4, fnFresh,
       "ФН еще не зарегистрирован: закрывать его архив не нужно.\n"
       "Чтобы работать с этим ФН, выберите \"Регистрация новой ККТ\" или \"Перерегистрация ККТ с заменой ФН\"."},
      {4, fnClosed,
       "Архив ФН уже закрыт.\n"
       "Установите новый ФН и выберите \"Регистрация новой ККТ\" или \"Перерегистрация ККТ с заменой ФН\".\n" +
           kClosedFNNote},
      {0, fnFresh, {}},
      {2, fnFresh, {}},
      {1, fnRegistered, {}},
      {3, fnRegistered, {}},
      {4, fnRegistered, {}},
      // The OFD link is set up on any FN, before a first registration too.
      {5, fnFresh, {}},
      {5, fnClosed, {}},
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
    const Strings asked = c.fn == fnSpent ? Strings{"FNGetStatus()", "FNGetExpirationTime()", "Disconnect()"}
                                          : Strings{"FNGetStatus()", "Disconnect()"};
    EXPECT_EQ(Actions(), asked);
    EXPECT_EQ(FN().status.documentNumber, documents);
  }
}

// However the wizard reached the preview (back from a later page, another job chosen before
// the FN changed), "Далее >" there asks the FN first and writes nothing it would refuse: a
// first registration on a registered FN, a re-registration on one with no report left.
TEST_F(RegistrationGuardTest, PreviewWritesNothingTheFNWouldRefuse) {
  const struct {
    bool firstTime;
    TFN fn;
    QString text;  // how the message begins
  } cases[] = {
      {true, fnRegistered, "ККТ уже зарегистрирована: ФН в фискальном режиме.\n"},
      {false, fnSpent, "В ФН не осталось отчетов о перерегистрации"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fn);
    World::instance().reset();
    auto& P = Controller().RegParams;
    ClearRegParams(P);
    P.FirstTime = c.firstTime;
    P.FFD = 2;
    P.INN = zentor::kFactoryInn;
    P.RNM = zentor::kFactoryRnm;
    P.User = "ООО Ромашка";
    GoTo<TfmFiscalizationBefore>();
    PutFN(c.fn);
    const auto registrations = FN().registrations.size();
    const TRegisterTables before = RegistrationTables();
    TestDialogs.messages.clear();
    ClearJournal();
    ClickNext();
    EXPECT_EQ(ShownClass(), "TfmFiscalizationBefore");
    ASSERT_EQ(TestDialogs.texts().size(), 1);
    EXPECT_TRUE(TestDialogs.texts()[0].startsWith(c.text)) << TestDialogs.texts()[0].toStdString();
    EXPECT_TRUE(TableWrites().empty());
    EXPECT_FALSE(Has(Calls(), "FNBeginRegistrationReport"));
    EXPECT_EQ(Calls().back(), "Disconnect");
    EXPECT_EQ(FN().registrations.size(), registrations);
    EXPECT_EQ(RegistrationTables(), before);
  }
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
