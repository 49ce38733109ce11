#include "fmuTaxOfficer2.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "fmuTaxOfficer.h"
#include "untDateText.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untReportControls.h"

TfmTaxOfficer2::TfmTaxOfficer2(QWidget* parent) : TPage(parent) {
  setObjectName("fmTaxOfficer2");
  setWindowTitle(GetRes("НИ 2"));

  seFirstSessionNumber = SpinEdit("seFirstSessionNumber", "FirstSessionNumber", 1);
  seLastSessionNumber = SpinEdit("seLastSessionNumber", "LastSessionNumber", 1);
  seRegistrationNumber = SpinEdit("seRegistrationNumber", "RegistrationNumber", 1);
  dtpFirstSessionDate = DatePicker("dtpFirstSessionDate", "FirstSessionDate");
  dtpLastSessionDate = DatePicker("dtpLastSessionDate", "LastSessionDate");
  edtSumm1 = ResultEdit("edtSumm1", "Summ1");
  edtSumm2 = ResultEdit("edtSumm2", "Summ2");
  edtSumm3 = ResultEdit("edtSumm3", "Summ3");
  edtSumm4 = ResultEdit("edtSumm4", "Summ4");
  edtSessionNumber = ResultEdit("edtSessionNumber", "SessionNumber");
  edtECRDate = ResultEdit("edtECRDate", "Date");
  edtEKLZNumber = ResultEdit("edtEKLZNumber", "EKLZNumber");

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Начальная смена:", seFirstSessionNumber);
  AddRow(grid, row, "Конечная смена:", seLastSessionNumber);
  AddRow(grid, row, "Начальная дата:", dtpFirstSessionDate);
  AddRow(grid, row, "Конечная дата:", dtpLastSessionDate);
  AddRow(grid, row, "№ активизации:", seRegistrationNumber);
  AddRow(grid, row, "Продажа:", edtSumm1);
  AddRow(grid, row, "Покупка:", edtSumm2);
  AddRow(grid, row, "Возврат продаж:", edtSumm3);
  AddRow(grid, row, "Возврат покупок:", edtSumm4);
  AddRow(grid, row, "Номер смены:", edtSessionNumber);
  AddRow(grid, row, "Дата:", edtECRDate);
  AddRow(grid, row, "Регистр. номер:", edtEKLZNumber);
  grid->setRowStretch(row, 1);

  btnGetShortReportInSessionRange =
      Named(new QPushButton(GetRes("Запрос короткого отчета по диапазону смен")), "btnGetShortReportInSessionRange",
            "GetShortReportInSessionRange");
  btnGetShortReportInDatesRange =
      Named(new QPushButton(GetRes("Запрос короткого отчета по диапазону дат")), "btnGetShortReportInDatesRange",
            "GetShortReportInDatesRange");
  btnReadEKLZActivizationParams =
      Named(new QPushButton(GetRes("Чтение параметров активизации ЭКЛЗ")), "btnReadEKLZActivizationParams",
            "ReadEKLZActivizationParams");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnGetShortReportInSessionRange);
  buttons->addWidget(btnGetShortReportInDatesRange);
  buttons->addWidget(btnReadEKLZActivizationParams);
  buttons->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);

  Command(btnGetShortReportInSessionRange, &TfmTaxOfficer2::btnGetShortReportInSessionRangeClick);
  Command(btnGetShortReportInDatesRange, &TfmTaxOfficer2::btnGetShortReportInDatesRangeClick);
  Command(btnReadEKLZActivizationParams, &TfmTaxOfficer2::btnReadEKLZActivizationParamsClick);
}

void TfmTaxOfficer2::Command(QPushButton* Button, void (TfmTaxOfficer2::*Handler)()) {
  ConnectConfirmed(this, Button, [this] { return ConfirmNI(); }, [this, Handler] { (this->*Handler)(); });
}

bool TfmTaxOfficer2::ConfirmNI() { return ConfirmTaxPassword(this); }

void TfmTaxOfficer2::ClearPage() {
  for (QLineEdit* e : {edtSumm1, edtSumm2, edtSumm3, edtSumm4, edtSessionNumber, edtECRDate, edtEKLZNumber})
    e->clear();
}

void TfmTaxOfficer2::ReadReport() {
  TDriver& d = Driver();
  seFirstSessionNumber->setValue(d.FirstSessionNumber());
  seLastSessionNumber->setValue(d.LastSessionNumber());
  dtpFirstSessionDate->setDate(DriverToDate(d.FirstSessionDate()));
  dtpLastSessionDate->setDate(DriverToDate(d.LastSessionDate()));
  edtSumm1->setText(QString::fromStdString(d.AmountToStr(d.Summ1())));
  edtSumm2->setText(QString::fromStdString(d.AmountToStr(d.Summ2())));
  edtSumm3->setText(QString::fromStdString(d.AmountToStr(d.Summ3())));
  edtSumm4->setText(QString::fromStdString(d.AmountToStr(d.Summ4())));
}

void TfmTaxOfficer2::btnGetShortReportInSessionRangeClick() {
  TDriver& d = Driver();
  d.setFirstSessionNumber(seFirstSessionNumber->value());
  d.setLastSessionNumber(seLastSessionNumber->value());
  if (d.GetShortReportInSessionRange() == 0) ReadReport();
  else ClearPage();
}

void TfmTaxOfficer2::btnGetShortReportInDatesRangeClick() {
  TDriver& d = Driver();
  d.setFirstSessionDate(DateToDriver(dtpFirstSessionDate->date()));
  d.setLastSessionDate(DateToDriver(dtpLastSessionDate->date()));
  if (d.GetShortReportInDatesRange() == 0) ReadReport();
  else ClearPage();
}

void TfmTaxOfficer2::btnReadEKLZActivizationParamsClick() {
  TDriver& d = Driver();
  d.setRegistrationNumber(seRegistrationNumber->value());
  if (d.ReadEKLZActivizationParams() != 0) {
    ClearPage();
    return;
  }
  edtECRDate->setText(DateToStr(d.Date()));
  edtSessionNumber->setText(QString::number(d.SessionNumber()));
  edtEKLZNumber->setText(QString::number(d.EKLZNumber()));
}
