// The emulated FN through the driver contract, as the pages use it: a day of work from the
// registration to the FN's replacement, where every number reads back as the document made;
// the one clock; the OFD's confirmations; notifications; tag values and their encoding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "Crc16.h"
#include "Emulator.h"
#include "FnSale.h"
#include "TempDir.h"
#include "Zentor.h"
#include "behaviours/FNDocuments.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Printing.h"
#include "behaviours/Receipts.h"
#include "behaviours/Registers.h"
#include "behaviours/Status.h"
#include "behaviours/Wizard.h"

using namespace zentor;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// A marking code with a 44-character check code: recognised as checkable.
const std::string kMarkedCode = "0104600439931256" "21JgXJ5.T" "\x1D" "91EE06" "\x1D" "92" + std::string(44, 'A');

// The fixture's clockMs drives the world's clock, and SetUp sets the register to 2026-12-15
// 09:00:00 at clockMs 1000000, so advance(60000) moves both the register and the FN on by one
// minute.
class FnArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World& w = World::instance();
    w.reset();
    w.nowMs = [this] { return clockMs; };
    // The register's clock set as a person sets it; from then on it runs with the world's.
    d.setDate(encodeDateTime(2026, 12, 15));
    ASSERT_EQ(d.SetDate(), kOk);
    ASSERT_EQ(d.ConfirmDate(), kOk);
    // 1899-12-30 is the zero day of the date part, so the value carries only 09:00:00.
    d.setTime(encodeDateTime(1899, 12, 30, 9, 0, 0));
    ASSERT_EQ(d.SetTime(), kOk);
  }
  Device& device() { return World::instance().device(); }
  void advance(int64_t ms) { clockMs += ms; }

  // The number of the last document the FN made, or 0 on an FN with none.
  int fnLast() {
    EXPECT_EQ(d.FNGetStatus(), kOk);
    return d.DocumentNumber();
  }
  // The driver reports the date and the time as separate values, so they are added to give one
  // moment.
  TDateTime fnDateTime() { return TDateTime{d.Date().value + d.Time().value}; }

  // Every tag of a document, read one TLV a call until code 8.
  std::string readTlv(int number) {
    d.setDocumentNumber(number);
    EXPECT_EQ(d.FNRequestFiscalDocumentTLV(), kOk);
    std::string all;
    while (d.FNReadFiscalDocumentTLV() == kOk) all += d.TLVData();
    EXPECT_EQ(d.ResultCode(), kEndOfData);
    return all;
  }

  // Checks the marking code and accepts it before the sale, because the FNOperation that follows
  // adds the position to the open receipt.
  void sellMarked(const char* name, int64_t units) {
    d.setBarCode(kMarkedCode);
    d.setItemStatus(1);
    d.setMCCheckWithOSU(false);
    // Clears any TLV left from an earlier call so that only the marking check's own data goes to
    // the FN.
    d.setTLVDataHex("");
    ASSERT_EQ(d.FNCheckItemBarcode(), kOk);
    ASSERT_EQ(d.FNAcceptMakringCode(), kOk);
    d.setCheckType(1);
    d.setPaymentTypeSign(4);
    d.setPaymentItemSign(1);
    d.setTax1(1);
    d.setSumm1Enabled(false);
    d.setStringForPrinting(name);
    d.setPrice(Currency::fromUnits(units));
    d.setQuantity(1);
    ASSERT_EQ(d.FNOperation(), kOk);
  }

  // Pays in cash and closes; the change is the cash less the total, for example 150 against a 100
  // sale gives 50.
  void closeReceipt(int64_t cash) {
    d.setSumm1(Currency::fromUnits(cash));
    d.setTaxType(1);
    d.setStringForPrinting("");
    ASSERT_EQ(d.FNCloseCheckEx(), kOk);
  }

  int64_t clockMs = 1000000;
  TZentor d;
};

