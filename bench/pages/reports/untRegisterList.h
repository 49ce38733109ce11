#pragma once
// The base of the pages that read every register of a kind into a memo, one register at a
// time on the main thread, with a "Прервать" button that stops the walk.

#include <functional>

#include "untMemoLines.h"
#include "untPages.h"

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

class TRegisterListPage : public TPage {
  Q_OBJECT
 public:
  explicit TRegisterListPage(QWidget* parent = nullptr);

 protected:
  // One register: true to go on; false ends the walk, with Message (if any) as the memo's
  // last line.
  using TRegisterStep = std::function<bool(int Register, QString& Message)>;
  // Clears the memo, adds the caption and walks First..Last. The stop flag is tested before
  // each register and pending events are processed after each; a silent abort inside Step
  // ends the walk with "Operation aborted"; other errors go on to the bracket.
  void ReadRegisters(const QString& Caption, int First, int Last, const TRegisterStep& Step);
  void AddCaption(const QString& Title);
  void AddLine(const QString& Line);
  // Puts a button of the page above "Прервать".
  void AddButton(QPushButton* Button);
  // A walk's stop for a failed read: "<Прервано в результате ошибки: %d %s>".
  static QString ErrorMessage();

  QPlainTextEdit* Memo;
  QPushButton* btnStop;
  QVBoxLayout* Buttons;

 private:
  TMemoLines FLines;
};
