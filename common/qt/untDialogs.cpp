/*
 * Routes every question the program asks the user through an IDialogs. Dialogs() answers the
 * replacement installed with SetDialogs, or else a file-local TQtDialogs that runs real
 * QMessageBox and QFileDialog instances. The convenience functions below all go through Dialogs(),
 * so a replacement sees each of their questions too. Errors pass through layers: ExceptionMessage
 * turns an exception_ptr into text, ShowException shows that text, Guarded wraps a body in
 * ShowException, and ConnectGuarded runs a button's handler through Guarded. The title stored here
 * captions the plain and error boxes.
 */
#include "untDialogs.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <algorithm>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "QtTranslations.h"
#include "SysUtils.h"
#include "Translation.h"

namespace {

// Qt's file dialog, as its static functions run it, with its sizes and dates in the
// language of its texts. Empty when cancelled; SelectedFilter (when given) is the filter
// shown first and receives the one chosen.
QString AskFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                    QFileDialog::FileMode mode, QFileDialog::AcceptMode accept, QString* selectedFilter = nullptr) {
  // The dialog is built as an object so that its file mode, options, starting filter and proxy
  // model can be set before it runs modally.
  QFileDialog dialog(parent, caption, dir, filter);
  dialog.setFileMode(mode);
  dialog.setAcceptMode(accept);
  // ShowDirsOnly applies only to folder choice, so that mode hides files.
  if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
  // A null or empty SelectedFilter leaves Qt's own first filter shown.
  if (selectedFilter && !selectedFilter->isEmpty()) dialog.selectNameFilter(*selectedFilter);
  // When NewFileDetailsModel answers null, the dialog keeps its own model.
  if (QAbstractProxyModel* details = NewFileDetailsModel(&dialog)) dialog.setProxyModel(details);
  // A cancel answers empty and leaves *SelectedFilter as the caller passed it.
  if (dialog.exec() != QDialog::Accepted) return {};
  if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
  // value(0) answers an empty string when nothing was selected, so there is no index error.
  return dialog.selectedFiles().value(0);
}

// The implementation Dialogs() falls back to whenever no replacement is installed.
class TQtDialogs : public IDialogs {
 public:
  QMessageBox::StandardButton messageBox(QWidget* parent, const QString& caption, const QString& text,
                                         QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override {
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // With standard buttons, exec answers the StandardButton that was pressed, so the cast gives
    // back that button.
    return static_cast<QMessageBox::StandardButton>(box.exec());
  }
  QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override {
    return AskFileName(parent, caption, dir, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
  }
  QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override {
    return AskFileName(parent, caption, dir, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
  }
  QString saveFileNameFilter(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                             int& filterIndex) override {
    // FilterIndex counts from 1. Example: with "Text (*.txt);;All (*)" and index 2, "All (*)" is
    // shown first. An index outside the list makes value() answer empty, which shows no
    // preselected filter.
    const QStringList filters = filter.split(";;");
    QString selected = filters.value(filterIndex - 1);
    const QString name =
        AskFileName(parent, caption, dir, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave, &selected);
    // Maps the chosen filter back to a 1-based index: picking "Text (*.txt)" gives indexOf 0, so
    // the index is 1. A filter not found gives -1, which max lifts to 1.
    filterIndex = std::max<int>(1, static_cast<int>(filters.indexOf(selected)) + 1);
    return name;
  }
  QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override {
    // With an empty filter, Directory mode turns on ShowDirsOnly in AskFileName.
    return AskFileName(parent, caption, dir, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
  }
  int exec(QDialog* dialog) override { return dialog->exec(); }
};

// One instance for the program's life; Dialogs() hands out a reference to it.
TQtDialogs qtDialogs;
// Not owned; the caller keeps it alive while it is installed.
IDialogs* installed = nullptr;
QString applicationTitle;

}  // namespace

IDialogs& Dialogs() { return installed ? *installed : qtDialogs; }
void SetDialogs(IDialogs* dialogs) { installed = dialogs; }

QString ApplicationTitle() { return applicationTitle; }
void SetApplicationTitle(const QString& title) { applicationTitle = title; }

void ShowMessage(QWidget* parent, const QString& text) {
  Dialogs().messageBox(parent, ApplicationTitle(), text, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowInfo(QWidget* parent, const QString& caption, const QString& text) {
  Dialogs().messageBox(parent, caption, text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowErrorText(QWidget* parent, const QString& text) {
  Dialogs().messageBox(parent, ApplicationTitle(), text, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskYesNo(QWidget* parent, const QString& caption, const QString& text, QMessageBox::StandardButton defaultButton) {
  return Dialogs().messageBox(parent, caption, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                              defaultButton) == QMessageBox::Yes;
}

QString SaveNameWithExt(QWidget* parent, const QString& name, const QString& ext) {
  // A name is answered unchanged when it is empty or already has a suffix. Example: "report"
  // becomes "report.txt", while "report.csv" and "my.data" stay as they are.
  if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
  const QString full = name + ext;
  // When no file exists under the extended name there is nothing to confirm.
  if (!QFileInfo::exists(full)) return full;
  const QString text = QString::fromStdString(Translate("%1 уже существует.\nВы хотите заменить его?")).arg(full);
  const auto answer = Dialogs().messageBox(parent, QString::fromStdString(Translate("Подтвердить сохранение в виде")),
                                           text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::No);
  // No is the default button; it answers empty, which the caller takes as "do not save".
  return answer == QMessageBox::Yes ? full : QString();
}

QString ExceptionMessage(const std::exception_ptr& error) {
  // A null pointer answers empty, like the silent abort, so ShowException shows nothing for it.
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return {};
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    // Exceptions that are not std::exception carry no message, so a fixed text stands in.
    return QStringLiteral("Unknown error");
  }
}

void ShowException(const std::exception_ptr& error, QWidget* parent) {
  const QString text = ExceptionMessage(error);
  // Empty text means an abort or no error, so no box is shown.
  if (text.isEmpty()) return;
  try {
    ShowErrorText(parent, text);
  } catch (...) {
    // A failing message box must not take the handler down with it.
  }
}

// Every exception is caught, aborts included; both kinds answer false. Only aborts are silent.
bool Guarded(const std::function<void()>& body, QWidget* parent) {
  try {
    body();
    return true;
  } catch (...) {
    ShowException(std::current_exception(), parent);
    return false;
  }
}

void ConnectGuarded(QAbstractButton* button, QWidget* parent, std::function<void()> handler) {
  // Parent is the connection's context object: Qt ends the connection when parent is destroyed, so
  // the captured pointer is not used after that. The handler is moved into the lambda, which keeps
  // it for each click.
  QObject::connect(button, &QAbstractButton::clicked, parent,
                   [parent, handler = std::move(handler)] { Guarded(handler, parent); });
}