TEST_F(FnArchiveTest, ADayOfWorkEveryNumberReadsBackAsTheDocumentMade) {
  // A new FN, registered.
  replaceFN(device(), "9999078900004321");
  EXPECT_EQ(fnLast(), 0);
  d.setINN("7701234567");
  d.setKKTRegistrationNumber("0000000001043105");
  d.setTaxType(1);
  d.setWorkMode(0);
  ASSERT_EQ(d.FNBuildRegistrationReport(), kOk);
  EXPECT_EQ(d.DocumentNumber(), 1);
  EXPECT_THAT(device().paper, Contains("ОТЧЕТ О РЕГИСТРАЦИИ"));

  // The shift opens and takes its number.
  advance(60000);
  // The shift's opening becomes FN document 2.
  ASSERT_EQ(d.OpenSession(), kOk);
  EXPECT_EQ(d.OpenSession(), kWrongMode);
  ASSERT_EQ(d.FNGetCurrentSessionParams(), kOk);
  EXPECT_EQ(d.SessionNumber(), 1);
  EXPECT_EQ(d.FNSessionState(), 1);

  // A sale of a checked marked good, with an agent sign for it and the customer's e-mail.
  advance(60000);
  sellMarked("Молоко", 100);
  d.setTagNumber(1222);
  d.setTagType(0);
  d.setTagValueInt(2);
  // Tag 1222 is sent for the position through FNSendTagOperation, and tag 1008 for the whole
  // receipt through FNSendTag.
  ASSERT_EQ(d.FNSendTagOperation(), kOk);
  d.setTagNumber(1008);
  d.setTagType(7);
  d.setTagValueStr("кассир@пример.рф");
  ASSERT_EQ(d.FNSendTag(), kOk);
  closeReceipt(150);
  // Registration 1, shift opening 2, so the sale is document 3 and receipt 1 of the shift.
  EXPECT_EQ(d.DocumentNumber(), 3);
  EXPECT_EQ(d.ReceiptNumber(), 1);
  EXPECT_EQ(d.Change(), Currency::fromUnits(50));

  // Cash in: the register's own document, not the FN's.
  d.setSumm1(Currency::fromUnits(20));
  ASSERT_EQ(d.CashIncome(), kOk);
  // The cash income makes no FN document, so the last number stays 3.
  EXPECT_EQ(fnLast(), 3);

  // The X report prints the totals the receipts filled.
  const size_t xFrom = device().paper.size();
  ASSERT_EQ(d.PrintReportWithoutCleaning(), kOk);
  // Only the paper printed from xFrom on is checked, so lines from earlier documents cannot
  // satisfy the checks.
  const std::vector<std::string> x(device().paper.begin() + static_cast<long>(xFrom), device().paper.end());
  EXPECT_THAT(x, Contains("СМЕНА: 1"));
  EXPECT_THAT(x, Contains("ПРОДАЖ: 1 =100.00"));
  EXPECT_THAT(x, Contains("ВНЕСЕНИЙ: 1 =20.00"));
  // 100 from the sale plus 20 paid in gives 120 in the till.
  EXPECT_THAT(x, Contains("НАЛИЧНОСТЬ В КАССЕ =120.00"));
  EXPECT_EQ(fnLast(), 3);

  // The Z report closes the shift and clears its totals; a second one is refused.
  advance(60000);
  ASSERT_EQ(d.PrintReportWithCleaning(), kOk);
  EXPECT_EQ(fnLast(), 4);
  EXPECT_THAT(device().paper, Contains("ПРОДАЖ: 1 =100.00"));
  // A second Z report finds no open shift, is refused and makes no document.
  EXPECT_EQ(d.PrintReportWithCleaning(), kWrongMode);
  EXPECT_EQ(fnLast(), 4);
  d.setRegisterNumber(kShiftReceiptSum);
  ASSERT_EQ(d.GetCashReg(), kOk);
  // The Z report cleared the shift's receipt-sum register to zero.
  EXPECT_EQ(d.ContentsOfCashRegister(), Currency{});

  // Every number reads back as the document made, in type, shift, date and data.
  struct Expected {
    int type, session, minutes;
  };
  // Each entry is a document's type, shift and minutes past 09:00: the registration at 09:00
  // outside any shift, the opening at 09:01, the receipt at 09:02 and the Z report at 09:03.
  const Expected expected[] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 2}, {5, 1, 3}};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    d.setDocumentNumber(n);
    ASSERT_EQ(d.FNFindDocument(), kOk);
    const Expected& e = expected[n - 1];
    EXPECT_EQ(d.DocumentType(), e.type);
    EXPECT_EQ(d.SessionNumber(), e.session);
    EXPECT_EQ(d.DocumentNumber(), n);
    EXPECT_EQ(valueText(PropType::DateTime, fnDateTime()),
              valueText(PropType::DateTime, encodeDateTime(2026, 12, 15, 9, e.minutes)));
    const std::string tlv = readTlv(n);
    // Tag 1040 with length 4 and the number as a 4-byte little-endian value; for n up to 4 that is
    // n followed by three zero bytes.
    EXPECT_NE(tlv.find(std::string("\x10\x04\x04\x00", 4) + static_cast<char>(n) + std::string(3, '\0')),
              std::string::npos);  // tag 1040, the number
  }
  d.setDocumentNumber(3);
  ASSERT_EQ(d.FNFindDocument(), kOk);
  EXPECT_EQ(d.OperationType(), 1);
  EXPECT_EQ(d.Summ1(), Currency::fromUnits(100));
  d.setDocumentNumber(1);
  ASSERT_EQ(d.FNFindDocument(), kOk);
  EXPECT_EQ(d.INN(), "7701234567");
  EXPECT_EQ(d.KKTRegistrationNumber(), "0000000001043105");
  d.setDocumentNumber(3);
  ASSERT_EQ(d.FNReadFiscalBarcode(), kOk);
  // The QR text: t is the receipt's 09:02 moment, s the 100.00 total, fn the serial, i document 3,
  // fp the fiscal sign from fnFiscalSign for that serial and number, and n the operation type 1
  // read above.
  EXPECT_EQ(d.BarCode(), "t=20261215T0902&s=100.00&fn=9999078900004321&i=3&fp=" +
                             std::to_string(fnFiscalSign("9999078900004321", 3)) + "&n=1");
  d.setDocumentNumber(5);
  // Numbers past the last document and 0 both end with kEndOfData.
  EXPECT_EQ(d.FNFindDocument(), kEndOfData);
  d.setDocumentNumber(0);
  EXPECT_EQ(d.FNFindDocument(), kEndOfData);

  // The receipt's TLV holds its tags as the FN keeps them: the e-mail in CP866, the shift.
  const std::string receipt = readTlv(3);
  // Tag 1008 (0x03F0) with length 0x10 = 16, one CP866 byte for each of the 16 characters of the
  // e-mail.
  EXPECT_NE(receipt.find(std::string("\xF0\x03\x10\x00", 4) + "\xAA\xA0\xE1\xE1\xA8\xE0@\xAF\xE0\xA8\xAC\xA5\xE0.\xE0\xE4"),
            std::string::npos);
  // Tag 1038 (0x040E), shift 1 as four little-endian bytes.
  EXPECT_NE(receipt.find(std::string("\x0E\x04\x04\x00\x01\x00\x00\x00", 8)), std::string::npos);  // 1038: shift 1

  // Its text lists what it holds: the position, the payments, the tags sent.
  d.setDocumentNumber(3);
  // With tag numbers on, each line of the text starts with its tag in brackets.
  d.setShowTagNumber(true);
  ASSERT_EQ(d.FNGetDocumentAsString(), kOk);
  const std::string text = d.StringForPrinting();
  EXPECT_THAT(text, HasSubstr("КАССОВЫЙ ЧЕК\nПРИХОД\n"));
  EXPECT_THAT(text, HasSubstr("(1030) Наименование предмета расчета: Молоко"));
  EXPECT_THAT(text, HasSubstr("(1031) Сумма по чеку (БСО) наличными: 100.00"));
  EXPECT_THAT(text, HasSubstr("(1222) Признак агента по предмету расчета: 2"));
  EXPECT_THAT(text, HasSubstr("(1008) Телефон или электронный адрес покупателя: кассир@пример.рф"));
  EXPECT_THAT(text, HasSubstr("(1038) Номер смены: 1"));
  // The date is printed as dd.mm.yy hh:mm: the receipt's 09:02 on 2026-12-15.
  EXPECT_THAT(text, HasSubstr("(1012) Дата, время: 15.12.26 09:02"));
  d.setDocumentNumber(1);
  ASSERT_EQ(d.FNGetDocumentAsString(), kOk);
  EXPECT_THAT(d.StringForPrinting(), HasSubstr("ОТЧЕТ О РЕГИСТРАЦИИ\n(1018) ИНН пользователя: 7701234567\n"
                                               "(1037) Регистрационный номер ККТ: 0000000001043105\n"));

  // The sale of the marked good gave one notification; it is read and confirmed in order.
  ASSERT_EQ(d.FNGetMarkingCodeWorkStatus(), kOk);
  EXPECT_EQ(d.MessageCount(), 1);
  EXPECT_EQ(d.MCNotificationStatus(), 1);
  ASSERT_EQ(d.FNBeginReadNotifications(), kOk);
  ASSERT_EQ(d.NotificationCount(), 1);
  const int notification = d.NotificationNumber();
  std::string data;
  while (d.FNReadNotificationBlock() == kOk) data += d.DataBlock();
  EXPECT_EQ(d.ResultCode(), kEndOfData);
  ASSERT_GT(data.size(), 4u);
  EXPECT_NE(data.find(kMarkedCode), std::string::npos);
  d.setNotificationNumber(notification + 1);
  // The checksum is CRC-CCITT16 over the read data without its bytes at offsets 2 and 3; it is the
  // same for both confirmations, so only the number decides.
  d.setCheckSum(CRCCITT16(data.substr(0, 2) + data.substr(4)));
  // Only the oldest notification may be confirmed; the next number is refused.
  EXPECT_EQ(d.FNConfirmNotificationRead(), kBadParam);  // not the oldest
  d.setNotificationNumber(notification);
  ASSERT_EQ(d.FNConfirmNotificationRead(), kOk);
  ASSERT_EQ(d.FNGetMarkingCodeWorkStatus(), kOk);
  EXPECT_EQ(d.MessageCount(), 0);
  EXPECT_EQ(d.MCNotificationStatus(), 0);

  // The FN closes, a new one goes in (a new serial, an empty archive, numbers from 1), and
  // the register is registered again on it.
  ASSERT_EQ(d.FNCloseFiscalMode(), kOk);
  // After the Z report's number 4, the closing of the fiscal mode is document 5, of type 6.
  EXPECT_EQ(d.DocumentNumber(), 5);
  d.setDocumentNumber(5);
  ASSERT_EQ(d.FNFindDocument(), kOk);
  EXPECT_EQ(d.DocumentType(), 6);
  ASSERT_TRUE(fnReplaceable(device()));
  // The next serial is the closed FN's plus one, …4321 giving …4322, and the new FN starts with no
  // documents.
  replaceFN(device(), nextFnSerial(device()));
  ASSERT_EQ(d.FNGetStatus(), kOk);
  EXPECT_EQ(d.SerialNumber(), "9999078900004322");
  EXPECT_EQ(d.DocumentNumber(), 0);
  EXPECT_EQ(d.FNLifeState(), 1);
  d.setDocumentNumber(1);
  EXPECT_EQ(d.FNFindDocument(), kEndOfData);
  d.setINN("7701234567");
  d.setRegistrationReasonCode(1);
  ASSERT_EQ(d.FNBuildRegistrationReport(), kOk);
  EXPECT_EQ(d.DocumentNumber(), 1);
  // Once the new FN is registered it can no longer be replaced.
  EXPECT_FALSE(fnReplaceable(device()));
}

