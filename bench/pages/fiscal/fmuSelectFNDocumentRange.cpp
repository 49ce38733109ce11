/*
 * Builds the modal dialog that picks a first and a last FN document number between 1 and a count,
 * and the function that shows it and hands back the choice. Two spin boxes start at 1 and at the
 * count, and a change in either one narrows the other's range, so the pair stays ordered.
 */
#include "fmuSelectFNDocumentRange.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <memory>

#include "LangUtils.h"
#include "untDialogs.h"
#include "untPageControls.h"

TfmSelectFNDocumentRange::TfmSelectFNDocumentRange(int Count, QWidget* parent) : QDialog(parent) {
  setObjectName("fmSelectFNDocumentRange");
  setWindowTitle(GetRes("Выберите диапазон документов"));
  // A count of zero or less becomes 1 so that both spin ranges are valid; with 0, each box offers
  // only 1.
  Count = std::max(Count, 1);
  lblFNInfo = Named(new QLabel(GetRes("В ФН доступно ") + QString::number(Count) + GetRes(" документов")), "lblFNInfo");
  // First starts at 1 and last at Count, both limited to 1..Count before the cross limits below
  // narrow them.
  udFirstDocumentNumber = SpinEdit("udFirstDocumentNumber", nullptr, 1, 1, Count);
  udLastDocumentNumber = SpinEdit("udLastDocumentNumber", nullptr, Count, 1, Count);
  // Each bound follows the other value, so the first number can never pass the last one
  // and neither edit can be locked by the other.
  udFirstDocumentNumber->setMaximum(udLastDocumentNumber->value());
  connect(udFirstDocumentNumber, &QSpinBox::valueChanged, this, [this](int v) { udLastDocumentNumber->setMinimum(v); });
  connect(udLastDocumentNumber, &QSpinBox::valueChanged, this, [this](int v) { udFirstDocumentNumber->setMaximum(v); });

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(GetRes("Отмена"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(lblFNInfo, 0, 0, 1, 3);
  grid->addWidget(Caption("Выберите диапазон документов:"), 1, 0, 1, 3);
  grid->addWidget(udFirstDocumentNumber, 2, 0);
  grid->addWidget(new QLabel("-"), 2, 1);
  grid->addWidget(udLastDocumentNumber, 2, 2);
  grid->addWidget(buttons, 3, 0, 1, 3);
  setFixedSize(sizeHint());
}

bool QuerySelectFNDocumentRange(QWidget* parent, int& First, int& Last) {
  // Last comes in as the count; the unique_ptr destroys the dialog on return, after its values
  // have been read.
  auto dialog = std::make_unique<TfmSelectFNDocumentRange>(Last, parent);
  const bool ok = Dialogs().exec(dialog.get()) == QDialog::Accepted;
  First = dialog->udFirstDocumentNumber->value();
  Last = dialog->udLastDocumentNumber->value();
  return ok;
}
