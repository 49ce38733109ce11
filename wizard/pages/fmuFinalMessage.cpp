/*
 * Last page of a road: it shows a fixed message, and "Далее >" starts over at TfmConnectDevice.
 */
#include "fmuFinalMessage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "untController.h"

TfmFinalMessage::TfmFinalMessage(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  lblInfo = new QLabel(Tr("Все шаги выполнены. \r\nНажмите \"Далее\" для возврата в начало"), this);
  lblInfo->setObjectName("lblInfo");
  layout->addWidget(lblInfo);
  layout->addStretch(1);
}

void TfmFinalMessage::Next() { Controller().NextPageClass = "TfmConnectDevice"; }