// The marking-only export keeps the receipts whose tags hold a marking code (1162, bound
// inside a position's 1059), whatever bytes the other receipts' values hold.
TEST_F(FnArchiveTest, MarkingOnlyExportFindsTheTagNotItsBytes) {
  // Hleb is unmarked, yet its total of 11.62 is 1162 in the least unit, 0x048A, whose
  // little-endian bytes 8A 04 are also the header of tag 1162; only a reader that walks the tags
  // leaves it out.
  const struct {
    const char* name;
    Currency price;
    bool marked;
  } cases[] = {
      {"Обувь", Currency::fromUnits(100), true},
      {"Хлеб", Currency::fromRaw(116200), false},  // 11.62: the total's VLN is 8A 04
      {"Сапоги", Currency::fromRaw(116200), true},
  };
  ASSERT_EQ(d.OpenSession(), kOk);
  const int first = fnLast() + 1;
  std::string expected;
  for (const auto& k : cases) {
    // Each case is its own receipt: the position, tag 1162 bound to it when marked, then a cash
    // close for exactly the price.
    ASSERT_EQ(fnPosition(d, k.name, k.price), kOk);
    if (k.marked) {
      d.setTagNumber(1162);
      d.setTagType(9);
      d.setTagValueBin(std::string("\x00\x05", 2) + "04600439931256");
      ASSERT_EQ(d.FNSendTagOperation(), kOk);
    }
    ASSERT_EQ(fnCloseCash(d, k.price), kOk);
    // The expected listing is "number;" for each marked receipt, in the order they were made.
    if (k.marked) expected += std::to_string(d.DocumentNumber()) + ";";
  }
  TempDir dir;
  const int last = fnLast();
  // The archive is collected one document at a time, from the first receipt of this test to the
  // last, before it is saved.
  ASSERT_EQ(d.FNBeginReadArchive(), kOk);
  for (int n = first; n <= last; ++n) {
    d.setDocumentNumber(n);
    ASSERT_EQ(d.FNReadArchiveItem(), kOk);
  }
  d.setFileName(dir.path("a.crpt"));
  d.setFNArchiveType(0);
  d.setMarkingOnly(true);
  ASSERT_EQ(d.FNSaveArchive(), kOk);
  // After the heading, one line a document: its number first.
  std::string listed;
  const std::string file = readAll(dir.path("a.crpt"));
  // After each CRLF the next line's text up to and including its first ';' is taken, which is the
  // document number with its separator.
  for (size_t at = file.find("\r\n"); at + 2 < file.size(); at = file.find("\r\n", at + 2))
    listed += file.substr(at + 2, file.find(';', at) - at - 2 + 1);
  EXPECT_EQ(listed, expected);
}

