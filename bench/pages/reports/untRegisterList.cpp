/*
 * Lays out a result memo beside a column of buttons and walks a range of register numbers, one
 * line per register, through TMemoLines. ReadRegisters calls the page's step for each number in
 * turn. A false result from the step or an abort ends the walk, with a message line at the end.
 */
#include "untRegisterList.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// The caption's underline.
constexpr TLineShape kShape{0, 0, 54};

}  // namespace

TRegisterListPage::TRegisterListPage(QWidget* parent)
    : TPage(parent), Memo(ResultMemo("Memo")), btnStop(StopButton()), Buttons(ButtonColumn({btnStop})),
      FLines(Memo, kShape) {
  // The buttons beside the memo, or above it where the page is narrow.
  auto* layout = new TColumnFlow(this);
  layout->addWidget(Memo);
  layout->AddLayout(Buttons);
  layout->SetStackedOrder({1, 0});
}

void TRegisterListPage::AddButton(QPushButton* Button) { Buttons->insertWidget(Buttons->indexOf(btnStop), Button); }

void TRegisterListPage::AddCaption(const QString& Title) {
  // A blank line sets each caption apart from what comes before it.
  AddLine(QString());
  AddLine(Title);
  FLines.AddSeparator();
}

void TRegisterListPage::AddLine(const QString& Line) { FLines.Add(Line); }

QString TRegisterListPage::ErrorMessage() {
  TDriver& d = Driver();
  return AbortedByErrorText(d.ResultCode(), d.ResultCodeDescription());
}

void TRegisterListPage::ReadRegisters(const QString& Caption, int First, int Last, const TRegisterStep& Step) {
  FLines.Clear();
  TPageLoop loop(this, TStopEnd::Line(kAbortedByUser));
  AddCaption(Caption);
  QString message;
  try {
    for (int r = First; r <= Last; ++r) {
      if (loop.Stopped()) break;
      // The step fills message itself before it returns false, for example with ErrorMessage; a
      // false with an empty message ends the walk with no last line.
      if (!Step(r, message)) break;
    }
  } catch (const EAbort& e) {
    message = AbortLine(e);
  }
  if (!message.isEmpty()) AddLine(message);
  // Moves back to the start so that the caption, not the last line, is in view.
  Memo->moveCursor(QTextCursor::Start);
}
