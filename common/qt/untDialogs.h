#pragma once
// The one way both programs ask the user anything: message boxes, file and folder
// dialogs, and modal dialogs of their own. Tests install a replacement that records
// the questions and answers them without a display.

#include <QMessageBox>
#include <QString>
#include <exception>
#include <functional>

class QAbstractButton;
class QDialog;
class QWidget;

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  // A message box; answers the button pressed.
  virtual QMessageBox::StandardButton messageBox(QWidget* parent, const QString& caption, const QString& text,
                                                 QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) = 0;
  // Empty text when cancelled.
  virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) = 0;
  virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) = 0;
  virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) = 0;
  // A save dialog whose chosen filter matters: FilterIndex (from 1) selects the filter shown
  // first and receives the one the user chose. By default the first filter.
  virtual QString saveFileNameFilter(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter, int& filterIndex) {
    if (filterIndex < 1) filterIndex = 1;
    return saveFileName(parent, caption, dir, filter);
  }
  // The same, starting at the first filter, when the caller only needs the name.
  QString saveFileNameFilter(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    int filterIndex = 1;
    return saveFileNameFilter(parent, caption, dir, filter, filterIndex);
  }
  // Runs a modal dialog of ours; answers its result (QDialog::Accepted, Rejected or a custom code).
  virtual int exec(QDialog* dialog) = 0;
};

// The installed implementation; the Qt one unless a test replaced it.
IDialogs& Dialogs();
// Installs a replacement (not owned); nullptr puts the Qt one back.
void SetDialogs(IDialogs* dialogs);

// The application's title: the caption of its error boxes.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// Convenience forms over Dialogs().
void ShowMessage(QWidget* parent, const QString& text);
void ShowInfo(QWidget* parent, const QString& caption, const QString& text);
void ShowErrorText(QWidget* parent, const QString& text);
// A question with Yes and No; true for Yes. DefaultButton is the one Enter presses.
bool AskYesNo(QWidget* parent, const QString& caption, const QString& text,
              QMessageBox::StandardButton defaultButton = QMessageBox::Yes);

// The name a save dialog answered, with Ext (".txt") added when it has no extension. The
// dialog asked before replacing the name it answered; when Ext makes it another file that
// exists, this asks too. Empty when the user keeps that file (or Name is empty).
QString SaveNameWithExt(QWidget* parent, const QString& name, const QString& ext);

// The application's default handler: the silent abort shows nothing, any other error
// shows its message in an error box.
void ShowException(const std::exception_ptr& error, QWidget* parent = nullptr);
// The text an error box would show for an error; empty for the silent abort.
QString ExceptionMessage(const std::exception_ptr& error);
// Runs Body and shows what it raised; no exception leaves. True when Body completed.
bool Guarded(const std::function<void()>& body, QWidget* parent = nullptr);
// Runs Handler through Guarded on every click of Button; Parent (the button's form) shows
// the errors and ends the connection when it goes.
void ConnectGuarded(QAbstractButton* button, QWidget* parent, std::function<void()> handler);
