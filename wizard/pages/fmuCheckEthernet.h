#pragma once
// TfmCheckEthernet: checks the register's link over Ethernet after its settings were written.

#include "untCheckLANPage.h"

class TfmCheckEthernet : public TCheckLANPage {
  Q_OBJECT
 public:
  using TCheckLANPage::TCheckLANPage;
};