TEST_F(FnArchiveTest, TheFNsClockIsTheRegisters) {
  // 3 h 5 s after 09:00:00 gives 12:00:05, the time both the status and the FN must report.
  advance(3 * 3600 * 1000 + 5000);  // past the hour: the clock does not jump back
  ASSERT_EQ(d.GetECRStatus(), kOk);
  const TDateTime ecr{d.Date().value + d.Time().value};
  ASSERT_EQ(d.FNGetStatus(), kOk);
  EXPECT_EQ(valueText(PropType::DateTime, fnDateTime()), valueText(PropType::DateTime, ecr));
  EXPECT_EQ(valueText(PropType::DateTime, ecr), "2026-12-15 12:00:05.000");
  ASSERT_EQ(d.OpenSession(), kOk);
  d.setDocumentNumber(fnLast());
  ASSERT_EQ(d.FNFindDocument(), kOk);
  // The opening document made at that moment carries the same time, to the millisecond.
  EXPECT_EQ(valueText(PropType::DateTime, fnDateTime()), "2026-12-15 12:00:05.000");
}

TEST_F(FnArchiveTest, TheOfdConfirmsWhatTheFNMadeAFewSecondsLater) {
  ASSERT_EQ(d.FNGetInfoExchangeStatus(), kOk);
  EXPECT_EQ(d.MessageCount(), 0);  // the registration went long ago
  ASSERT_EQ(d.OpenSession(), kOk);
  const int opening = fnLast();
  // The Z report is made 1000 ms after the opening, so the two reach the OFD one second apart.
  advance(1000);
  ASSERT_EQ(d.PrintReportWithCleaning(), kOk);
  ASSERT_EQ(d.FNGetInfoExchangeStatus(), kOk);
  EXPECT_EQ(d.MessageCount(), 2);
  EXPECT_EQ(d.DocumentNumber(), opening);
  ASSERT_EQ(d.FNGetUnconfirmedDocCount(), kOk);
  // The two unconfirmed documents are the opening and the Z report.
  EXPECT_EQ(d.DocumentCount(), 2);
  ASSERT_EQ(d.FNBuildCalculationStateReport(), kOk);
  EXPECT_EQ(d.DocumentCount(), 2);
  // Now kOfdConfirmMs has passed since the opening but not since the Z report, so only the opening
  // is confirmed and the oldest waiting document is the next number.
  advance(kOfdConfirmMs - 1000);  // the opening is confirmed, the closing not yet
  ASSERT_EQ(d.FNGetInfoExchangeStatus(), kOk);
  EXPECT_EQ(d.MessageCount(), 2);
  EXPECT_EQ(d.DocumentNumber(), opening + 1);
  d.setDocumentNumber(opening);
  ASSERT_EQ(d.FNFindDocument(), kOk);
  EXPECT_TRUE(d.OFDTicketReceived());
  // After a further kOfdConfirmMs every document is confirmed and no oldest number is reported.
  advance(kOfdConfirmMs);
  ASSERT_EQ(d.FNGetInfoExchangeStatus(), kOk);
  EXPECT_EQ(d.MessageCount(), 0);
  EXPECT_EQ(d.DocumentNumber(), 0);
}

