/*
 * Runs two FN exports that share one progress bar and stop button. The archive export calls
 * FNBeginReadArchive, then FNReadArchiveItem for each document number in the range, and has the
 * driver write what it read to the .crpt or .txt file picked in the dialog. The notification
 * export reads notifications into a TFNNotificationArchive and saves that file. Only then does it
 * confirm each saved notification to the FN by number and CRC, so the bar spans twice the count:
 * one step per read and one per confirmation. Both run through Action, and a TPageLoop's Stopped
 * ends their loops.
 */
#include "fmuFNArchive.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>
#include <stdexcept>

#include "LangUtils.h"
#include "SysUtils.h"
#include "VersionInfo.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untFNNotificationArchive.h"
#include "untFNTexts.h"
#include "untPageControls.h"
#include "untReadNotification.h"

namespace {

// Errors reach the user as std::runtime_error carrying the translated text.
[[noreturn]] void Fail(const char* Text) { throw std::runtime_error(GetRes(Text).toStdString()); }

QString PercentText(int64_t Numerator, int64_t Denominator) {
  return QString::number(PercentOf(Numerator, Denominator)) + "%";
}

}  // namespace

QString GetDefaultFileName(const std::string& Serial, int First, int Last) {
  // The serial is printed zero-padded to at least 16 digits and the numbers to at least two:
  // serial 12345 with documents 1..7 gives "Arc_0000000000012345_01_07".
  const int64_t serial = StrToInt64(Trim(Serial));
  return QString::fromStdString(
      Format("Arc_%.16lld_%.2d_%.2d", static_cast<long long>(serial), First, Last));
}

uint8_t GetFFDVersion(TDriver& d) {
  const int model = d.GetModelID();
  int value;
  // The model-19 test comes first, so that model reads its own cell even if IsModelType2 would
  // also hold. Each branch reads a different cell, and only the low byte is kept.
  if (model == 19) value = d.ReadTableInt(10, 1, 4);
  else if (d.IsModelType2()) value = d.ReadTableInt(10, 1, 29);
  else value = d.ReadTableInt(17, 1, 17);
  return static_cast<uint8_t>(value & 0xFF);
}

QString SafeFileName(const QString& Name) {
  QString out = Name;
  // "12/34:5" becomes "12_34_5"; dots and all other characters stay as they are.
  for (QChar& ch : out)
    if (ch == '/' || ch == '\\' || ch == ':' || ch.category() == QChar::Other_Control) ch = '_';
  return out;
}

