#pragma once
// An edit whose value an earlier page's "Далее >" gives: the user's text stays on the way back
// and forward, unless the earlier page now gives another value than the one last taken.

#include <QLineEdit>
#include <QString>

class TFedEdit {
 public:
  // The first showing in a job: the edit shows what the earlier page gave.
  void Take(QLineEdit* Edit, const QString& Fed) {
    Edit->setText(Fed);
    FTaken = Fed;
  }
  // A later showing. A value equal to the edit changes nothing: back from a later page it is the
  // one this page's own "Далее >" stored, and it is not what the earlier page gave.
  void Refresh(QLineEdit* Edit, const QString& Fed) {
    if (Fed != Edit->text() && Fed != FTaken) Take(Edit, Fed);
  }

 private:
  QString FTaken;
};
