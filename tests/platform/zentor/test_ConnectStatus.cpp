// However the link opens, the driver knows what the register's status says, as a status
// query or Connect tells it: the decimal point among it, so amounts read straight after
// start keep their kopecks.
#include <gtest/gtest.h>

#include <functional>

#include "Emulator.h"
#include "Zentor.h"

using namespace zentor;

namespace {

struct LinkOpening {
  const char* name;
  std::function<void(TZentor&)> open;
};

class ConnectStatusTest : public ::testing::TestWithParam<LinkOpening> {
 protected:
  void SetUp() override { World::instance().reset(); }
};

TEST_P(ConnectStatusTest, TheDecimalPointIsKnownOnceTheLinkOpens) {
  TZentor d;
  ASSERT_FALSE(d.PointPosition());
  GetParam().open(d);
  EXPECT_TRUE(d.PointPosition());
  EXPECT_EQ(d.ECRMode(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ConnectStatusTest,
    ::testing::Values(LinkOpening{"Connect", [](TZentor& d) { ASSERT_EQ(d.Connect(), kOk); }},
                      LinkOpening{"ConnectedTrue", [](TZentor& d) { d.setConnected(true); }},
                      // A page's first call opens the link on its own.
                      LinkOpening{"FirstCall",
                                  [](TZentor& d) {
                                    d.setTableNumber(1);
                                    d.setRowNumber(1);
                                    d.setFieldNumber(1);
                                    ASSERT_EQ(d.ReadTable(), kOk);
                                  }},
                      LinkOpening{"FirstCallAfterDisconnect",
                                  [](TZentor& d) {
                                    ASSERT_EQ(d.Connect(), kOk);
                                    ASSERT_EQ(d.Disconnect(), kOk);
                                    d.setPointPosition(false);
                                    ASSERT_EQ(d.Beep(), kOk);
                                  }}),
    [](const ::testing::TestParamInfo<LinkOpening>& info) { return std::string(info.param.name); });

}  // namespace
