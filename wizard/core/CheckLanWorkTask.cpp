/*
 * Checks the register's network link on the worker thread. CheckLAN reads the address and port
 * through the wizard's driver object, waiting for DHCP when the register uses it. It then asks a
 * separate driver object for the status over TCP at that address. Any exception ends the task as a
 * failure with its message, and success ends it with the text CheckLAN stored.
 */
#include "CheckLanWorkTask.h"

#include "Clock.h"
#include "SysUtils.h"
#include "Translation.h"
#include "untController.h"
#include "untDriverObject.h"

namespace {
constexpr int kDhcpObtained = 10;
constexpr int64_t kDhcpWaitMs = 60000;
constexpr int kDhcpPollMs = 50;
constexpr int kTcpTimeoutMs = 10000;
}  // namespace

TCheckLANWorkTask::~TCheckLANWorkTask() {
  // The body runs this class's code: it must have ended before the object goes.
  Stop();
  WaitForThread();
}

void TCheckLANWorkTask::DoExecute() {
  try {
    CheckLAN();
    // CheckLAN stores this text just before it returns, naming the address and port that answered.
    State().Stop(State().SuccessText(), true);
  } catch (const std::exception& e) {
    State().Stop(e.what(), false);
  } catch (...) {
    State().Stop(Translate("Ошибка"), false);
  }
}

void TCheckLANWorkTask::Cancel() {
  State().UserCancel();
  TWorkThread::Cancel();
}

void TCheckLANWorkTask::CheckLAN() {
  TTaskState& state = State();
  state.Start(2);
  // Start clears the stop flag, so a Stop asked before this point is carried over here for
  // CheckStopFlag to see.
  if (Terminated()) state.UserCancel();
  state.CheckStopFlag();
  std::string address;
  int port = 0;
  {
    TDisconnectGuard disconnect;
    const TController& c = Controller();
    // In this case the table is not read and the first progress step is not taken.
    if (c.IsRNDIS) {
      address = c.IP;
      port = c.TCPPort;
    } else {
      // Zero here means the register takes its address by DHCP, so its DHCP state is polled first.
      if (TableReadInt(kLanStaticField) == 0) {
        state.SetText(Translate("Ожидание получения IP адреса..."));
        const int64_t start = qx::tickCountMs();
        int value;
        while (true) {
          value = TableReadInt(kLanDHCPStateField);
          state.CheckStopFlag();
          const int64_t passed = qx::tickCountMs() - start;
          // The wait ends at kDhcpObtained or after more than 60000 ms either way on the tick
          // clock; at 50 ms a poll, that is about 1200 reads.
          if (value == kDhcpObtained || (passed < 0 ? -passed : passed) > kDhcpWaitMs) break;
          qx::sleepMs(kDhcpPollMs);
        }
        if (value != kDhcpObtained)
          throw std::runtime_error(Translate("Не удается получить IP по DHCP ") + std::to_string(value));
      }
      state.StepProgress(1);
      // One read after the other: the order of a call's arguments is not fixed, and a failed
      // read must name its own field.
      int octets[4];
      for (int i = 0; i < 4; ++i) octets[i] = TableReadInt(OctetField(kLanAddressField, i));
      address = Format("%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
      port = TableReadInt(kTCPPortField);
    }
    state.SetText(Translate("Подключение по сети... ") + address + ": " + std::to_string(port));
  }
  {
    // The local guard disconnects it on every way out of the block, the throw below included.
    zentor::TZentor driver;
    struct TDisconnect {
      zentor::TZentor& D;
      ~TDisconnect() { D.Disconnect(); }
    } disconnect{driver};
    driver.setConnectionType(6);
    driver.setComputerName(address);
    // The address typed or read is the one to test, not the driver's stored IPAddress.
    driver.setUseIPAddress(false);
    driver.setTCPPort(port);
    driver.setTCPConnectionTimeout(kTcpTimeoutMs);
    if (driver.GetECRStatus() != 0)
      throw std::runtime_error(Format(Translate("Ошибка подключения к : %s:%d, %s ").c_str(), address.c_str(), port,
                                      driver.ResultCodeDescription().c_str()) +
                               "\n" + Translate("Проверьте настройки сети"));
  }
  state.StepProgress(1);
  state.SetSuccessText(Format(Translate("Связь успешно установлена: %s:%d").c_str(), address.c_str(), port) + "\n" +
                       Translate("Нажмите \"Далее\""));
  state.Success();
}
