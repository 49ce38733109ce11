/*
 * A pre-check page before registration, re-registration or archive closing. It reads the
 * register's status, shows its clock against the computer's, and enables Next only when the shift
 * is closed and no OFD message waits. Each button runs its work in Guarded and ends with
 * RefreshStatus, which recomputes the labels, buttons and Next. Subclasses only choose the
 * following page through NextClass.
 */
#include "fmuCheckStatus.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "DateNames.h"
#include "SysUtils.h"
#include "untController.h"
#include "untDialogs.h"
#include "untDriverObject.h"
#include "untWizardControls.h"

namespace {

// TDateTime values count days, so a difference of 0.5 comes to 43200 seconds.
constexpr double kMsPerDay = 86400000.0;

QDateTime ToQDateTime(zentor::TDateTime t) {
  int y, mo, d, h, mi, s, ms;
  zentor::decodeDateTime(t, y, mo, d, h, mi, s, ms);
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

zentor::TDateTime FromQDateTime(const QDateTime& t) {
  const QDate d = t.date();
  const QTime tm = t.time();
  return zentor::encodeDateTime(d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second(), tm.msec());
}

// Whole seconds between two times, without sign.
int64_t SecondsBetween(zentor::TDateTime a, zentor::TDateTime b) {
  // The 1e-6 absorbs rounding just under a whole second: 2.9999999 s counts as 3, while 2.5 s
  // counts as 2.
  return static_cast<int64_t>(std::floor(std::fabs(a.value - b.value) * kMsPerDay / 1000.0 + 1e-6));
}

QString DateTimeText(zentor::TDateTime t) {
  return LocaleDateTimeText(ToQDateTime(t), QLocale::ShortFormat, QLocale::system());
}

}  // namespace

// Minutes appear only from 60 seconds on: 125 gives "2 мин. 5 сек.", and 45 gives " 45 сек." with
// a leading blank.
QString TimeDiffText(int64_t Seconds) {
  if (Seconds < 0) Seconds = -Seconds;
  if (Seconds == 0) return Tr("время совпадает");
  QString text;
  if (Seconds / 60 > 0) text = QString::number(Seconds / 60) + Tr(" мин.");
  return text + " " + QString::number(Seconds % 60) + Tr(" сек.");
}

TfmCheckStatus::TfmCheckStatus(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  auto* grid = new QGridLayout;
  auto label = [&](const char* name, const QString& text, int row, int column) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    grid->addWidget(l, row, column);
    return l;
  };
  label("lbl4", Tr("Дата и время в ПК:"), 0, 0);
  lblTimePC = label("lblTimePC", {}, 0, 1);
  label("lbl2", Tr("Дата и время в ККТ:"), 1, 0);
  lblTimeKKT = label("lblTimeKKT", {}, 1, 1);
  label("lblTimeDiffInfo", Tr("Разница во времени:"), 2, 0);
  lblTimeDiff = label("lblTimeDiff", {}, 2, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  lblOFDStatus = new QLabel(this);
  lblOFDStatus->setObjectName("lblOFDStatus");
  layout->addSpacing(8);
  layout->addWidget(lblOFDStatus);
  layout->addStretch(1);
  auto button = [&](const char* name, const char* text, void (TfmCheckStatus::*handler)()) {
    auto* b = new QPushButton(Tr(text), this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  btnUpdataState = button("btnUpdataState", "Обновить состояние", &TfmCheckStatus::btnUpdataStateClick);
  btnCloseSession = button("btnCloseSession", "Закрыть смену", &TfmCheckStatus::btnCloseSessionClick);
  btnSyncDateTime = button("btnSyncDateTime", "Синхронизировать дату и время", &TfmCheckStatus::btnSyncDateTimeClick);
  btnSkip = button("btnSkip", "Пропустить проверку...", &TfmCheckStatus::btnSkipClick);
  // Hidden at the start; RefreshStatus shows it only when the shift is closed and messages still
  // wait.
  btnSkip->hide();
  auto* buttons = new QGridLayout;
  buttons->addWidget(btnUpdataState, 0, 0);
  buttons->addWidget(btnCloseSession, 0, 1);
  buttons->addWidget(btnSyncDateTime, 1, 0);
  buttons->addWidget(btnSkip, 1, 1);
  layout->addLayout(buttons);
}

void TfmCheckStatus::FormShow() {
  // Only a status read that succeeds lets the user on; a failed one keeps Next greyed.
  Controller().EnableNext(false);
  RefreshStatus();
}

void TfmCheckStatus::Next() {
  // DriverObject is not called when no driver object exists.
  if (DriverObjectExists()) DriverObject().Disconnect();
  // The base NextClass is empty, so a plain TfmCheckStatus keeps whatever next page was already
  // set.
  if (const TParamPageClass next = NextClass(); !next.isEmpty()) Controller().NextPageClass = next;
}

TParamPageClass TFmCheckStatusBeforeReRegistration::NextClass() const {
  return Controller().Q7Mode ? "TfmKKTParamsQ7" : "TfmSelectClientType";
}

void TfmCheckStatus::RefreshStatus() {
  btnSkip->hide();
  auto& d = DriverObject();
  int Waiting = 0;
  // While messages wait the link stays open with the exchange running, so the driver
  // passes them on; "Обновить состояние" shows the progress.
  struct TLinkCloser {
    zentor::TZentor& d;
    const int& Waiting;
    ~TLinkCloser() {
      if (Waiting == 0) d.Disconnect();
    }
  } closer{d, Waiting};

  CheckDriverResult(d.GetECRStatus());
  // Date and time arrive as separate day values and are added into one moment.
  const zentor::TDateTime kkt{d.Date().value + d.Time().value};
  const zentor::TDateTime pc = FromQDateTime(QDateTime::currentDateTime());
  lblTimePC->setText(DateTimeText(pc));
  lblTimeKKT->setText(DateTimeText(kkt));
  // A difference of one whole second or more is shown in red; only an exact match is green.
  const int64_t diff = SecondsBetween(pc, kkt);
  lblTimeDiff->setText(TimeDiffText(diff));
  SetLabelColor(lblTimeDiff, diff == 0 ? Qt::darkGreen : Qt::red);

  // Only mode 4 counts as a closed shift; every other mode keeps Next disabled and the close-shift
  // button enabled.
  const bool ShiftClosed = d.ECRMode() == 4;
  btnCloseSession->setEnabled(!ShiftClosed);

  d.setOFDExchangeSuspended(false);
  CheckDriverResult(d.FNGetInfoExchangeStatus());
  Waiting = d.MessageCount();
  btnUpdataState->setEnabled(Waiting != 0);
  // Next needs both conditions; btnSkip is the only way past waiting messages.
  Controller().EnableNext(ShiftClosed && Waiting == 0);
  // An open shift is reported first even when messages also wait, and btnSkip then stays hidden
  // from the top of RefreshStatus.
  if (!ShiftClosed) {
    SetLabelColor(lblOFDStatus, Qt::red);
    lblOFDStatus->setText(Tr("Внимание! Смена не закрыта.\r\nПродолжение невозможно"));
  } else if (Waiting <= 0) {
    SetLabelColor(lblOFDStatus, Qt::black);
    lblOFDStatus->setText(Tr("Смена закрыта. Все сообщения отправлены в ОФД.\r\nНажмите \"Далее\" для продолжения"));
    btnSkip->hide();
  } else {
    SetLabelColor(lblOFDStatus, Qt::red);
    lblOFDStatus->setText(Tr("Внимание! Есть неотправленные сообщения для ОФД (%d шт.)\r\nПродолжение невозможно")
                              .replace("%d", QString::number(Waiting)));
    btnSkip->show();
  }
}

void TfmCheckStatus::btnUpdataStateClick() {
  Guarded([this] { RefreshStatus(); }, this);
}

void TfmCheckStatus::btnCloseSessionClick() {
  Guarded([this] {
    {
      // The guard's scope ends before RefreshStatus re-reads the state after the report.
      TDisconnectGuard disconnect;
      auto& d = DriverObject();
      CheckDriverResult(d.GetECRStatus());
      // Mode 8 first gets SysAdminCancelCheck and a wait for printing, and then the report with
      // cleaning is printed.
      if (d.ECRMode() == 8) {
        CheckDriverResult(d.SysAdminCancelCheck());
        CheckDriverResult(d.WaitForPrinting());
      }
      CheckDriverResult(d.PrintReportWithCleaning());
      CheckDriverResult(d.WaitForPrinting());
    }
    RefreshStatus();
  }, this);
}

void TfmCheckStatus::btnSyncDateTimeClick() {
  Guarded([this] {
    {
      TDisconnectGuard disconnect;
      auto& d = DriverObject();
      // One reading of the clock feeds both date and time, so the two always belong together;
      // ConfirmDate follows SetDate before SetTime.
      const zentor::TDateTime now = FromQDateTime(QDateTime::currentDateTime());
      d.setDate(now);
      d.setTime(now);
      CheckDriverResult(d.SetDate());
      CheckDriverResult(d.ConfirmDate());
      CheckDriverResult(d.SetTime());
    }
    RefreshStatus();
  }, this);
}

// Enables Next, runs this page's Next to choose the following page, then has the controller move
// on despite waiting messages.
void TfmCheckStatus::btnSkipClick() {
  Guarded(
      [this] {
        Controller().EnableNext(true);
        Next();
        Controller().Next();
      },
      this);
}
