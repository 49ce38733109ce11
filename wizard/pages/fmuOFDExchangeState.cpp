/*
 * Shows how many documents the fiscal storage still holds for the OFD. The count is read from the
 * driver on each showing and on each press of the refresh button. The page moves on to the final
 * message whatever the count.
 */
#include "fmuOFDExchangeState.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "untController.h"
#include "untDialogs.h"
#include "untDriverObject.h"

TfmOFDExchangeState::TfmOFDExchangeState(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  lblInfo = new QLabel(this);
  lblInfo->setObjectName("lblInfo");
  lblInfo->setWordWrap(true);
  layout->addWidget(lblInfo);
  auto* lblWait = new QLabel(Tr("Дождитесь отправки всех документов в ОФД"), this);
  lblWait->setObjectName("lblWait");
  lblWait->hide();
  layout->addWidget(lblWait);
  layout->addStretch(1);
  auto* btnRefresh = new QPushButton(Tr("Обновить состояние"), this);
  btnRefresh->setObjectName("btnRefresh");
  layout->addWidget(btnRefresh, 0, Qt::AlignLeft);
  ConnectGuarded(btnRefresh, this, [this] { RefreshExchangeState(); });
}

void TfmOFDExchangeState::FormShow() { RefreshExchangeState(); }

// Asks the driver for the exchange status, then reads its message count. A nonzero count, say 3,
// shows "3" with the advice to check the Internet link; zero says that all were sent and asks for
// "Далее".
void TfmOFDExchangeState::RefreshExchangeState() {
  TDisconnectGuard disconnect;
  auto& d = DriverObject();
  CheckDriverResult(d.FNGetInfoExchangeStatus());
  const int count = d.MessageCount();
  if (count != 0)
    lblInfo->setText(Tr("Кол-во неотправленных документов в ОФД: ") + QString::number(count) + "\n" +
                     Tr("Проверьте настройки соединения с Интернет"));
  else
    lblInfo->setText(Tr("Все документы успешно отправлены в ОФД\r\nНажмите \"Далее\""));
}

// Leaves for the final message even with documents unsent: the count only informs the user.
void TfmOFDExchangeState::Next() { Controller().NextPageClass = "TfmFinalMessage"; }
