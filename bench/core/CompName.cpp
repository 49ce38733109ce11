/*
 * Lets the user pick a computer name or a folder through TBrowseFolderDlg. For computers, Execute
 * shows TfmBrowseComputer, which reads the owner's text, initial name, help context, position and
 * callbacks, and writes the owner's FSelectedName on every edit. For folders, it asks for an
 * existing directory. BrowseComputer fills a TBrowseFolderDlg for computers and copies the result
 * back.
 */
#include "CompName.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "untDialogs.h"

TfmBrowseComputer::TfmBrowseComputer(TBrowseFolderDlg& Owner, QWidget* parent) : QDialog(parent), FOwner(Owner) {
  setObjectName("fmBrowseComputer");
  setWindowTitle(GetRes("Обзор компьютеров"));
  auto* lblText = new QLabel(Owner.FText, this);
  lblText->setWordWrap(true);
  lbComputers = new QListWidget(this);
  lbComputers->setObjectName("lbComputers");
  // The list offers this host's name and "localhost". A duplicate is dropped when the host name is
  // itself "localhost", and an empty name is dropped when the host name is unknown.
  QStringList known{QHostInfo::localHostName(), QStringLiteral("localhost")};
  known.removeDuplicates();
  known.removeAll(QString());
  lbComputers->addItems(known);
  edtComputer = new QLineEdit(Owner.FFolderName, this);
  edtComputer->setObjectName("edtComputer");

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOK = buttons->button(QDialogButtonBox::Ok);
  btnOK->setObjectName("btnOK");
  // A help button appears only for a nonzero help context.
  if (Owner.FHelpContext != 0) {
    // The help button answers nothing: there is no help file here.
    auto* btnHelp = buttons->addButton(GetRes("&Help"), QDialogButtonBox::HelpRole);
    btnHelp->setObjectName("btnHelp");
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The user's pick only: the list's own current item on focus must not replace the initial name.
  connect(lbComputers, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { edtComputer->setText(item->text()); });
  // Both typing and a click on a list item reach SelectionChanged, so the owner's selection and
  // the OK button always follow the edited text.
  connect(edtComputer, &QLineEdit::textChanged, this, &TfmBrowseComputer::SelectionChanged);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblText);
  layout->addWidget(lbComputers);
  layout->addWidget(edtComputer);
  layout->addWidget(buttons);
  resize(320, 360);
  if (Owner.FPosition == TDialogPosition::dpScreenCenter) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  // Runs once before FOnInitialized so that callback already sees FSelectedName; an empty initial
  // name leaves OK disabled.
  SelectionChanged();
  if (Owner.FOnInitialized) Owner.FOnInitialized(&Owner);
}

QString TfmBrowseComputer::ComputerName() const { return edtComputer->text().trimmed(); }

// The name is trimmed, so a name of only spaces counts as empty.
void TfmBrowseComputer::SelectionChanged() {
  FOwner.FSelectedName = ComputerName();
  btnOK->setEnabled(!FOwner.FSelectedName.isEmpty());
  if (FOwner.FOnSelChanged) FOwner.FOnSelChanged(&FOwner);
}

bool TBrowseFolderDlg::Execute() {
  if (FBrowseKind == TBrowseKind::bfComputers) {
    TfmBrowseComputer dialog(*this, FParentWnd);
    // On cancel or a blank trimmed name, the method returns false and FFolderName keeps its old
    // value.
    if (Dialogs().exec(&dialog) != QDialog::Accepted || dialog.ComputerName().isEmpty()) return false;
    FFolderName = dialog.ComputerName();
    FSelectedName = FFolderName;
    return true;
  }
  // Starts from FFolderName if it is an existing directory; otherwise from home when FDesktopRoot
  // is set, else from the filesystem root.
  const QString start = QFileInfo(FFolderName).isDir() ? FFolderName : (FDesktopRoot ? QDir::homePath() : QDir::rootPath());
  QString folder = Dialogs().existingDirectory(FParentWnd, FText, start);
  if (folder.isEmpty()) return false;
  folder = QDir::cleanPath(folder);  // no trailing delimiter, except for the root itself
  FFolderName = folder;
  FSelectedName = folder;
  return true;
}

// ComputerName is both the initial name and the result, and it changes only when the dialog is
// accepted with a non-blank name.
bool BrowseComputer(QWidget* ParentWnd, QString& ComputerName, const QString& Title, int HelpContext) {
  TBrowseFolderDlg dialog(ParentWnd);
  dialog.FBrowseKind = TBrowseKind::bfComputers;
  dialog.FText = Title;
  dialog.FFolderName = ComputerName;
  dialog.FHelpContext = HelpContext;
  if (!dialog.Execute()) return false;
  ComputerName = dialog.FFolderName;
  return true;
}
