#pragma once
// TfmTCPParams: the register's IP address and TCP port, typed or picked from the
// registers that announce themselves on the network; "Проверить связь c ККТ" connects
// and allows "Далее >".

#include "untPages.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TIPAddressEdit;
class TTCPDeviceSearch;
class TTCPSearchItem;

class TfmTCPParams : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmTCPParams(QWidget* parent = nullptr);
  ~TfmTCPParams() override;

  void FormShow() override;
  void Next() override;
  void Prev() override;
  void Home() override;
  void CloseEvent() override;

  void btnCheckConnectionClick();
  TTCPDeviceSearch* Search() const { return FSearch; }

 private:
  void SearchFound(TTCPSearchItem* Item);
  void ListViewClick();

  QLabel* lbl1;
  TIPAddressEdit* edtIP;
  QLabel* lblPort;
  QLineEdit* edtTCPPort;
  QPushButton* btnCheckConnection;
  QLabel* lblInfo;
  QLabel* lbl2;
  QProgressBar* gifProgress;
  QLabel* lblSearchNote;
  QTreeWidget* ListView;
  TTCPDeviceSearch* FSearch;
};
