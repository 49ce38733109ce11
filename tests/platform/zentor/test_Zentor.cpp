/*
 * These tests cover the Zentor driver object as the emulator sees it: the journal of property
 * writes and method calls, masking secrets in a recent-only journal, loud failure on unknown names
 * or wrong types, links over COM and TCP, scripted and sticky result codes, saved parameters,
 * value texts, and behaviour replacement undone by reset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Emulator.h"
#include "Zentor.h"

using namespace zentor;
using ::testing::ElementsAre;

class ZentorTest : public ::testing::Test {
 protected:
  void SetUp() override { World::instance().reset(); }
  Journal& journal() { return World::instance().journal(); }
};

TEST_F(ZentorTest, WritesAndCallsAreJournaledInOrder) {
  TZentor d;
  d.setPassword(30);
  d.setStringForPrinting("abc");
  EXPECT_EQ(d.Connect(), 0);
  EXPECT_EQ(d.ResultCode(), 0);
  EXPECT_EQ(d.ResultCodeDescription(), "Ошибок нет");
  // Reads such as ResultCode() are not journaled; only the two writes and the call appear.
  EXPECT_THAT(journal().actions(), ElementsAre("Password=30", "StringForPrinting=abc", "Connect()"));
}

TEST_F(ZentorTest, ProgramsKeepARecentJournalWithSecretsMasked) {
  journal().keepWhole(false);  // as a running program's world, which is never reset
  TZentor d;
  d.setAuthKey("0011223344");
  d.setPassword(30);
  EXPECT_THAT(journal().actions(), ElementsAre("AuthKey=***", "Password=***"));
  for (size_t i = 0; i < Journal::kRecentEntries; ++i) d.setStringForPrinting("line");
  d.Beep();
  // With keepWhole(false), only the most recent kRecentEntries actions remain, so the two masked
  // writes have dropped out.
  EXPECT_EQ(journal().size(), Journal::kRecentEntries);
  EXPECT_EQ(journal().calls(), std::vector<std::string>{"Beep"});
  journal().keepWhole(true);
}

TEST_F(ZentorTest, UnknownNameOrWrongTypeFailsLoudly) {
  TZentor d;
  EXPECT_THROW(d.get<PropType::Int>("NoSuchProperty"), std::logic_error);
  EXPECT_THROW(d.get<PropType::Str>("Password"), std::logic_error);
  EXPECT_THROW(d.call("NoSuchMethod"), std::logic_error);
}

TEST_F(ZentorTest, WrongPortGivesNoLinkAndReadsDoNotChangeResultCode) {
  TZentor d;
  d.setComNumber(7);
  EXPECT_EQ(d.Connect(), kNoLink);
  d.setComNumber(1);
  (void)d.ComNumber();
  // The failed Connect's code survives both a write and a read; only a call changes it.
  EXPECT_EQ(d.ResultCode(), kNoLink);
  EXPECT_EQ(d.Connect(), 0);
}

TEST_F(ZentorTest, TcpDeviceByAddress) {
  TZentor d;
  d.setConnectionType(6);
  d.setIPAddress("127.0.0.1");
  d.setTCPPort(7778);
  // Connection type 6 with an address and port reaches the device at port 7778; after Disconnect,
  // port 7779 gives kNoLink.
  EXPECT_EQ(d.Connect(), 0);
  d.setTCPPort(7779);
  d.Disconnect();
  EXPECT_EQ(d.Connect(), kNoLink);
}

TEST_F(ZentorTest, ScriptedAndStickyCodes) {
  auto& w = World::instance();
  TZentor d;
  // Scripted codes are used one per call in order, then calls answer 0 again. A stuck code repeats
  // until it is unstuck.
  w.script("Beep", {80, 80});
  EXPECT_EQ(d.Beep(), 80);
  EXPECT_EQ(d.Beep(), 80);
  EXPECT_EQ(d.Beep(), 0);
  w.stick("Beep", 3);
  EXPECT_EQ(d.Beep(), 3);
  EXPECT_EQ(d.Beep(), 3);
  w.unstick("Beep");
  EXPECT_EQ(d.Beep(), 0);
}

TEST_F(ZentorTest, LinkDownAndCreationFailure) {
  auto& w = World::instance();
  TZentor d;
  w.device().linkDown = true;
  EXPECT_EQ(d.Beep(), kNoLink);
  w.failCreation = "class not registered";
  EXPECT_THROW(TZentor{}, CreateError);
}

TEST_F(ZentorTest, SaveParamsFeedsNewObjects) {
  {
    TZentor d;
    d.setComNumber(4);
    // SaveParams stores the settings that a later object's constructor reads.
    d.SaveParams();
  }
  TZentor e;
  EXPECT_EQ(e.ComNumber(), 4);
}

TEST_F(ZentorTest, ValueTextOfTypes) {
  EXPECT_EQ(valueText(PropType::Currency, Currency::fromDouble(-12.5)), "-12.5000");
  EXPECT_EQ(valueText(PropType::Bytes, std::string("\x0a\xff\x01", 3)), "0A FF 01");
  EXPECT_EQ(valueText(PropType::DateTime, encodeDateTime(2026, 12, 14, 15, 30, 1, 5)), "2026-12-14 15:30:01.005");
  // TDateTime 0 is 1899-12-30 at midnight.
  EXPECT_EQ(valueText(PropType::DateTime, TDateTime{0}), "1899-12-30 00:00:00.000");
}

TEST_F(ZentorTest, OneBehaviourPerMethodAndResetUndoesReplacements) {
  auto& w = World::instance();
  // A method already bound refuses a second addBehaviour; replaceBehaviour overrides it until
  // reset restores the original, even for an existing object.
  EXPECT_THROW(w.addBehaviour("Connect", [](CallContext&) { return 0; }), std::logic_error);
  w.replaceBehaviour("Connect", [](CallContext&) { return 42; });
  TZentor d;
  EXPECT_EQ(d.Connect(), 42);
  w.reset();
  EXPECT_EQ(d.Connect(), 0);
}
