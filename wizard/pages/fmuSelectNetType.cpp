/*
 * Offers the three ways the register reaches the OFD and, on "Далее >", records the row chosen and
 * the page that sets up that link.
 */
#include "fmuSelectNetType.h"

#include <QVBoxLayout>

#include "untController.h"
#include "untWizardControls.h"

TfmSelectNetType::TfmSelectNetType(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  listBox = NewChoiceList(this, layout, {"Ethernet", "WiFi", "RNDIS"});
}

// The user's choice stays for the job; a new job starts from the first entry.
void TfmSelectNetType::FormShow() {
  if (FirstShowing()) SelectFirst(listBox);
  else listBox->setFocus();
  MarkShown();
}

void TfmSelectNetType::Next() {
  auto& c = Controller();
  const int index = listBox->currentRow();
  c.NetType = index;
  // Cleared every time, so only the RNDIS row leaves it set.
  c.IsRNDIS = false;
  // A negative row means nothing is selected.
  if (index < 0) Fail("Выберите тип подключения к ОФД");
  switch (index) {
    case 0:
      c.NextPageClass = "TfmEthernetParams";
      break;
    case 1:
      c.NextPageClass = "TfmWiFiParams";
      break;
    case 2:
      c.NextPageClass = "TfmRNDISParams";
      c.IsRNDIS = true;
      break;
  }
}
