// A fresh emulated register is registered as the wizard's checks want a register to be:
// its INN has its check digit, its RNM belongs to its serial and INN, so a re-registration
// without a new FN goes on from the INN page with what the register holds.
#include <QLineEdit>

#include "WizardFixture.h"
#include "behaviours/Status.h"
#include "fmuINN.h"
#include "untChecks.h"

namespace {

using zentor::kFactoryInn;
using zentor::kFactoryRnm;
using zentor::kFactorySerial;

class FreshRegisterTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Start();
    ClearRegParams(Controller().RegParams);
  }
};

TEST_F(FreshRegisterTest, ItsRegistrationPassesTheWizardsChecks) {
  EXPECT_TRUE(IsValidINN(kFactoryInn));
  EXPECT_EQ(MakeRNM("1", kFactoryInn, kFactorySerial), kFactoryRnm);
  EXPECT_TRUE(CheckRNM(kFactoryRnm, kFactoryInn, kFactorySerial));
}

TEST_F(FreshRegisterTest, TheINNPageTakesItForAReregistrationWithoutANewFN) {
  auto& P = Controller().RegParams;
  P.FirstTime = false;
  P.NewFN = false;
  GoTo<TfmINN>();
  EXPECT_EQ(OnPage<QLineEdit>("edtINN")->text(), kFactoryInn);
  EXPECT_EQ(OnPage<QLineEdit>("edtRNM")->text(), kFactoryRnm);
  EXPECT_FALSE(OnPage<QLineEdit>("edtINN")->isEnabled());
  ClearJournal();
  ClickNext();
  EXPECT_TRUE(TestDialogs.messages.empty()) << TestDialogs.texts().join(" | ").toStdString();
  EXPECT_EQ(ShownClass(), "TfmWorkMode");
  EXPECT_EQ(P.INN, kFactoryInn);
  EXPECT_EQ(P.RNM, kFactoryRnm);
  // The serial number the RNM was checked against is the register's own.
  const Strings actions = Actions();
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions.front(), "ReadSerialNumber()");
}

}  // namespace
