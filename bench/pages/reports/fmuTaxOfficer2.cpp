/*
 * Runs the driver's EKLZ queries from the second inspector page. Every button goes through
 * ConnectConfirmed, so ConfirmNI asks before each click's handler runs. The short-report handlers
 * send either the shift numbers or the dates of a TSessionRange whose numbers start at 1. On a 0
 * result they read back the range and four sums; any other result clears the read-only outputs.
 * The activation query sends the chosen activation number and shows the date, shift and
 * registration number.
 */
#include "fmuTaxOfficer2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "LangUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmTaxOfficer2::TfmTaxOfficer2(QWidget* parent) : TPage(parent, "fmTaxOfficer2", "НИ 2") {
  CreateInputs();
  CreateButtons();
  CreateLayout();
}

void TfmTaxOfficer2::CreateInputs() {
  seRegistrationNumber = SpinEdit("seRegistrationNumber", "RegistrationNumber", 1);
  edtSumm1 = ReadOnlyEdit("edtSumm1", "Summ1");
  edtSumm2 = ReadOnlyEdit("edtSumm2", "Summ2");
  edtSumm3 = ReadOnlyEdit("edtSumm3", "Summ3");
  edtSumm4 = ReadOnlyEdit("edtSumm4", "Summ4");
  edtSessionNumber = ReadOnlyEdit("edtSessionNumber", "SessionNumber");
  edtECRDate = ReadOnlyEdit("edtECRDate", "Date");
  edtEKLZNumber = ReadOnlyEdit("edtEKLZNumber", "EKLZNumber");
}

void TfmTaxOfficer2::CreateButtons() {
  btnGetShortReportInSessionRange = PageButton(
      "btnGetShortReportInSessionRange", "Запрос короткого отчета по диапазону смен", "GetShortReportInSessionRange");
  btnGetShortReportInDatesRange = PageButton(
      "btnGetShortReportInDatesRange", "Запрос короткого отчета по диапазону дат", "GetShortReportInDatesRange");
  btnReadEKLZActivizationParams = PageButton("btnReadEKLZActivizationParams", "Чтение параметров активизации ЭКЛЗ",
                                             "ReadEKLZActivizationParams");
  ConnectConfirmed(this, btnGetShortReportInSessionRange, &TfmTaxOfficer2::btnGetShortReportInSessionRangeClick);
  ConnectConfirmed(this, btnGetShortReportInDatesRange, &TfmTaxOfficer2::btnGetShortReportInDatesRangeClick);
  ConnectConfirmed(this, btnReadEKLZActivizationParams, &TfmTaxOfficer2::btnReadEKLZActivizationParamsClick);
}

void TfmTaxOfficer2::CreateLayout() {
  auto* grid = new QGridLayout;
  int row = 0;
  Range.AddNumbers(grid, row);
  Range.AddDates(grid, row);
  AddRow(grid, row, "№ активизации:", seRegistrationNumber);
  AddRow(grid, row, "Продажа:", edtSumm1);
  AddRow(grid, row, "Покупка:", edtSumm2);
  AddRow(grid, row, "Возврат продаж:", edtSumm3);
  AddRow(grid, row, "Возврат покупок:", edtSumm4);
  AddRow(grid, row, "Номер смены:", edtSessionNumber);
  AddRow(grid, row, "Дата:", edtECRDate);
  AddRow(grid, row, "Регистр. номер:", edtEKLZNumber);
  grid->setRowStretch(row, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(
      ButtonColumn({btnGetShortReportInSessionRange, btnGetShortReportInDatesRange, btnReadEKLZActivizationParams}));
}

// There is no capability check here, unlike the first inspector page; the question depends only on
// whether Password differs from the one entered before.
bool TfmTaxOfficer2::ConfirmNI() { return ConfirmTaxPassword(this); }

void TfmTaxOfficer2::ClearPage() {
  // Clears the seven read-only outputs; the range inputs and the activation number keep what the
  // operator typed.
  for (QLineEdit* e : {edtSumm1, edtSumm2, edtSumm3, edtSumm4, edtSessionNumber, edtECRDate, edtEKLZNumber})
    e->clear();
}

void TfmTaxOfficer2::ReadReport() {
  TDriver& d = Driver();
  // The range goes back into the inputs before the four sums are filled, each formatted by the
  // driver's AmountToStr.
  Range.Read(d);
  edtSumm1->setText(QString::fromStdString(d.AmountToStr(d.Summ1())));
  edtSumm2->setText(QString::fromStdString(d.AmountToStr(d.Summ2())));
  edtSumm3->setText(QString::fromStdString(d.AmountToStr(d.Summ3())));
  edtSumm4->setText(QString::fromStdString(d.AmountToStr(d.Summ4())));
}

void TfmTaxOfficer2::btnGetShortReportInSessionRangeClick() {
  TDriver& d = Driver();
  // Only the shift numbers are sent; the dates already in the driver stay as they were.
  Range.WriteNumbers(d);
  if (d.GetShortReportInSessionRange() == 0) ReadReport();
  else ClearPage();
}

void TfmTaxOfficer2::btnGetShortReportInDatesRangeClick() {
  TDriver& d = Driver();
  Range.WriteDates(d);
  if (d.GetShortReportInDatesRange() == 0) ReadReport();
  else ClearPage();
}

void TfmTaxOfficer2::btnReadEKLZActivizationParamsClick() {
  TDriver& d = Driver();
  d.setRegistrationNumber(seRegistrationNumber->value());
  // A failure clears every output, sums included; a success leaves the sums of the last report in
  // place.
  if (d.ReadEKLZActivizationParams() != 0) {
    ClearPage();
    return;
  }
  edtECRDate->setText(DateToStr(d.Date()));
  edtSessionNumber->setText(QString::number(d.SessionNumber()));
  edtEKLZNumber->setText(QString::number(d.EKLZNumber()));
}
