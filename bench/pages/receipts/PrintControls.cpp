#include "PrintControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "LangUtils.h"
#include "PrintMemo.h"
#include "untPageControls.h"

QPushButton* PageButton(const char* Name, const char* Caption, const char* Method) {
  return Named(new QPushButton(GetRes(Caption)), Name, Method ? QString(Method) : QString());
}

QCheckBox* PageCheckBox(const char* Name, const char* Caption, const char* Property, bool Checked) {
  auto* box = Named(new QCheckBox(GetRes(Caption)), Name, Property);
  box->setChecked(Checked);
  return box;
}

void ShowLineCount(QLabel* Label, const QPlainTextEdit* Memo) { Label->setText(QString::number(MemoLines(Memo).size())); }
