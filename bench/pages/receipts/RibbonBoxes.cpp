/*
 * Creates the five extended-print check boxes, places them in a grid over two rows, and copies
 * their states to the driver properties of the same names. The three ribbon boxes start checked,
 * and delayed print and slip check start unchecked.
 */
#include "RibbonBoxes.h"

#include <QCheckBox>
#include <QGridLayout>

#include "untDriver.h"
#include "untPageControls.h"

TRibbonBoxes::TRibbonBoxes()
    : chbUseReceiptRibbon(PageCheckBox("chbUseReceiptRibbon", "Чековая лента", "UseReceiptRibbon", true)),
      chbUseJournalRibbon(PageCheckBox("chbUseJournalRibbon", "Контрольная лента", "UseJournalRibbon", true)),
      chbUseSlipDocument(PageCheckBox("chbUseSlipDocument", "ПД", "UseSlipDocument", true)),
      chbDelayedPrint(PageCheckBox("chbDelayedPrint", "Отложенная печать", "DelayedPrint", false)),
      chbUseSlipCheck(PageCheckBox("chbUseSlipCheck", "Слип-чек", "UseSlipCheck", false)) {}

void TRibbonBoxes::AddTo(QGridLayout* Grid, int Row) const {
  Grid->addWidget(chbUseReceiptRibbon, Row, 0);
  Grid->addWidget(chbUseJournalRibbon, Row, 1);
  Grid->addWidget(chbUseSlipDocument, Row, 2);
  // On the second row, delayed print is in column 0 and slip check in column 1; column 2 stays
  // empty.
  Grid->addWidget(chbDelayedPrint, Row + 1, 0);
  Grid->addWidget(chbUseSlipCheck, Row + 1, 1);
}

void TRibbonBoxes::Write(TDriver& Driver) const {
  Driver.setUseReceiptRibbon(chbUseReceiptRibbon->isChecked());
  Driver.setUseJournalRibbon(chbUseJournalRibbon->isChecked());
  Driver.setUseSlipDocument(chbUseSlipDocument->isChecked());
  Driver.setDelayedPrint(chbDelayedPrint->isChecked());
  Driver.setUseSlipCheck(chbUseSlipCheck->isChecked());
}
