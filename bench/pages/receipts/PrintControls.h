#pragma once
// Control builders of the printing pages: a button named after its field with the driver
// method as its hint, a check box with the property it feeds, and the line-count label.

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Caption through the translation layer; no Method, no hint.
QPushButton* PageButton(const char* Name, const char* Caption, const char* Method = nullptr);
QCheckBox* PageCheckBox(const char* Name, const char* Caption, const char* Property, bool Checked);
// The memo's line count in the label beside "Количество строк:".
void ShowLineCount(QLabel* Label, const QPlainTextEdit* Memo);
