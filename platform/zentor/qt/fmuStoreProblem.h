#pragma once
// TfmStoreProblem: the programs' own window for an emulated register whose memory cannot be
// kept as it should: a store that cannot be read (damaged, or a newer program's) or cannot
// be written. It names the file, what cannot be read and why, and what can be done: keep
// the file and stop, or (a damaged store) start a fresh register with the old file kept
// aside, or (an unwritable one) go on with a register that changes nothing. Until the user
// chooses, the register answers an error to every method that would change it.

#include <QDialog>
#include <QString>
#include <functional>

#include "Emulator.h"

class QLabel;
class QPushButton;

class TfmStoreProblem : public QDialog {
  Q_OBJECT
 public:
  // The dialog's result: what the user chose (closing the window keeps the file and stops).
  enum TChoice { chStop = 1, chFreshRegister = 2, chContinue = 3 };

  explicit TfmStoreProblem(const zentor::World::StoreProblem& Problem, QWidget* parent = nullptr);

  // What the window says about the problem.
  static QString ProblemText(const zentor::World::StoreProblem& Problem);

 private:
  QLabel* lblProblem;
  QPushButton* btnStop;
  QPushButton* btnFreshRegister;  // a damaged store only
  QPushButton* btnContinue;       // an unwritable store only
};

// At start, once the store is open: when the register's memory has a problem, shows the
// window and does what the user chose. False: the user chose to stop, the file untouched.
bool CheckRegisterStore(QWidget* Parent = nullptr);
// From then on a problem the register finds (a record that no longer reads, a full disk)
// shows the same window on the GUI thread; stopping there quits the application.
void WatchRegisterStore();
// No window any more (the program is ending).
void StopWatchingRegisterStore();

// A program's life on the emulated register: opens its store as the last run left it, says
// what is wrong with it before anything uses it, runs Program while watching it, and closes
// the store while everything it needs still lives. 1 when the user chose to stop at start.
int RunOnRegisterStore(const std::function<int()>& Program);
