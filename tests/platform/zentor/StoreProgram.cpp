// A program on the driver contract, as a user's program is: "sell STORE" sells, puts cash
// in, saves every driver setting and returns from main with the store open; "check STORE"
// reads all of it back and pays out, then returns the same way. "refuse STORE" finds the
// store damaged and has a cash-in and a sale refused; "status STORE N" finds the FN's last
// document numbered N. "open STORE [kill]" leaves a receipt open (two positions, 50.00 and
// 70.00, and the buyer's e-mail), then returns or ends killed; "close STORE" finds it open
// and closes it. "renew STORE K" finds the store damaged and starts a fresh register
// ("Новая ККТ"), ending as a killed program does at the K-th step of setting the file aside
// (exit status 50; K = 0: at none). "state STORE" answers 60 plus the state the store opened in. Exit status
// 0 when all of it held; another number says which step did not.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Emulator.h"
#include "FnSale.h"
#include "Store.h"
#include "Zentor.h"

using namespace zentor;

namespace {

// Every setting the driver saves, each away from its default.
void setSettings(TZentor& d) {
  d.setConnectionType(6);
  d.setComNumber(3);
  d.setBaudRate(4);
  d.setTimeout(250);
  d.setIPAddress("127.0.0.1");
  d.setTCPPort(7778);
  d.setComputerName("kassa-7");
  d.setUseIPAddress(true);
  d.setPassword(29);
  d.setSysAdminPassword(29);
  d.setTCPConnectionTimeout(7000);
  d.setProtocolType(1);
  d.setTollexCashRegisterCode("CR-7");
}

bool settingsKept(TZentor& d) {
  return d.ConnectionType() == 6 && d.ComNumber() == 3 && d.BaudRate() == 4 && d.Timeout() == 250 &&
         d.IPAddress() == "127.0.0.1" && d.TCPPort() == 7778 && d.ComputerName() == "kassa-7" && d.UseIPAddress() &&
         d.Password() == 29 && d.SysAdminPassword() == 29 && d.TCPConnectionTimeout() == 7000 &&
         d.ProtocolType() == 1 && d.TollexCashRegisterCode() == "CR-7";
}

int sell(TZentor& d, int64_t units) {
  if (const int rc = fnPosition(d, "Хлеб", Currency::fromUnits(units))) return rc;
  return fnCloseCash(d, Currency::fromUnits(units));
}

int killAtStep = 0;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  const World::StoreState opened = World::instance().openStore(argv[2]);
  if (mode == "state") return 60 + static_cast<int>(opened);
  if (mode == "renew") {
    if (argc != 4 || opened != World::StoreState::Damaged) return 3;
    killAtStep = std::atoi(argv[3]);
    Store::afterSetAsideStep = [](Store::SetAsideStep) {
      if (--killAtStep == 0) _exit(50);
    };
    if (!World::instance().freshRegister()) return 51;
    return World::instance().storeState() == World::StoreState::Open ? 0 : 52;
  }
  TZentor d;
  if (mode == "refuse") {
    if (opened != World::StoreState::Damaged) return 3;
    d.setSumm1(Currency::fromUnits(50));
    if (d.CashIncome() != kStoreDamaged) return 30;
    if (sell(d, 100) != kStoreDamaged) return 31;
    return 0;
  }
  if (opened != World::StoreState::Open) return 3;
  if (mode == "status") {
    if (argc != 4) return 2;
    if (d.FNGetStatus() != kOk || d.DocumentNumber() != std::atoi(argv[3])) return 40;
    return 0;
  }
  if (mode == "open") {
    if (fnPosition(d, "Хлеб", Currency::fromUnits(50)) != kOk) return 50;
    if (fnPosition(d, "Молоко", Currency::fromUnits(70)) != kOk) return 50;
    d.setCustomerEmail("buyer@example.org");
    if (d.FNSendCustomerEmail() != kOk) return 51;
    if (argc == 4 && std::strcmp(argv[3], "kill") == 0) raise(SIGKILL);
    return 0;
  }
  if (mode == "close") {
    if (d.GetECRStatus() != kOk || d.ECRMode() != 8) return 60;
    if (d.CheckSubTotal() != kOk || d.Summ1() != Currency::fromUnits(120)) return 61;
    if (fnCloseCash(d, Currency::fromUnits(120)) != kOk) return 62;
    return 0;
  }
  if (mode == "sell") {
    if (sell(d, 100) != kOk) return 10;
    d.setSumm1(Currency::fromUnits(50));
    if (d.CashIncome() != kOk) return 11;
    setSettings(d);
    if (d.SaveParams() != kOk) return 12;
    return 0;
  }
  if (mode == "check") {
    if (!settingsKept(d)) return 20;
    // The object's settings go to the register on serial port 1, where it is.
    d.setConnectionType(0);
    d.setComNumber(1);
    d.setBaudRate(6);
    if (d.FNGetNonClearableSumm() != kOk || d.Summ1() != Currency::fromUnits(100)) return 21;
    d.setRegisterNumber(241);  // the cash in the drawer
    if (d.GetCashReg() != kOk || d.ContentsOfCashRegister() != Currency::fromUnits(150)) return 22;
    d.setSumm1(Currency::fromUnits(10));
    if (d.CashOutcome() != kOk) return 23;
    return 0;
  }
  return 2;
}
