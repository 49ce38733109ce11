/*
 * Shows a byte string as a hexadecimal grid in a modal dialog, saves it to a file, and compares it
 * byte for byte with a file the operator picks. The dialog keeps its own copy of the dump.
 * UpdatePage hands the model a pointer to that copy, so the model reads the dialog's string and
 * SetDump must run before UpdatePage for the grid to show anything. ShowDumpDlg keeps that order:
 * construct, SetDump, UpdatePage, exec. Cell texts are formatted in TDumpModel::data only when the
 * view asks for them.
 */
#include "fmuDump.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "FileUtils.h"
#include "LangUtils.h"
#include "WholeFile.h"
#include "untDialogs.h"
#include "untPageControls.h"

// The grid's cells worked out from the dump on demand, so a large dump costs no items:
// row 0 and column 0 are the fixed header and addresses.
class TDumpModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The reset makes the view drop its cached row count. The pointer is not owned and must stay
  // valid for as long as the model is shown.
  void SetDump(const std::string* Dump) {
    beginResetModel();
    FDump = Dump;
    endResetModel();
  }
  // There is one header row plus one row per 16 bytes, rounded up, and an empty dump still gets
  // one blank data row. For example, 33 bytes give (33+15)/16 = 3 rows, so 4 with the header. With
  // no dump set there are no rows at all.
  int rowCount(const QModelIndex& parent = {}) const override {
    if (parent.isValid() || !FDump) return 0;
    const size_t rows = (FDump->size() + 15) / 16;
    return static_cast<int>(rows < 1 ? 1 : rows) + 1;
  }
  // Column 0 holds the address and columns 1 to 16 hold the bytes.
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 17; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole || !FDump) return {};
    const int row = index.row(), col = index.column();
    // In the header row, column n shows the byte offset n-1 in hex, 00 to 0F.
    if (row == 0) return col == 0 ? QString() : QString::asprintf("%.2X", col - 1);
    // The address is the offset of the row's first byte in six hex digits; row 3 shows 000020.
    if (col == 0) return QString::asprintf("%.6X", (row - 1) * 16);
    // The offset is worked out in size_t, not int. Row 2, column 5 is byte 16 + 4 = 20. Cells past
    // the end of a partial last row stay blank.
    const size_t at = static_cast<size_t>(row - 1) * 16 + static_cast<size_t>(col - 1);
    if (at >= FDump->size()) return QString();
    // The cast to unsigned char keeps bytes above 0x7F as two digits instead of a sign-extended
    // value.
    return QString::asprintf("%.2X", static_cast<unsigned char>((*FDump)[at]));
  }

 private:
  const std::string* FDump = nullptr;
};

void SaveDumpFile(QWidget* Parent, const std::string& Dump) {
  const QString name =
      Dialogs().saveFileName(Parent, QString(), QString(), GetRes("Все файлы(*.*)") + QStringLiteral(" (*)"));
  // An empty name means the dialog was cancelled.
  if (name.isEmpty()) return;
  WriteWholeFile(name, QByteArray::fromStdString(Dump));
}

TfmDump::TfmDump(QWidget* Owner) : QDialog(Owner), TBaseForm(this) {
  setObjectName("fmDump");
  setWindowTitle(GetRes("Дамп"));

  FModel = new TDumpModel(this);
  Grid = new QTableView(this);
  Grid->setObjectName("Grid");
  Grid->setModel(FModel);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setMinimumSectionSize(20);
  Grid->horizontalHeader()->setDefaultSectionSize(28);
  Grid->setColumnWidth(0, 60);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

  btnSave = PageButton("btnSave", "Сохранить");
  btnCompare = PageButton("btnCompare", "Сравнить с эталоном");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCompare);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grid);
  layout->addLayout(buttons);
  resize(620, 480);

  ConnectGuarded(btnSave, this, [this] { btnSaveClick(); });
  ConnectGuarded(btnCompare, this, [this] { btnCompareClick(); });
}

void TfmDump::SetDump(const std::string& Dump, const TDeviceRec& Device) {
  FDump = Dump;
  FDevice = Device;
}

void TfmDump::UpdatePage() {
  FModel->SetDump(&FDump);
  // A model reset gives the header sections their default size again, so the address column is
  // widened once more.
  Grid->setColumnWidth(0, 60);
}

void TfmDump::btnSaveClick() { SaveDumpFile(this, FDump); }

void TfmDump::btnCompareClick() {
  const QString name = Dialogs().openFileName(this, GetRes("Выбрать эталонный файл"), QString(), QString());
  if (name.isEmpty()) return;
  // The whole file is compared with the whole dump, so a file of a different length counts as a
  // mismatch.
  const bool same = ReadFileData(name.toStdString()) == FDump;
  Dialogs().messageBox(this, ApplicationTitle(),
                       same ? GetRes("Прошивка совпадает с эталонной.") : GetRes("Прошивка не совпадает с эталонной."),
                       QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowDumpDlg(QWidget* Owner, const std::string& Dump, const TDeviceRec& Device) {
  TfmDump dialog(Owner);
  dialog.SetDump(Dump, Device);
  dialog.UpdatePage();
  Dialogs().exec(&dialog);
}
