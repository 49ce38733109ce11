#pragma once
// What only the printing pages share: the line-count label beside a memo. Their buttons
// and check boxes come from the page builders.

#include "untPageControls.h"

class QLabel;
class QPlainTextEdit;

// The memo's line count in the label beside "Количество строк:".
void ShowLineCount(QLabel* Label, const QPlainTextEdit* Memo);
