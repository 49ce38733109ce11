#pragma once
// TCheckLANPage: what the Ethernet and RNDIS check pages share. Showing the page runs
// the network check on its worker; a 200 ms timer shows its state, and the wizard's
// navigation and driver settings stay disabled until the check has ended.

#include "untPages.h"

class QLabel;
class QPushButton;
class QTimer;
class TCheckLANWorkTask;

class TCheckLANPage : public TParamPage {
  Q_OBJECT
 public:
  explicit TCheckLANPage(QWidget* parent = nullptr);
  ~TCheckLANPage() override;

  void FormShow() override;
  void CloseEvent() override;
  void Next() override;

  void Start();
  void UpdateView();
  TCheckLANWorkTask& Task() { return *FTask; }

 private:
  void TaskCompleted();
  void EnableNavigation(bool Value);

  QLabel* lblStatus;
  QPushButton* btnStart;
  QPushButton* btnStop;
  QTimer* Timer;
  TCheckLANWorkTask* FTask;
};
