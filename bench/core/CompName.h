#pragma once
// The folder or computer browse dialog. Folders: the system's folder dialog. Computers:
// there is no network neighbourhood here, so a small dialog lists the computers known
// locally and lets the user type any name.

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

enum class TBrowseKind { bfFolders, bfComputers };
enum class TDialogPosition { dpDefault, dpScreenCenter };

class TBrowseFolderDlg {
 public:
  explicit TBrowseFolderDlg(QWidget* ParentWnd = nullptr) : FParentWnd(ParentWnd) {}

  // True when the user confirmed a selection; FolderName then holds it.
  bool Execute();

  TBrowseKind FBrowseKind = TBrowseKind::bfFolders;
  TDialogPosition FPosition = TDialogPosition::dpScreenCenter;
  bool FDesktopRoot = true;
  QString FText;        // the prompt
  QString FFolderName;  // the initial selection, and the result
  QString FSelectedName;
  int FHelpContext = 0;  // nonzero: a "&Help" button is added
  QWidget* FParentWnd;
  std::function<void(TBrowseFolderDlg* Sender)> FOnInitialized;
  std::function<void(TBrowseFolderDlg* Sender)> FOnSelChanged;
};

// The computer choice: an editable name over a list of known computers.
class TfmBrowseComputer : public QDialog {
  Q_OBJECT
 public:
  TfmBrowseComputer(TBrowseFolderDlg& Owner, QWidget* parent);
  QString ComputerName() const;

 private:
  void SelectionChanged();

  TBrowseFolderDlg& FOwner;
  QListWidget* lbComputers;
  QLineEdit* edtComputer;
  QPushButton* btnOK;
};

// Lets the user pick a computer; on confirmation stores its name in ComputerName and
// answers true. Cancel answers false and leaves ComputerName as it was.
bool BrowseComputer(QWidget* ParentWnd, QString& ComputerName, const QString& Title, int HelpContext);
