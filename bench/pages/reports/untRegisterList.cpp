#include "untRegisterList.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untReportLines.h"

TRegisterListPage::TRegisterListPage(QWidget* parent) : TPage(parent) {
  Memo = ReportMemo("Memo", this);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Buttons = new QVBoxLayout;
  btnStop = new QPushButton(GetRes("Прервать"), this);
  btnStop->setObjectName("btnStop");
  btnStop->setEnabled(false);
  // Outside the bracket: it must work while the walk's action runs.
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Memo, 1);
  layout->addLayout(Buttons);
  Buttons->addWidget(btnStop);
  Buttons->addStretch(1);
}

QPushButton* TRegisterListPage::AddButton(const char* Name, const char* Caption, const char* Method) {
  auto* b = new QPushButton(GetRes(Caption), this);
  b->setObjectName(Name);
  b->setToolTip(Method);
  Buttons->insertWidget(Buttons->indexOf(btnStop), b);
  return b;
}

void TRegisterListPage::EnableButtons(bool Value) {
  TPage::EnableButtons(Value);
  btnStop->setEnabled(FRunning);
}

void TRegisterListPage::AddCaption(const QString& Title) {
  AddLine(QString());
  AddLine(Title);
  AddLine(" " + QString(54, '-'));
}

void TRegisterListPage::AddLine(const QString& Line) {
  // appendPlainText would fold a leading empty line into the empty document.
  if (FLineCount++ == 0) {
    Memo->setPlainText(Line);
    return;
  }
  QTextCursor c(Memo->document());
  c.movePosition(QTextCursor::End);
  c.insertBlock();
  c.insertText(Line);
}

QString TRegisterListPage::ErrorMessage() {
  TDriver& d = Driver();
  const int code = d.ResultCode();
  return QString::fromStdString(
      Format(GetRes("<Прервано в результате ошибки: %d %s>").toStdString().c_str(), code,
             d.ResultCodeDescription().c_str()));
}

void TRegisterListPage::ReadRegisters(const QString& Caption, int First, int Last, const TRegisterStep& Step) {
  Memo->clear();
  FLineCount = 0;
  FStopFlag = false;
  FRunning = true;
  btnStop->setEnabled(true);
  struct Done {
    TRegisterListPage* page;
    ~Done() {
      page->FRunning = false;
      page->btnStop->setEnabled(false);
    }
  } done{this};
  AddCaption(Caption);
  QString message;
  try {
    for (int r = First; r <= Last; ++r) {
      if (FStopFlag) {
        message = GetRes("<Прервано пользователем>");
        break;
      }
      if (!Step(r, message)) break;
      QCoreApplication::processEvents();
    }
  } catch (const EAbort& e) {
    message = GetRes(e.what());
  }
  if (!message.isEmpty()) AddLine(message);
  Memo->moveCursor(QTextCursor::Start);
}
