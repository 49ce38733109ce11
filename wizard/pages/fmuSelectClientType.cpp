#include "fmuSelectClientType.h"

#include <QVBoxLayout>

#include "untController.h"
#include "untWizardControls.h"

TfmSelectClientType::TfmSelectClientType(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  listBox = NewChoiceList(this, layout, {Tr("Юридическое лицо"), Tr("Индивидуальный предприниматель")});
}

void TfmSelectClientType::FormShow() { SelectFirst(listBox); }

void TfmSelectClientType::Next() {
  Controller().Yur = listBox->currentRow() == 0;
  Controller().NextPageClass = "TfmFFD";
}