TEST_F(FnArchiveTest, ShiftRulesAnswerTheRegistersErrors) {
  d.setSumm1(Currency::fromUnits(1));
  EXPECT_EQ(d.PrintReportWithCleaning(), kWrongMode);  // no shift open
  d.setCheckType(0);
  // Opening a receipt with no shift open also opens the shift, so the Z report is refused while
  // the receipt is open.
  ASSERT_EQ(d.OpenCheck(), kOk);                      // opens the shift too
  EXPECT_EQ(d.PrintReportWithCleaning(), kReceiptOpen);
  EXPECT_EQ(d.FNCloseFiscalMode(), kFNWrongState);    // not while a shift is open
  ASSERT_EQ(d.CancelCheck(), kOk);
  ASSERT_EQ(d.PrintReportWithCleaning(), kOk);
  ASSERT_EQ(d.FNCloseFiscalMode(), kOk);
  // With the fiscal mode closed, the FN refuses to open a new shift.
  EXPECT_EQ(d.OpenSession(), kFNWrongState);          // the FN's archive is closed
}

TEST_F(FnArchiveTest, BarcodeHexIsTheHexFormOfBarCode) {
  d.setBarcodeHex("30 31 1D 41");
  EXPECT_EQ(d.BarCode(), "01\x1D" "A");
  d.setBarCode("AB");
  EXPECT_EQ(d.BarcodeHex(), "41 42");
  // A single hex digit is not a whole byte, so BarCode is left empty and sending it gives
  // kInvalidValue.
  d.setBarcodeHex("3");  // not bytes
  EXPECT_EQ(d.BarCode(), "");
  EXPECT_EQ(d.FNSendItemBarcode(), kInvalidValue);
}

