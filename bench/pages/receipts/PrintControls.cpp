/*
 * Puts a memo's line count, counted as MemoLines counts lines, into a label.
 */
#include "PrintControls.h"

#include <QLabel>

#include "PrintMemo.h"

void ShowLineCount(QLabel* Label, const QPlainTextEdit* Memo) { Label->setText(QString::number(MemoLines(Memo).size())); }
