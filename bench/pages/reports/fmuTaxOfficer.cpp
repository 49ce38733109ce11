/*
 * Runs the tax inspector's commands and holds what both inspector pages share. ConfirmTaxPassword
 * and ConnectConfirmed put a question in front of a command: on each click the confirm function
 * runs first, and only a yes hands the handler to the page's Action. TSessionRange owns the four
 * range inputs. It copies either the numbers or the dates to the driver and reads the answered
 * range back. TfmTaxOfficer routes every command except fiscalisation through ConfirmNI, which
 * asks only on a register with the tax-password lock; fiscalisation asks its own questions and
 * then starts Action itself.
 */
#include "fmuTaxOfficer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untUtil.h"

namespace {

// Digits and the point only.
constexpr int kNumberMaxLength = 100;

}  // namespace

// There is no question when the password the driver will send equals the one entered before;
// otherwise the warning shows that password as a number, and Yes is the default button.
bool ConfirmTaxPassword(QWidget* Page) {
  TDriver& d = Driver();
  const int password = d.Password();
  if (d.EnteredTaxPassword() == password) return true;
  // GetRes gives a QString while Format takes a printf-style C string, hence the round trip
  // through std::string before the text goes back to a QString for the box.
  const QString text = QString::fromStdString(
      Format(GetRes("Будет введен пароль налогового инспектора (%d)\r\nВ случае ошибки принтер будет заблокирован "
                    "до ввода правильного пароля.\r\nПродолжить?")
                 .toStdString()
                 .c_str(),
             password));
  return Dialogs().messageBox(Page, GetRes("Внимание!"), text, QMessageBox::Warning,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

// Confirm and Handler are moved into the lambda, so every click uses the same stored copies;
// Confirm runs on each click, not once.
void ConnectConfirmed(TPage* Page, QPushButton* Button, std::function<bool()> Confirm, std::function<void()> Handler) {
  ConnectGuarded(Button, Page, [Page, Confirm = std::move(Confirm), Handler = std::move(Handler)] {
    if (Confirm()) Page->Action(Handler);
  });
}

// Both shift numbers start at FirstNumber, which is 0 for TfmTaxOfficer's range; the dates keep
// whatever DatePicker sets.
TSessionRange::TSessionRange(int FirstNumber)
    : seFirstSessionNumber(SpinEdit("seFirstSessionNumber", "FirstSessionNumber", FirstNumber)),
      seLastSessionNumber(SpinEdit("seLastSessionNumber", "LastSessionNumber", FirstNumber)),
      dtpFirstSessionDate(DatePicker("dtpFirstSessionDate", "FirstSessionDate")),
      dtpLastSessionDate(DatePicker("dtpLastSessionDate", "LastSessionDate")) {}

// Numbers and dates are added by separate calls, each advancing Row through AddRow, so a page
// chooses where each pair goes.
void TSessionRange::AddNumbers(QGridLayout* Grid, int& Row) const {
  AddRow(Grid, Row, "Начальная смена:", seFirstSessionNumber);
  AddRow(Grid, Row, "Конечная смена:", seLastSessionNumber);
}

void TSessionRange::AddDates(QGridLayout* Grid, int& Row) const {
  AddRow(Grid, Row, "Начальная дата:", dtpFirstSessionDate);
  AddRow(Grid, Row, "Конечная дата:", dtpLastSessionDate);
}

// Sends only the two numbers and leaves the driver's dates as they were; WriteDates does the
// reverse.
void TSessionRange::WriteNumbers(TDriver& d) const {
  d.setFirstSessionNumber(seFirstSessionNumber->value());
  d.setLastSessionNumber(seLastSessionNumber->value());
}

void TSessionRange::WriteDates(TDriver& d) const {
  // Dates pass through DateToDriver here, and Read turns the driver's dates back with
  // DriverToDate.
  d.setFirstSessionDate(DateToDriver(dtpFirstSessionDate->date()));
  d.setLastSessionDate(DateToDriver(dtpLastSessionDate->date()));
}

// All four inputs are overwritten whichever pair was written, so the untouched pair shows whatever
// the driver holds then.
void TSessionRange::Read(TDriver& d) const {
  seFirstSessionNumber->setValue(d.FirstSessionNumber());
  seLastSessionNumber->setValue(d.LastSessionNumber());
  dtpFirstSessionDate->setDate(DriverToDate(d.FirstSessionDate()));
  dtpLastSessionDate->setDate(DriverToDate(d.LastSessionDate()));
}

// Inputs and buttons must exist before CreateLayout places them.
TfmTaxOfficer::TfmTaxOfficer(QWidget* parent) : TPage(parent, "fmTaxOfficer", "НИ") {
  CreateInputs();
  CreateButtons();
  CreateLayout();
}

void TfmTaxOfficer::CreateInputs() {
  // The inspector's password is never stored and never shown.
  edtNewPasswordTI = NumberEdit("edtNewPasswordTI", "NewPasswordTI", "0", kNumberMaxLength);
  edtNewPasswordTI->setEchoMode(QLineEdit::Password);
  edtNewPasswordTI->setProperty("tag", kNotStoredTag);
  edtRNM = NumberEdit("edtRNM", "RNM", "0", kNumberMaxLength);
  edtINN = NumberEdit("edtINN", "INN", "0", kNumberMaxLength);
  seRegistrationNumber = SpinEdit("seRegistrationNumber", "RegistrationNumber");
  // The report type is the combo index; the report handlers send true only for index 1, the second
  // item.
  cbReportType = PageCombo("cbReportType", "ReportType", {"короткий", "длинный"});
  edtFreeRegistration = ReadOnlyEdit("edtFreeRegistration", "FreeRegistration");
  edtSessionNumber = ReadOnlyEdit("edtSessionNumber", "SessionNumber");
  edtDate = ReadOnlyEdit("edtDate", "Date");
}

void TfmTaxOfficer::CreateButtons() {
  // Fiscalisation asks its own question before the password's.
  btnFiscalization = PageButton("btnFiscalization", "Фискализация", "Fiscalization");
  // Connected without ConnectConfirmed because its handler asks its own questions and starts
  // Action itself.
  ConnectGuarded(btnFiscalization, &TfmTaxOfficer::btnFiscalizationClick);
  // Builds each remaining command button and routes its click through the template
  // ConnectConfirmed, so ConfirmNI runs before Handler on every click.
  auto command = [this](const char* Name, const char* Caption, const char* Method, void (TfmTaxOfficer::*Handler)()) {
    auto* button = PageButton(Name, Caption, Method);
    ConnectConfirmed(this, button, Handler);
    return button;
  };
  btnGetFiscalizationParameters =
      command("btnGetFiscalizationParameters", "Параметры фискализации", "GetFiscalizationParameters",
              &TfmTaxOfficer::btnGetFiscalizationParametersClick);
  btnGetRangeDatesAndSessions = command("btnGetRangeDatesAndSessions", "Получить диапазон дат и смен",
                                        "GetRangeDatesAndSessions", &TfmTaxOfficer::btnGetRangeDatesAndSessionsClick);
  btnFiscalReportforDatesRange =
      command("btnFiscalReportforDatesRange", "Отчёт по диапазону дат", "FiscalReportForDatesRange",
              &TfmTaxOfficer::btnFiscalReportforDatesRangeClick);
  btnFiscalReportforSessionRange =
      command("btnFiscalReportforSessionRange", "Отчёт по диапазону смен", "FiscalReportForSessionRange",
              &TfmTaxOfficer::btnFiscalReportforSessionRangeClick);
  btnInterruptFullReport = command("btnInterruptFullReport", "Прервать полный отчёт", "InterruptFullReport",
                                   &TfmTaxOfficer::btnInterruptFullReportClick);
  btnOperationalTaxReport = command("btnOperationalTaxReport", "Оперативный отчет НИ", "PrintOperationalTaxReport",
                                    &TfmTaxOfficer::btnOperationalTaxReportClick);
}

void TfmTaxOfficer::CreateLayout() {
  // The grid has no parent; it joins the page through the TColumnFlow below.
  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Новый пароль НИ:", edtNewPasswordTI);
  AddRow(grid, row, "РНМ:", edtRNM);
  AddRow(grid, row, "ИНН:", edtINN);
  AddRow(grid, row, "Номер фискализации:", seRegistrationNumber);
  AddRow(grid, row, "Количество оставшихся фискализаций:", edtFreeRegistration);
  AddRow(grid, row, "Номер смены перед фискализацией:", edtSessionNumber);
  AddRow(grid, row, "Дата фискализации:", edtDate);
  Range.AddNumbers(grid, row);
  Range.AddDates(grid, row);
  AddRow(grid, row, "Тип отчета:", cbReportType);
  // A stretch on the first unused row keeps the inputs packed at the top.
  grid->setRowStretch(row, 1);

  // The buttons beside the inputs, or above them where the page is narrow.
  auto* layout = new TColumnFlow(this);
  layout->AddLayout(grid);
  layout->AddLayout(ButtonColumn({btnFiscalization, btnGetFiscalizationParameters, btnGetRangeDatesAndSessions,
                                  btnFiscalReportforDatesRange, btnFiscalReportforSessionRange, btnInterruptFullReport,
                                  btnOperationalTaxReport}));
  // Index 1 is the button column, added second, so it comes first when the flow stacks the two.
  layout->SetStackedOrder({1, 0});
}

bool TfmTaxOfficer::ConfirmNI() {
  // A register without the tax-password lock needs no question, so the command goes ahead at once.
  if (!Driver().CapTaxPasswordLock()) return true;
  return ConfirmTaxPassword(this);
}

void TfmTaxOfficer::ClearFiscalizationResults() {
  edtFreeRegistration->clear();
  edtSessionNumber->clear();
  edtDate->clear();
}

void TfmTaxOfficer::btnFiscalizationClick() {
  // Only a register with the lock gets the warning that fiscalisation cannot be undone, with No as
  // the default; a refusal stops before the password question.
  if (Driver().CapTaxPasswordLock() &&
      Dialogs().messageBox(this, GetRes("Внимание!"),
                           GetRes("Фискализацию аппарата нельзя отменить.\r\nВы хотите продолжить?"),
                           QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) != QMessageBox::Yes)
    return;
  // Refusing either question sends nothing to the register and starts no action.
  if (!ConfirmNI()) return;
  Action([this] {
    TDriver& d = Driver();
    const std::string password = edtNewPasswordTI->text().toStdString();
    // The new password text is checked as an integer string, with the field's caption, before
    // StrToInt converts it.
    CheckIntStr(password, GetRes("Новый пароль НИ").toStdString());
    d.setNewPasswordTI(StrToInt(password));
    d.setRNM(edtRNM->text().toStdString());
    d.setINN(edtINN->text().toStdString());
    // On failure the three read-only results are cleared, so nothing from an earlier answer
    // remains; the registration number spin box keeps its value.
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
  // The spin box picks which fiscalisation's parameters are read.
  d.setRegistrationNumber(seRegistrationNumber->value());
  // Failure clears only the date and the shift number; the password, RNM, INN and
  // remaining-fiscalisation fields keep what they showed.
  if (d.GetFiscalizationParameters() != 0) {
    edtDate->clear();
    edtSessionNumber->clear();
    return;
  }
  // The stored password is written back into the password edit, where the echo mode hides it; RNM
  // and INN pass through GetRNM and GetINN before they are shown.
  edtNewPasswordTI->setText(QString::number(d.NewPasswordTI()));
  edtRNM->setText(QString::fromStdString(GetRNM(d.RNM())));
  edtINN->setText(QString::fromStdString(GetINN(d.INN())));
  edtSessionNumber->setText(QString::number(d.SessionNumber()));
  edtDate->setText(DateToStr(d.Date()));
}

void TfmTaxOfficer::btnGetRangeDatesAndSessionsClick() {
  TDriver& d = Driver();
  // The range inputs change only when the call returns 0.
  if (d.GetRangeDatesAndSessions() == 0) Range.Read(d);
}

void TfmTaxOfficer::btnFiscalReportforDatesRangeClick() {
  TDriver& d = Driver();
  d.setReportType(cbReportType->currentIndex() == 1);
  Range.WriteDates(d);
  // After a successful report the inputs show the range the driver then holds, replacing what was
  // typed.
  if (d.FiscalReportForDatesRange() == 0) Range.Read(d);
}

void TfmTaxOfficer::btnFiscalReportforSessionRangeClick() {
  TDriver& d = Driver();
  d.setReportType(cbReportType->currentIndex() == 1);
  Range.WriteNumbers(d);
  if (d.FiscalReportForSessionRange() == 0) Range.Read(d);
}

// Sent once ConfirmNI agrees; nothing on the page changes afterwards.
void TfmTaxOfficer::btnInterruptFullReportClick() { Driver().InterruptFullReport(); }

void TfmTaxOfficer::btnOperationalTaxReportClick() { Driver().PrintOperationalTaxReport(); }
