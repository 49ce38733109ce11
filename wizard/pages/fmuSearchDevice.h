#pragma once
// TfmSearchDevice: looks for registers on every serial port at once, one searcher per
// port, and lists those that answered; "Далее >" connects the chosen one.

#include <vector>

#include "ComportUtils.h"
#include "SearchDeviceIntf.h"
#include "untPages.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

class TfmSearchDevice : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmSearchDevice(QWidget* parent = nullptr);
  ~TfmSearchDevice() override;

  void FormShow() override;
  void CloseEvent() override;
  void Home() override;
  void Prev() override;
  void Next() override;

  void Start();
  void Stop();
  void UpdateView();
  bool SearchFinished();

 private:
  ISearchDevicePtr FindDeviceByPort(int Port);
  void lvDevicesSelectItem();

  QLabel* lblStatus;
  QProgressBar* gifProgress;
  QListWidget* lvDevices;
  QPushButton* btnStop;
  QPushButton* btnStart;
  QLabel* lblHeld;
  QLabel* lblNext;
  QTimer* Timer;
  TSerialPorts FPorts;
  std::vector<ISearchDevicePtr> FSearchDevices;
};
