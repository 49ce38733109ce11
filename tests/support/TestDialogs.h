#pragma once
// A dialogs interface for tests: records every message box and modal dialog, answers
// them from queues, never shows a window. Installed for its lifetime.
// Open, save and folder dialogs each take their answers from a queue of their own, so an
// answer meant for one kind never reaches another. An answer no dialog took fails the test
// when this goes. So does a save or an open answered with a path in the source tree (the
// build knows it: a checkout inside the temporary folder is no exception), a save answered
// outside the temporary folder, or an existing file opened from outside it: the tests' files
// (fixtures offered to a dialog included) are copies there, and no test writes anywhere else.
// A save refused so is cancelled.

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "SourceTree.h"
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
  ~TTestDialogs() override {
    SetDialogs(nullptr);
    ExpectAllTaken("message box", answers);
    ExpectAllTaken("open dialog", openFiles);
    ExpectAllTaken("save dialog", saveFiles);
    ExpectAllTaken("folder dialog", folders);
    ExpectAllTaken("save dialog filter", filterIndexes);
  }

  QMessageBox::StandardButton messageBox(QWidget*, const QString& caption, const QString& text, QMessageBox::Icon icon,
                                         QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) override {
    messages.push_back({caption, text, icon});
    if (onMessage) onMessage(messages.back());
    if (answers.empty()) return defaultButton;
    const auto a = answers.front();
    answers.pop_front();
    return a;
  }
  QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
    const QString name = Next(openFiles);
    if (InSourceTree(name))
      ADD_FAILURE() << "an open dialog offered " << name.toStdString() << ", in the source tree: offer a copy";
    else if (QFileInfo::exists(name) && !InTempFolder(name))
      ADD_FAILURE() << "an open dialog offered " << name.toStdString() << ", not a copy in the temporary folder";
    return name;
  }
  QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
    const QString name = Next(saveFiles);
    if (name.isEmpty()) return name;
    if (InSourceTree(name))
      ADD_FAILURE() << "a save dialog answered " << name.toStdString() << ", in the source tree: cancelled";
    else if (!InTempFolder(name))
      ADD_FAILURE() << "a save dialog answered " << name.toStdString() << ", outside the temporary folder: cancelled";
    else
      return name;
    return {};
  }
  QString existingDirectory(QWidget*, const QString&, const QString&) override { return Next(folders); }
  QString saveFileNameFilter(QWidget*, const QString&, const QString& dir, const QString& filter,
                             int& filterIndex) override {
    saveDialogs.push_back({dir, filter});
    if (!filterIndexes.empty()) {
      filterIndex = filterIndexes.front();
      filterIndexes.pop_front();
    }
    return saveFileName(nullptr, QString(), dir, filter);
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
  // Answers of the open, save and folder dialogs; an empty queue: the dialog is cancelled.
  std::deque<QString> openFiles;
  std::deque<QString> saveFiles;
  std::deque<QString> folders;
  std::deque<int> filterIndexes;  // filters chosen in saveFileNameFilter; empty: the one preselected
  struct SaveDialog {
    QString dir;  // the preset name
    QString filter;
  };
  std::vector<SaveDialog> saveDialogs;  // the saveFileNameFilter dialogs shown
  std::vector<QString> executed;  // objectNames of the modal dialogs run
  std::function<int(QDialog*)> onExec;  // unset: every dialog is cancelled

 private:
  static QString Next(std::deque<QString>& queue) {
    if (queue.empty()) return {};
    QString f = queue.front();
    queue.pop_front();
    return f;
  }
  // Within the folder or below it, by the path as written and by the path with links resolved
  // as far as it exists (a file to be saved does not yet).
  static bool Within(const QString& name, const QString& folder) {
    if (name.isEmpty()) return false;
    const QFileInfo info(name);
    QStringList paths{QDir::cleanPath(info.absoluteFilePath())};
    if (info.exists())
      paths << info.canonicalFilePath();
    else if (const QString parent = info.absoluteDir().canonicalPath(); !parent.isEmpty())
      paths << parent + "/" + info.fileName();
    for (const QString& root : {QDir(folder).absolutePath(), QDir(folder).canonicalPath()}) {
      if (root.isEmpty()) continue;
      for (const QString& path : paths)
        if (path == root || path.startsWith(root.endsWith('/') ? root : root + "/")) return true;
    }
    return false;
  }
  // Within the system's temporary folder, where every test's own folder lies.
  static bool InTempFolder(const QString& name) { return Within(name, QDir::tempPath()); }
  static bool InSourceTree(const QString& name) { return Within(name, QString::fromUtf8(SourceTree())); }
  static std::string Shown(const QString& answer) { return '"' + answer.toStdString() + '"'; }
  static std::string Shown(int answer) { return std::to_string(answer); }
  template <class Queue>
  static void ExpectAllTaken(const char* kind, const Queue& queue) {
    for (const auto& answer : queue) ADD_FAILURE() << "no " << kind << " took the answer " << Shown(answer);
  }
};
