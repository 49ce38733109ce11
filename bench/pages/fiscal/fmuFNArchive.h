#pragma once
// TfmFNArchive ("Архив ФН"): a range of fiscal documents read from the FN archive and
// saved by the driver as a report file, and the FN's sale notifications exported into
// the notification archive file and only then confirmed to the FN.

#include <QString>
#include <cstdint>
#include <string>

#include "untPages.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TDriver;
class TFNNotificationArchive;

// "Arc_<serial, 16 digits>_<first>_<last>"; EConvertError when the trimmed serial is not a number.
QString GetDefaultFileName(const std::string& Serial, int First, int Last);
// The FFD version byte from the model's own table.
uint8_t GetFFDVersion(TDriver& d);
// A file name from device text: path separators and control characters become "_".
QString SafeFileName(const QString& Name);

class TfmFNArchive : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNArchive(QWidget* parent = nullptr);

  void UpdatePage() override { UpdateForm(); }

  void btnReadLastDocClick();
  void btnReadFNArchiveClick();
  void btnGetNotificationCountClick();
  void btnSaveNotificationsClick();
  void UpdateForm();

 private:
  void ReadFNArchive();
  void SaveNotifications();
  void ReadNotifications(TPageLoop& Loop, TFNNotificationArchive& Archive, int First, int Count, bool All);
  void StepProgress();

  QSpinBox* seFirstDocumentNumber;
  QSpinBox* seLastDocumentNumber;
  QCheckBox* chkIncludeMarkingOnly;
  QPushButton* btnStop;
  QCheckBox* chkDownloadAll;
  QLineEdit* edtFirstNotification;
  QLineEdit* edtNotificationCount;
  QProgressBar* Progress;
  QLabel* lblPercent;
};