TfmFNArchive::TfmFNArchive(QWidget* parent) : TPage(parent) {
  setObjectName("fmFNArchive");
  setWindowTitle(GetRes("Архив ФН"));

  seFirstDocumentNumber = SpinEdit("seFirstDocumentNumber", "DocumentNumber", 1, 1, INT_MAX);
  seLastDocumentNumber = SpinEdit("seLastDocumentNumber", "DocumentNumber", 1, 1, INT_MAX);
  chkIncludeMarkingOnly = PageCheckBox("chkIncludeMarkingOnly", "Включать только чеки с тегом 1162", "MarkingOnly", false);
  auto* btnReadFNArchive = PageButton("btnReadFNArchive", "Прочитать и сохранить архив ФН в файл...");
  btnReadFNArchive->setToolTip(GetRes("Сохранить архив ФН в файл"));
  auto* btnReadLastDoc = PageButton("btnReadLastDoc", "Прочитать номер последнего ФД", "FNGetStatus");
  // Off except while one of the two loops runs.
  btnStop = StopButton("btnStop");

  chkDownloadAll = PageCheckBox("chkDownloadAll", "Выгрузить все уведомления", nullptr, true);
  edtFirstNotification = Named(new QLineEdit("1"), "edtFirstNotification", GetRes("Номер первого уведомления для выгрузки"));
  edtNotificationCount = Named(new QLineEdit("1"), "edtNotificationCount", GetRes("Количество уведомлений для выгрузки"));
  edtFirstNotification->setMaxLength(25);
  edtNotificationCount->setMaxLength(25);
  auto* btnGetNotificationCount = PageButton("btnGetNotificationCount", "Запросить кол-во уведомлений");
  btnGetNotificationCount->setToolTip(GetRes("Запросить количество уведомлений"));
  auto* btnSaveNotifications = PageButton("btnSaveNotifications", "Выгрузить уведомления в файл...");
  Progress = Named(new QProgressBar, "Progress");
  Progress->setTextVisible(false);
  lblPercent = Named(new QLabel("0%"), "lblPercent");

  ConnectAction(btnReadLastDoc, &TfmFNArchive::btnReadLastDocClick);
  ConnectAction(btnGetNotificationCount, &TfmFNArchive::btnGetNotificationCountClick);
  // The two exports bracket themselves, so that "Прервать" stays usable while they run.
  ConnectGuarded(btnReadFNArchive, &TfmFNArchive::btnReadFNArchiveClick);
  ConnectGuarded(btnSaveNotifications, &TfmFNArchive::btnSaveNotificationsClick);
  connect(chkDownloadAll, &QCheckBox::toggled, this, [this] { UpdateForm(); });

  auto* archive = new QGroupBox(GetRes("Выгрузка архива ФН (для ЦРПТ)"));
  auto* ag = new QGridLayout(archive);
  int row = 0;
  AddRow(ag, row, "Номер первого ФД:", seFirstDocumentNumber);
  AddRow(ag, row, "Номер последнего ФД:", seLastDocumentNumber, btnReadLastDoc);
  ag->addWidget(chkIncludeMarkingOnly, row++, 0, 1, 3);
  ag->addWidget(btnReadFNArchive, row++, 0, 1, 3);

  auto* notifications = new QGroupBox(GetRes("Отчет о реализации маркированного товара (ФФД 1.2)"));
  auto* ng = new QGridLayout(notifications);
  row = 0;
  ng->addWidget(chkDownloadAll, row++, 0, 1, 3);
  AddRow(ng, row, "Номер первого увед.:", edtFirstNotification);
  AddRow(ng, row, "Кол-во уведомлений:", edtNotificationCount, btnGetNotificationCount);
  ng->addWidget(btnSaveNotifications, row++, 0, 1, 3);

  auto* progress = new QHBoxLayout;
  progress->addWidget(Progress, 1);
  progress->addWidget(lblPercent);
  progress->addWidget(btnStop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(archive);
  layout->addWidget(notifications);
  layout->addLayout(progress);
  layout->addStretch();
  UpdateForm();
}

void TfmFNArchive::UpdateForm() {
  const bool some = !chkDownloadAll->isChecked();
  edtFirstNotification->setEnabled(some);
  edtNotificationCount->setEnabled(some);
}

void TfmFNArchive::StepProgress() {
  // The value is clamped at the maximum, so a loop that steps once more than the range holds
  // leaves the bar full rather than past its end.
  Progress->setValue(std::min(Progress->value() + 1, Progress->maximum()));
}

void TfmFNArchive::btnReadLastDocClick() {
  TDriver& d = Driver();
  Check(d.FNGetStatus());
  // After FNGetStatus, DocumentNumber holds the number of the last fiscal document, which becomes
  // the end of the range.
  seLastDocumentNumber->setValue(d.DocumentNumber());
}

void TfmFNArchive::btnGetNotificationCountClick() {
  TDriver& d = Driver();
  Check(d.FNBeginReadNotifications());
  edtFirstNotification->setText(QString::number(d.NotificationNumber()));
  edtNotificationCount->setText(QString::number(d.NotificationCount()));
}

void TfmFNArchive::btnReadFNArchiveClick() { Action([this] { ReadFNArchive(); }); }

void TfmFNArchive::ReadFNArchive() {
  TDriver& d = Driver();
  // The status call refreshes SerialNumber for the default file name.
  Check(d.FNGetStatus());
  const std::string serial = d.SerialNumber();
  const int first = seFirstDocumentNumber->value();
  const int last = seLastDocumentNumber->value();
  int filterIndex = 1;
  const QString name = Dialogs().saveFileNameFilter(
      this, QString(), GetDefaultFileName(serial, first, last),
      GetRes("Отчет о считывании ФД (*.crpt)") + ";;" + GetRes("Отчет о считывании ФД (*.txt)"),
      filterIndex);
  if (name.isEmpty()) return;
  // A cancelled dialog ends the export before this range check and before anything is read.
  if (last < first) Fail("Номер последнего документа не может быть меньше номера первого документа");

  lblPercent->setText("0%");
  Progress->setMinimum(0);
  // The bar holds last − first steps, one fewer than the documents read, and StepProgress absorbs
  // the extra step. The label counts documents instead: for 10..14, each read adds 20%, up to
  // 100%.
  Progress->setMaximum(last - first);
  Progress->setValue(0);
  Check(d.ResetECR());
  Check(d.FNBeginReadArchive());
  TPageLoop loop(this, TStopEnd::Silent());  // a stop saves nothing
  for (int64_t n = first; n <= last; ++n) {
    if (loop.Stopped()) break;
    d.setDocumentNumber(static_cast<int>(n));
    Check(d.FNReadArchiveItem());
    StepProgress();
    lblPercent->setText(PercentText(n - first + 1, int64_t{last} - first + 1));
  }
  // Filter 2, the .txt entry, appends ".txt" and sets archive type 1; any other index appends
  // ".crpt" and sets type 0. The extension is appended even if the chosen name already has one.
  d.setFileName((name + (filterIndex == 2 ? ".txt" : ".crpt")).toStdString());
  d.setFNArchiveType(filterIndex == 2 ? 1 : 0);
  d.setMarkingOnly(chkIncludeMarkingOnly->isChecked());
  Check(d.FNSaveArchive());
  ShowMessage(this, GetRes("Файл успешно сохранен"));
}

void TfmFNArchive::btnSaveNotificationsClick() { Action([this] { SaveNotifications(); }); }

void TfmFNArchive::SaveNotifications() {
  TDriver& d = Driver();
  const std::string serial = d.ReadTableStr(18, 1, 4);
  const uint8_t ffd = GetFFDVersion(d);
  const std::string rnm = d.ReadTableStr(18, 1, 3);
  const std::string progName = "QX-VOLTANO: Quorim " + GetFileVersionInfoStr();
  TFNNotificationArchive archive(progName, rnm, serial, ffd);
  const int first = StrToInt(edtFirstNotification->text().toStdString());
  const int count = StrToInt(edtNotificationCount->text().toStdString());
  const bool all = chkDownloadAll->isChecked();
  TPageLoop loop(this, TStopEnd::Error("Прервано пользователем"));
  ReadNotifications(loop, archive, first, count, all);

  const TNotifications& list = archive.Notifications();
  // With nothing read there is no dialog, no file, no confirmation and no message.
  if (list.GetCount() == 0) return;
  const QString preset = SafeFileName(QString::fromStdString(serial) + "_" +
                                      QString::number(list.GetItem(0)->FNumber) + "_" +
                                      QString::number(list.GetItem(list.GetCount() - 1)->FNumber));
  // The extension may name an earlier export: asked before it is replaced.
  const QString name = SaveNameWithExt(this, Dialogs().saveFileName(this, QString(), preset, "*.*"), ".crpt2");
  if (name.isEmpty()) return;
  // Written whole (a temporary file renamed) before anything is confirmed to the FN.
  archive.SaveToFile(name.toStdString());

  // Each notification is confirmed with its number and CRC. The stop is checked after each
  // confirmation, so a stop leaves the later ones unconfirmed on the FN.
  for (int i = 0; i < list.GetCount(); ++i) {
    const TNotification* n = list.GetItem(i);
    d.setNotificationNumber(n->FNumber);
    d.setCheckSum(n->GetCRC());
    Check(d.FNConfirmNotificationRead());
    StepProgress();
    // The bar continues from where ReadNotifications left it, so the confirmations fill its second
    // half.
    if (Progress->maximum() > 0) lblPercent->setText(PercentText(Progress->value(), Progress->maximum()));
    if (loop.Stopped()) break;
  }
  ShowMessage(this, GetRes("Файл успешно сохранен"));
}

void TfmFNArchive::ReadNotifications(TPageLoop& Loop, TFNNotificationArchive& Archive, int First, int Count,
                                     bool All) {
  TDriver& d = Driver();
  lblPercent->setText("0%");
  Progress->setValue(0);
  Check(d.FNBeginReadNotifications());
  Progress->setMinimum(0);
  int64_t total;
  if (All) {
    total = d.NotificationCount();
  } else {
    total = Count;
    // When the FN's first unread number lies past First, the numbers before it count against
    // Count. First 3, Count 5 and an FN starting at 5 give total 3, that is, notifications 5 to 7.
    if (d.NotificationNumber() > First) total -= int64_t{d.NotificationNumber()} - First;
  }
  // Nothing to export: reading on would take (and confirm) every notification of the FN.
  if (total <= 0) return;
  // Twice the total: one step to read and one to confirm each notification. It is capped at
  // INT_MAX because total is int64_t.
  Progress->setMaximum(static_cast<int>(std::min<int64_t>(total * 2, INT_MAX)));

  int number = d.NotificationNumber();
  std::string data;
  // Reading goes on while each read returns Ok. Without All, notifications numbered below First
  // are read but not added, and they do not advance the bar.
  while (ReadWholeNotification(d, number, data, 1) == TNotificationRead::Ok) {
    if (!All && number < First) {
      if (Loop.Stopped()) break;
      continue;
    }
    Archive.Add(number, data);
    StepProgress();
    lblPercent->setText(PercentText(Progress->value(), Progress->maximum()));
    // The loop ends once total notifications have been added, so the archive never holds more than
    // the computed total.
    if (Archive.Notifications().GetCount() >= total) break;
    if (Loop.Stopped()) break;
  }
}