TEST_F(FnArchiveTest, ConnectingGivesWhatTheStatusSays) {
  TZentor fresh;
  // Before Connect the driver has read no status, so the flag reads false.
  EXPECT_FALSE(fresh.PointPosition());
  ASSERT_EQ(fresh.Connect(), kOk);
  EXPECT_TRUE(fresh.PointPosition());
  EXPECT_EQ(fresh.ECRMode(), 4);
  // Clearing the device's point-position bit shows as false in a second driver that is marked
  // connected, while the ribbon flag still reads true.
  device().state<EcrStatus>().ecrFlags &= ~(1 << kPointPosition);
  TZentor other;
  other.setConnected(true);
  EXPECT_FALSE(other.PointPosition());
  EXPECT_TRUE(other.ReceiptRibbonIsPresent());
}

TEST_F(FnArchiveTest, TagValuesAreCheckedAsTheFNChecksThem) {
  struct Case {
    int tag, type;
    const char* text;
    int value;
    int code;
  } cases[] = {
      {1228, 7, "7701234567", 0, kOk},   {1228, 7, "770123456789", 0, kOk}, {1228, 7, "77012345", 0, kBadParam},
      {1226, 7, "", 0, kBadParam},       {1228, 7, "77012345AB", 0, kBadParam},
      {1005, 7, "", 0, kBadParam},       {1005, 7, "г. Москва", 0, kOk},
      {1057, 0, "", 0, kBadParam},       {1057, 0, "", 1, kOk},             {1057, 0, "", 128, kBadParam},
      {1222, 0, "", 64, kOk},            {1008, 7, "€", 0, kInvalidValue},  // no CP866 form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + " " + c.text + " " + std::to_string(c.value));
    d.setTagNumber(c.tag);
    d.setTagType(c.type);
    d.setTagValueStr(c.text);
    d.setTagValueInt(c.value);
    EXPECT_EQ(d.FNSendTag(), c.code);
  }
}

// One case: the TLV type, a length of 0 to use the type's natural length, a closure that sets the
// value through that type's setter, and the expected hex.
struct TlvCase {
  const char* name;
  int type;
  int length;
  std::function<void(TZentor&)> value;
  // When it is null the call must return kInvalidValue and leave TLVDataHex empty.
  const char* hex;  // null: refused
};

class GetTagAsTlvTest : public FnArchiveTest, public ::testing::WithParamInterface<TlvCase> {};

