/*
 * Builds the dialogs for the extra payment sums. The base form lays out one caption and one edit
 * per TSummEdit and remembers each edit with its Summ index. Through FormCreate it restores the
 * edits' saved values and converts them into Summ. OK converts again and accepts, and the
 * destructor saves the edits. The subclass only chooses which sums to show.
 */
#include "fmuExPayments.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "DriverTypes.h"
#include "untUtil.h"
#include "untDialogs.h"
#include "untPageControls.h"

TfmExPayments* fmExPayments = nullptr;

namespace {
constexpr int SummMaxLength = 16;
constexpr int Columns = 2;
}  // namespace

TExPaymentsForm::TExPaymentsForm(const char* FormName, const std::vector<TSummEdit>& Edits, QWidget* parent)
    : QDialog(parent, Qt::Tool), TBaseForm(this) {
  setObjectName(FormName);
  setWindowTitle(GetRes("Доп. типы оплаты"));

  auto* grid = new QGridLayout;
  // Edits fill the grid column by column, each taking a caption cell and an edit cell. For the 11
  // edits of Summ3..Summ13, rows = (11 + 1) / 2 = 6, so i 0..5 land in columns 0–1 and i 6..10 in
  // columns 2–3.
  const int rows = (static_cast<int>(Edits.size()) + Columns - 1) / Columns;
  for (size_t i = 0; i < Edits.size(); ++i) {
    const TSummEdit& e = Edits[i];
    const std::string hint = "Summ" + std::to_string(e.Index);
    auto* edit = PageEdit(e.Name.c_str(), hint.c_str(), QStringLiteral("0"));
    edit->setMaxLength(SummMaxLength);
    const int row = static_cast<int>(i) % rows, column = static_cast<int>(i) / rows * 2;
    grid->addWidget(Caption(e.Caption.c_str(), edit), row, column);
    grid->addWidget(edit, row, column + 1);
    FEdits.emplace_back(e.Index, edit);
  }

  auto* btnOk = PageButton("btnOk", "OK");
  btnOk->setDefault(true);
  ConnectGuarded(btnOk, this, [this] { btnOkClick(); });
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnOk);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(bottom);

  Guarded([this] { FormCreate(); }, this);
}

std::vector<TExPaymentsForm::TSummEdit> TExPaymentsForm::SummEdits(int First, int Last) {
  std::vector<TSummEdit> edits;
  for (int i = First; i <= Last; ++i)
    edits.push_back({i, "edtSumm" + std::to_string(i), "Сумма " + std::to_string(i) + ":"});
  return edits;
}

TExPaymentsForm::~TExPaymentsForm() {
  Guarded([this] { SaveParams(); });
}

void TExPaymentsForm::FormCreate() {
  LoadParams();
  UpdateObject();
}

void TExPaymentsForm::LoadParams() {
  if (auto key = OpenParamsKey(false)) LoadControlParams(objectName(), this, *key);
}

void TExPaymentsForm::SaveParams() {
  if (auto key = OpenParamsKey(true)) SaveControlParams(objectName(), this, *key);
}

void TExPaymentsForm::UpdateObject() {
  for (const auto& [index, edit] : FEdits)
    Summ[static_cast<size_t>(index)] = GetSumm(edit->text().toStdString(), "Summ" + std::to_string(index));
}

void TExPaymentsForm::btnOkClick() {
  // If the conversion throws, accept is not reached and the dialog stays open.
  UpdateObject();
  accept();
}

TfmExPayments::TfmExPayments(QWidget* parent) : TExPaymentsForm("fmExPayments", SummEdits(3, 13), parent) {}
