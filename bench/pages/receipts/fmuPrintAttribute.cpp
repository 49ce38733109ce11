/*
 * Prints attributes through the driver. One button prints a single attribute with the number and
 * memo text entered; the other prints every number from 0 to 255 in turn, with a single space as
 * its value.
 */
#include "fmuPrintAttribute.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "LangUtils.h"
#include "PrintMemo.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmPrintAttribute::TfmPrintAttribute(QWidget* parent) : TPage(parent, "fmPrintAttribute", "Реквизиты") {
  seAttributeNumber = SpinEdit("seAttributeNumber", "AttributeNumber", 1, 0, 255);
  memAttributeValue = TextMemo("memAttributeValue");
  memAttributeValue->setToolTip("AttributeValue");
  SetMemoLines(memAttributeValue, {"test1"});
  btnPrintAttribute = ActionButton("btnPrintAttribute", "Печать реквизита", "PrintAttribute",
                                   &TfmPrintAttribute::btnPrintAttributeClick);
  btnPrintAttributes = ActionButton("btnPrintAttributes", "Печать реквизитов", "PrintAttribute",
                                    &TfmPrintAttribute::btnPrintAttributesClick);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Caption("Номер реквизита, 0..255:"), 0, 0);
  grid->addWidget(seAttributeNumber, 0, 1);
  grid->addWidget(Caption("Значение реквизита:"), 1, 0);
  // The memo spans rows 2 to 4 and the first two columns. Row 4 takes the spare height, so the
  // memo grows while the buttons stay beside its top.
  grid->addWidget(memAttributeValue, 2, 0, 3, 2);
  grid->addWidget(btnPrintAttribute, 2, 2);
  grid->addWidget(btnPrintAttributes, 3, 2);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(1, 1);
}

void TfmPrintAttribute::btnPrintAttributeClick() {
  TDriver& d = Driver();
  d.setAttributeNumber(seAttributeNumber->value());
  // The whole memo text, line breaks included, is sent as one value.
  d.setAttributeValue(memAttributeValue->toPlainText().toStdString());
  d.PrintAttribute();
}

void TfmPrintAttribute::btnPrintAttributesClick() {
  TDriver& d = Driver();
  // Every number is tried, whatever the register answers to the others.
  for (int n = 0; n <= 255; ++n) {
    d.setAttributeNumber(n);
    d.setAttributeValue(" ");
    d.PrintAttribute();
  }
}
