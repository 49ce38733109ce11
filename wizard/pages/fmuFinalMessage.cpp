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
  lblOFDLink = new QLabel(this);
  lblOFDLink->setObjectName("lblOFDLink");
  lblOFDLink->setWordWrap(true);
  lblOFDLink->hide();
  layout->addWidget(lblOFDLink);
  layout->addStretch(1);
}

void TfmFinalMessage::FormShow() {
  const auto& c = Controller();
  const bool written = c.IsOFDSettingMode && !c.OFDLinkWritten.empty();
  lblOFDLink->setText(written ? QString::fromStdString(c.OFDLinkWritten) : QString());
  lblOFDLink->setVisible(written);
}

void TfmFinalMessage::Next() { Controller().NextPageClass = "TfmConnectDevice"; }
