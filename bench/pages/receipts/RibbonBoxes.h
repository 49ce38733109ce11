#pragma once
// The five boxes of an extended print: which ribbons print (receipt and journal ribbon and
// slip document checked), delayed print and the slip check, each named after the driver
// property it feeds.

class QCheckBox;
class QGridLayout;
class TDriver;

struct TRibbonBoxes {
  TRibbonBoxes();
  // The three ribbons in row Row, delayed print and slip check below, from column 0.
  void AddTo(QGridLayout* Grid, int Row) const;
  // The five properties, in the order of the boxes.
  void Write(TDriver& Driver) const;

  QCheckBox* chbUseReceiptRibbon;
  QCheckBox* chbUseJournalRibbon;
  QCheckBox* chbUseSlipDocument;
  QCheckBox* chbDelayedPrint;
  QCheckBox* chbUseSlipCheck;
};
