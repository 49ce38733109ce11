#pragma once
// TfmCheckRNDIS: checks the register's link over RNDIS after its settings were written.

#include "untCheckLANPage.h"

class TfmCheckRNDIS : public TCheckLANPage {
  Q_OBJECT
 public:
  using TCheckLANPage::TCheckLANPage;
};
