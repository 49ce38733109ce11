/*
 * Builds the second extra-payments dialog from the twelve edits of SummEdits(5, 16), changing only
 * the last one's object name; the global pointer starts null.
 */
#include "fmuExPayments2.h"

TfmExPayments2* fmExPayments2 = nullptr;

TfmExPayments2::TfmExPayments2(QWidget* parent)
    : TExPaymentsForm("fmExPayments2",
                      [] {
                        // Sum 16 sits in the edit edtSumm17.
                        auto edits = SummEdits(5, 16);
                        edits.back().Name = "edtSumm17";
                        return edits;
                      }(),
                      parent) {}
