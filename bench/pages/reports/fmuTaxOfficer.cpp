#include "fmuTaxOfficer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untReportControls.h"
#include "untUtil.h"

namespace {

constexpr int kExcludeTag = 1000;

// Digits and the point only, at most 100 characters.
QLineEdit* NumberEdit(const char* Name, const char* Hint, const QString& Text) {
  auto* e = Named(new QLineEdit(Text), Name, Hint);
  e->setMaxLength(100);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), e));
  return e;
}

}  // namespace

bool ConfirmTaxPassword(QWidget* Page) {
  TDriver& d = Driver();
  const int password = d.Password();
  if (d.EnteredTaxPassword() == password) return true;
  const QString text = QString::fromStdString(
      Format(GetRes("Будет введен пароль налогового инспектора (%d)\r\nВ случае ошибки принтер будет заблокирован "
                    "до ввода правильного пароля.\r\nПродолжить?")
                 .toStdString()
                 .c_str(),
             password));
  return Dialogs().messageBox(Page, GetRes("Внимание!"), text, QMessageBox::Warning,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void ConnectConfirmed(TPage* Page, QPushButton* Button, std::function<bool()> Confirm, std::function<void()> Handler) {
  QObject::connect(Button, &QPushButton::clicked, Page, [Page, Confirm = std::move(Confirm), Handler = std::move(Handler)] {
    Guarded([&] {
      if (Confirm()) Page->Action(Handler);
    }, Page);
  });
}

TfmTaxOfficer::TfmTaxOfficer(QWidget* parent) : TPage(parent) {
  setObjectName("fmTaxOfficer");
  setWindowTitle(GetRes("НИ"));

  edtNewPasswordTI = NumberEdit("edtNewPasswordTI", "NewPasswordTI", "0");
  // The inspector's password is never stored and never shown.
  edtNewPasswordTI->setProperty("tag", kExcludeTag);
  edtNewPasswordTI->setEchoMode(QLineEdit::Password);
  edtRNM = NumberEdit("edtRNM", "RNM", "0");
  edtINN = NumberEdit("edtINN", "INN", "0");
  seRegistrationNumber = SpinEdit("seRegistrationNumber", "RegistrationNumber");
  seFirstSessionNumber = SpinEdit("seFirstSessionNumber", "FirstSessionNumber");
  seLastSessionNumber = SpinEdit("seLastSessionNumber", "LastSessionNumber");
  dtpFirstSessionDate = DatePicker("dtpFirstSessionDate", "FirstSessionDate");
  dtpLastSessionDate = DatePicker("dtpLastSessionDate", "LastSessionDate");
  cbReportType = Named(new QComboBox, "cbReportType", "ReportType");
  cbReportType->addItems({GetRes("короткий"), GetRes("длинный")});
  edtFreeRegistration = ResultEdit("edtFreeRegistration", "FreeRegistration");
  edtSessionNumber = ResultEdit("edtSessionNumber", "SessionNumber");
  edtDate = ResultEdit("edtDate", "Date");

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Новый пароль НИ:", edtNewPasswordTI);
  AddRow(grid, row, "РНМ:", edtRNM);
  AddRow(grid, row, "ИНН:", edtINN);
  AddRow(grid, row, "Номер фискализации:", seRegistrationNumber);
  AddRow(grid, row, "Количество оставшихся фискализаций:", edtFreeRegistration);
  AddRow(grid, row, "Номер смены перед фискализацией:", edtSessionNumber);
  AddRow(grid, row, "Дата фискализации:", edtDate);
  AddRow(grid, row, "Начальная смена:", seFirstSessionNumber);
  AddRow(grid, row, "Конечная смена:", seLastSessionNumber);
  AddRow(grid, row, "Начальная дата:", dtpFirstSessionDate);
  AddRow(grid, row, "Конечная дата:", dtpLastSessionDate);
  AddRow(grid, row, "Тип отчета:", cbReportType);
  grid->setRowStretch(row, 1);

  auto button = [](const char* name, const char* caption, const char* method) {
    return Named(new QPushButton(GetRes(caption)), name, method);
  };
  btnFiscalization = button("btnFiscalization", "Фискализация", "Fiscalization");
  btnGetFiscalizationParameters =
      button("btnGetFiscalizationParameters", "Параметры фискализации", "GetFiscalizationParameters");
  btnGetRangeDatesAndSessions =
      button("btnGetRangeDatesAndSessions", "Получить диапазон дат и смен", "GetRangeDatesAndSessions");
  btnFiscalReportforDatesRange =
      button("btnFiscalReportforDatesRange", "Отчёт по диапазону дат", "FiscalReportForDatesRange");
  btnFiscalReportforSessionRange =
      button("btnFiscalReportforSessionRange", "Отчёт по диапазону смен", "FiscalReportForSessionRange");
  btnInterruptFullReport = button("btnInterruptFullReport", "Прервать полный отчёт", "InterruptFullReport");
  btnOperationalTaxReport = button("btnOperationalTaxReport", "Оперативный отчет НИ", "PrintOperationalTaxReport");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {btnFiscalization, btnGetFiscalizationParameters, btnGetRangeDatesAndSessions,
                         btnFiscalReportforDatesRange, btnFiscalReportforSessionRange, btnInterruptFullReport,
                         btnOperationalTaxReport})
    buttons->addWidget(b);
  buttons->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);

  // Fiscalisation asks its own question before the password's.
  connect(btnFiscalization, &QPushButton::clicked, this, [this] { Guarded([this] { btnFiscalizationClick(); }, this); });
  Command(btnGetFiscalizationParameters, &TfmTaxOfficer::btnGetFiscalizationParametersClick);
  Command(btnGetRangeDatesAndSessions, &TfmTaxOfficer::btnGetRangeDatesAndSessionsClick);
  Command(btnFiscalReportforDatesRange, &TfmTaxOfficer::btnFiscalReportforDatesRangeClick);
  Command(btnFiscalReportforSessionRange, &TfmTaxOfficer::btnFiscalReportforSessionRangeClick);
  Command(btnInterruptFullReport, &TfmTaxOfficer::btnInterruptFullReportClick);
  Command(btnOperationalTaxReport, &TfmTaxOfficer::btnOperationalTaxReportClick);
}

