#pragma once
// TCheckLANWorkTask: checks the register's network link. It reads the address the
// register took (waiting for DHCP when it uses it) through the wizard's driver object,
// then asks a driver object of its own for the status over TCP at that address.

#include "WorkThread.h"

class TCheckLANWorkTask : public TWorkThread {
  Q_OBJECT
 public:
  ~TCheckLANWorkTask() override;
  void DoExecute() override;
  void Cancel() override;

 private:
  void CheckLAN();
};
