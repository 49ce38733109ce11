#include "fmuExPayments2.h"

TfmExPayments2* fmExPayments2 = nullptr;

TfmExPayments2::TfmExPayments2(QWidget* parent)
    : TExPaymentsForm("fmExPayments2",
                      {{5, "edtSumm5", "Сумма 5:"},
                       {6, "edtSumm6", "Сумма 6:"},
                       {7, "edtSumm7", "Сумма 7:"},
                       {8, "edtSumm8", "Сумма 8:"},
                       {9, "edtSumm9", "Сумма 9:"},
                       {10, "edtSumm10", "Сумма 10:"},
                       {11, "edtSumm11", "Сумма 11:"},
                       {12, "edtSumm12", "Сумма 12:"},
                       {13, "edtSumm13", "Сумма 13:"},
                       {14, "edtSumm14", "Сумма 14:"},
                       {15, "edtSumm15", "Сумма 15:"},
                       {16, "edtSumm17", "Сумма 16:"}},
                      parent) {}