void TfmTaxOfficer::Command(QPushButton* Button, void (TfmTaxOfficer::*Handler)()) {
  ConnectConfirmed(this, Button, [this] { return ConfirmNI(); }, [this, Handler] { (this->*Handler)(); });
}

bool TfmTaxOfficer::ConfirmNI() {
  if (!Driver().CapTaxPasswordLock()) return true;
  return ConfirmTaxPassword(this);
}

void TfmTaxOfficer::ClearFiscalizationResults() {
  edtFreeRegistration->clear();
  edtSessionNumber->clear();
  edtDate->clear();
}

void TfmTaxOfficer::btnFiscalizationClick() {
  if (Driver().CapTaxPasswordLock() &&
      Dialogs().messageBox(this, GetRes("Внимание!"),
                           GetRes("Фискализацию аппарата нельзя отменить.\r\nВы хотите продолжить?"),
                           QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) != QMessageBox::Yes)
    return;
  if (!ConfirmNI()) return;
  Action([this] {
    TDriver& d = Driver();
    const std::string password = edtNewPasswordTI->text().toStdString();
    CheckIntStr(password, GetRes("Новый пароль НИ").toStdString());
    d.setNewPasswordTI(StrToInt(password));
    d.setRNM(edtRNM->text().toStdString());
    d.setINN(edtINN->text().toStdString());
    if (d.Fiscalization() != 0) {
      ClearFiscalizationResults();
      return;
    }
    seRegistrationNumber->setValue(d.RegistrationNumber());
    edtFreeRegistration->setText(QString::number(d.FreeRegistration()));
    edtSessionNumber->setText(QString::number(d.SessionNumber()));
    edtDate->setText(DateToStr(d.Date()));
  });
}

void TfmTaxOfficer::btnGetFiscalizationParametersClick() {
  TDriver& d = Driver();
  d.setRegistrationNumber(seRegistrationNumber->value());
  if (d.GetFiscalizationParameters() != 0) {
    edtDate->clear();
    edtSessionNumber->clear();
    return;
  }
  edtNewPasswordTI->setText(QString::number(d.NewPasswordTI()));
  edtRNM->setText(QString::fromStdString(GetRNM(d.RNM())));
  edtINN->setText(QString::fromStdString(GetINN(d.INN())));
  edtSessionNumber->setText(QString::number(d.SessionNumber()));
  edtDate->setText(DateToStr(d.Date()));
}

void TfmTaxOfficer::ReadRange() {
  TDriver& d = Driver();
  seFirstSessionNumber->setValue(d.FirstSessionNumber());
  seLastSessionNumber->setValue(d.LastSessionNumber());
  dtpFirstSessionDate->setDate(DriverToDate(d.FirstSessionDate()));
  dtpLastSessionDate->setDate(DriverToDate(d.LastSessionDate()));
}

void TfmTaxOfficer::btnGetRangeDatesAndSessionsClick() {
  if (Driver().GetRangeDatesAndSessions() == 0) ReadRange();
}

void TfmTaxOfficer::btnFiscalReportforDatesRangeClick() {
  TDriver& d = Driver();
  d.setReportType(cbReportType->currentIndex() == 1);
  d.setFirstSessionDate(DateToDriver(dtpFirstSessionDate->date()));
  d.setLastSessionDate(DateToDriver(dtpLastSessionDate->date()));
  if (d.FiscalReportForDatesRange() == 0) ReadRange();
}

void TfmTaxOfficer::btnFiscalReportforSessionRangeClick() {
  TDriver& d = Driver();
  d.setReportType(cbReportType->currentIndex() == 1);
  d.setFirstSessionNumber(seFirstSessionNumber->value());
  d.setLastSessionNumber(seLastSessionNumber->value());
  if (d.FiscalReportForSessionRange() == 0) ReadRange();
}

void TfmTaxOfficer::btnInterruptFullReportClick() { Driver().InterruptFullReport(); }

void TfmTaxOfficer::btnOperationalTaxReportClick() { Driver().PrintOperationalTaxReport(); }
