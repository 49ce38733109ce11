/*
 * A wizard page that asks for the cashier's name and position. On Next it writes them to the
 * register's operator table and then leads to the archive closing page.
 */
#include "fmuBeforeCloseFN.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>

#include "untController.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"
#include "untWizardControls.h"

TfmBeforeCloseFN::TfmBeforeCloseFN(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  NewNote(this, layout, Tr("Введите имя и должность кассира и нажмите \"Далее\", \r\nчтобы закрыть архив ФН"), "lblInfo");
  layout->addSpacing(8);
  auto* grid = NewFormGrid(layout);
  edtCashier = NewEdit(this, grid, "edtCashier", Tr("Имя и должность кассира:"), 64);
  layout->addStretch(1);
}

void TfmBeforeCloseFN::ClearEntries() { edtCashier->clear(); }

void TfmBeforeCloseFN::Next() {
  if (edtCashier->text().isEmpty()) Fail("Введите имя и должность кассира");
  CheckOneLine(edtCashier);
  try {
    TDisconnectGuard disconnect;
    // The text goes into row kSysAdminRow of the operator table; only EDriverError is rewrapped,
    // and any other exception passes through unchanged.
    TableWriteStr(kOperatorTable, kSysAdminRow, kOperatorNameField, edtCashier->text().toStdString());
  } catch (const EDriverError& e) {
    // The register's own refusal alone does not say which value it refused.
    throw std::runtime_error(Tr("ККТ не приняла имя и должность кассира:\r\n").toStdString() + e.what());
  }
  // Set only after the write has returned, so a refused name never selects the next page.
  Controller().NextPageClass = "TfmCloseFN";
}
