#pragma once
// The registration data that the wizard's pages collect, and the registration report.

#include <cstdint>
#include <string>

#include "ZentorTypes.h"
#include "untSlip.h"

// Bit numbers of TRegParams' 8-bit sets; bit n has the value 2 to the power n.
enum TTaxSystemBit { tsOSN, tsUSNIncome, tsUSNIncomeExpense, tsENVD, tsESHN, tsPSN };
enum TWorkModeBit {
  wmEncryption, wmAutonomous, wmAutomatic, wmServices, wmBSO, wmInternet, wmCatering, wmWholesale
};
enum TAgentBit {
  agBankAgent, agBankSubagent, agPaymentAgent, agPaymentSubagent, agAttorney, agCommission, agAgent
};

constexpr std::uint8_t RegNotSet = 255;

struct TRegParams {
  bool FirstTime = false;
  bool OFDEnabled = false;
  bool NewFN = false;
  std::string INN;
  std::string RNM;
  std::string User;
  std::string Cashier;
  std::string Address;
  std::uint8_t TaxSystem = 0;
  std::uint8_t Agent = 0;
  std::uint8_t WorkMode = 0;
  std::uint8_t WorkModeEx = 0;
  std::string AutomatNumber;
  std::int32_t ReasonCode = 0;
  std::int32_t FFD = 0;
  std::string TaxOfficeURL;
  std::string SenderEmail;
  std::string PayPlace;
  std::string OFDName;
  std::string OFDUrl;
  std::string OFDINN;
  std::string OFDServer;
  std::int32_t OFDPort = 0;
  std::string CashierINN;
  std::string Q7FactoryCode;
  std::int32_t DocType = 0;
  bool PrinterInAutomat = false;
  std::string FNSerial;
  std::string KKTSerial;
  zentor::TDateTime DateTime;
  std::int32_t DocNumber = 0;
  std::string FiscalSign;
  std::string VersionKKT;
  bool LotterySign = false;
  bool GameSign = false;
  bool ExciseSign = false;
  bool DeliveryTradeSign = false;
  bool PayTerminalSign = false;
  std::uint32_t ReasonCodesEx = 0;
  std::string ServerKM;
  std::int32_t PortKM = 0;

  bool TaxSystemBit(TTaxSystemBit bit) const { return (TaxSystem >> bit) & 1; }
  void SetTaxSystemBit(TTaxSystemBit bit) { TaxSystem |= std::uint8_t(1u << bit); }
  bool WorkModeBit(TWorkModeBit bit) const { return (WorkMode >> bit) & 1; }
  void SetWorkModeBit(TWorkModeBit bit) { WorkMode |= std::uint8_t(1u << bit); }
  void SetAgentBit(TAgentBit bit) { Agent |= std::uint8_t(1u << bit); }
  // The report the registration builds: 0 registration, 1 re-registration with a new FN,
  // 2 re-registration.
  int ReportType() const { return FirstTime ? 0 : NewFN ? 1 : 2; }
  // The reason the registration sends: with a new FN its replacement (1), else the one chosen.
  int SentReasonCode() const { return NewFN ? 1 : ReasonCode; }
  // Agent signs are registered with FFD 1.05 only; with any other version none.
  bool AgentRegistered() const { return FFD == 2; }
  std::uint8_t RegisteredAgent() const { return AgentRegistered() ? Agent : 0; }
};

// The reset before every job: the job's inputs become empty or "not set" (255); the rest of
// the record keeps its values from earlier runs.
void ClearRegParams(TRegParams& params);

// The report for params, appended to slip; the header names the registration document.
void BuildRegReport(TSlip& slip, const TRegParams& params, bool withHeader);
// The extended reasons for changing registration data that are set in mask.
void AddReasonCodesEx(TSlip& slip, std::uint32_t mask);
// "dd.mm.yyyy hh:nn:ss".
std::string RegDateTimeToStr(zentor::TDateTime value);
