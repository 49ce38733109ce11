#pragma once
// TfmSDCard ("SD-карта"): writes a loader or firmware file onto the register's SD card in
// blocks of 128 bytes, with progress and a stop button, and formats the card.

#include <atomic>

#include "untPages.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfmSDCard : public TPage {
  Q_OBJECT
 public:
  explicit TfmSDCard(QWidget* parent = nullptr);

  // File kinds, the driver's FileType.
  enum { ftLoader = 0, ftFirmware = 1 };

  void btnWriteLoaderClick();
  void btnWriteFirmwareClick();
  void btnFormatSDCardClick();
  // Writes the file onto the card; errors go to the application's error display.
  void WriteFile(const QString& FileName, int Kind);

 private:
  void WriteBlocks(const QString& FileName, int Kind);
  // The end of a write on every path: buttons back, the driver's error if any.
  void WriteEnded();
  QString ChooseFile();

  QPushButton* btnWriteLoader;
  QPushButton* btnWriteFirmware;
  QPushButton* btnStop;
  QPushButton* btnFormatSDCard;
  QLabel* lblLoading;
  QProgressBar* Progress;
  QLabel* lblSuccess;
};