// Tag 1000 is 0x03E8, so every encoding starts E8 03 followed by a 2-byte little-endian length, as
// E8 03 01 00 FF for a byte of 255.
TEST_P(GetTagAsTlvTest, OneEncoderPerTypeAtItsBounds) {
  const TlvCase& c = GetParam();
  d.setTagNumber(1000);
  d.setTagType(c.type);
  d.setTagValueLength(c.length);
  c.value(d);
  d.setTLVDataHex("");
  const int rc = d.GetTagAsTLV();
  if (c.hex) {
    ASSERT_EQ(rc, kOk);
    EXPECT_EQ(d.TLVDataHex(), c.hex);
  } else {
    EXPECT_EQ(rc, kInvalidValue);
    EXPECT_EQ(d.TLVDataHex(), "");
  }
}

// Each helper returns a closure over one value, so cases with int, text and double values fit in
// the same table.
auto intValue(int v) {
  return [v](TZentor& d) { d.setTagValueInt(v); };
}
auto vlnValue(const char* v) {
  return [v](TZentor& d) { d.setTagValueVLN(v); };
}
auto fvlnValue(double v) {
  return [v](TZentor& d) { d.setTagValueFVLND(v); };
}
auto strValue(const char* v) {
  return [v](TZentor& d) { d.setTagValueStr(v); };
}

// 1.50 becomes 150 = 0x96 in one byte; 300 is 0x012C and needs two bytes; 1970-01-02 is 86400 s =
// 0x015180; FVLN 1.5 is one decimal place then 15, and 0.001 is three places then 1 padded to four
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Types, GetTagAsTlvTest,
    ::testing::Values(
        TlvCase{"ByteMax", 0, 0, intValue(255), "E8030100FF"}, TlvCase{"Byte256", 0, 0, intValue(256), nullptr},
        TlvCase{"UInt16Max", 1, 0, intValue(65535), "E8030200FFFF"},
        TlvCase{"UInt16Over", 1, 0, intValue(65536), nullptr},
        TlvCase{"UInt32Max", 2, 0, intValue(-1), "E8030400FFFFFFFF"},
        TlvCase{"VlnMax", 3, 0, vlnValue("18446744073709551615"), "E8030800FFFFFFFFFFFFFFFF"},
        TlvCase{"VlnOver", 3, 0, vlnValue("18446744073709551616"), nullptr},
        TlvCase{"VlnAmount", 3, 0, vlnValue("1.50"), "E803010096"},
        TlvCase{"VlnLength2", 3, 2, vlnValue("300"), "E80302002C01"},
        TlvCase{"VlnLengthTooShort", 3, 1, vlnValue("300"), nullptr},
        TlvCase{"VlnLengthOver8", 3, 9, vlnValue("1"), nullptr},
        TlvCase{"BitField", 5, 0, intValue(5), "E803010005"},
        TlvCase{"BitFieldLength2", 5, 2, intValue(5), "E80302000500"},
        TlvCase{"UnixTime", 6, 0, [](TZentor& d) { d.setTagValueDateTime(encodeDateTime(1970, 1, 2)); },
                "E803040080510100"},
        TlvCase{"UnixTimeBefore1970", 6, 0, [](TZentor& d) { d.setTagValueDateTime(encodeDateTime(1969, 1, 1)); },
                nullptr},
        TlvCase{"StringCp866", 7, 0, strValue("Ая"), "E803020080EF"},
        TlvCase{"StringWithoutCp866", 7, 0, strValue("€"), nullptr},
        TlvCase{"ByteArray", 9, 0, [](TZentor& d) { d.setTagValueBin(std::string("\x01\x02", 2)); }, "E80302000102"},
        TlvCase{"Fvln", 11, 0, fvlnValue(1.5), "E8030200010F"},
        TlvCase{"FvlnLength4", 11, 4, fvlnValue(0.001), "E803040003010000"},
        TlvCase{"FvlnNegative", 11, 0, fvlnValue(-1.0), nullptr},
        TlvCase{"FvlnTooBig", 11, 0, fvlnValue(1e22), nullptr},
        TlvCase{"UnknownType", 4, 0, intValue(1), nullptr}),
    [](const ::testing::TestParamInfo<TlvCase>& info) { return std::string(info.param.name); });

}  // namespace
