#pragma once
// A dialogs interface for tests: records every message box and modal dialog, answers
// them from queues, never shows a window. Installed for its lifetime.

#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "untDialogs.h"

// The start of the message of a file that could not be written; the system's reason follows.
inline QString WriteFailedText(const QString& Path) { return "Не удалось записать файл \"" + Path + "\": "; }
inline QString WriteFailedText(const std::string& Path) { return WriteFailedText(QString::fromStdString(Path)); }

class TTestDialogs : public IDialogs {
 public:
  struct Message {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
  };

  TTestDialogs() { SetDialogs(this); }
  ~TTestDialogs() override { SetDialogs(nullptr); }

  QMessageBox::StandardButton messageBox(QWidget*, const QString& caption, const QString& text, QMessageBox::Icon icon,
                                         QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) override {
    messages.push_back({caption, text, icon});
    if (onMessage) onMessage(messages.back());
    if (answers.empty()) return defaultButton;
    const auto a = answers.front();
    answers.pop_front();
    return a;
  }
  QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return nextFile(); }
  QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return nextFile(); }
  QString existingDirectory(QWidget*, const QString&, const QString&) override { return nextFile(); }
  QString saveFileNameFilter(QWidget*, const QString&, const QString& dir, const QString& filter,
                             int& filterIndex) override {
    saveDialogs.push_back({dir, filter});
    if (!filterIndexes.empty()) {
      filterIndex = filterIndexes.front();
      filterIndexes.pop_front();
    }
    return nextFile();
  }
  int exec(QDialog* dialog) override {
    executed.push_back(dialog->objectName());
    return onExec ? onExec(dialog) : int(QDialog::Rejected);
  }

  // The texts of the message boxes shown so far.
  QStringList texts() const {
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
  }

  std::vector<Message> messages;
  std::deque<QMessageBox::StandardButton> answers;  // empty: the default button
  std::function<void(const Message&)> onMessage;
  std::deque<QString> files;  // answers of file and folder dialogs; empty: cancelled
  std::deque<int> filterIndexes;  // filters chosen in saveFileNameFilter; empty: the one preselected
  struct SaveDialog {
    QString dir;  // the preset name
    QString filter;
  };
  std::vector<SaveDialog> saveDialogs;  // the saveFileNameFilter dialogs shown
  std::vector<QString> executed;  // objectNames of the modal dialogs run
  std::function<int(QDialog*)> onExec;  // unset: every dialog is cancelled

 private:
  QString nextFile() {
    if (files.empty()) return {};
    QString f = files.front();
    files.pop_front();
    return f;
  }
};
