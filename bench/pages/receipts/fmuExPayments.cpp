#include "fmuExPayments.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "DriverTypes.h"
#include "untUtil.h"
#include "untDialogs.h"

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
  const int rows = (static_cast<int>(Edits.size()) + Columns - 1) / Columns;
  for (size_t i = 0; i < Edits.size(); ++i) {
    const TSummEdit& e = Edits[i];
    auto* edit = new QLineEdit(QStringLiteral("0"), this);
    edit->setObjectName(e.Name);
    edit->setMaxLength(SummMaxLength);
    edit->setToolTip(QStringLiteral("Summ%1").arg(e.Index));
    auto* caption = new QLabel(GetRes(e.Caption), this);
    caption->setBuddy(edit);
    const int row = static_cast<int>(i) % rows, column = static_cast<int>(i) / rows * 2;
    grid->addWidget(caption, row, column);
    grid->addWidget(edit, row, column + 1);
    FEdits.emplace_back(e.Index, edit);
  }

  auto* btnOk = new QPushButton(GetRes("OK"), this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, [this] { Guarded([this] { btnOkClick(); }, this); });
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnOk);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(bottom);

  Guarded([this] { FormCreate(); }, this);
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
  UpdateObject();
  accept();
}

TfmExPayments::TfmExPayments(QWidget* parent)
    : TExPaymentsForm("fmExPayments",
                      {{3, "edtSumm3", "Сумма 3:"},
                       {4, "edtSumm4", "Сумма 4:"},
                       {5, "edtSumm5", "Сумма 5:"},
                       {6, "edtSumm6", "Сумма 6:"},
                       {7, "edtSumm7", "Сумма 7:"},
                       {8, "edtSumm8", "Сумма 8:"},
                       {9, "edtSumm9", "Сумма 9:"},
                       {10, "edtSumm10", "Сумма 10:"},
                       {11, "edtSumm11", "Сумма 11:"},
                       {12, "edtSumm12", "Сумма 12:"},
                       {13, "edtSumm13", "Сумма 13:"}},
                      parent) {}
