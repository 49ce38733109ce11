#include "fmuSelectClientType.h"

#include <QVBoxLayout>

#include "untController.h"
#include "untWizardControls.h"

TfmSelectClientType::TfmSelectClientType(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  listBox = NewChoiceList(this, layout, {Tr("Юридическое лицо"), Tr("Индивидуальный предприниматель")});
}

// The user's choice stays for the job; a new job starts from the first entry.
void TfmSelectClientType::FormShow() {
  if (FirstShowing()) SelectFirst(listBox);
  else listBox->setFocus();
  MarkShown();
}

void TfmSelectClientType::Next() {
  Controller().Yur = listBox->currentRow() == 0;
  Controller().NextPageClass = "TfmFFD";
}
