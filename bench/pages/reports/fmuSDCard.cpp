/*
 * Writes a loader or firmware file to the register's SD card block by block, and formats the card
 * with one fixed command. A write first reads the ECR status to learn the firmware version and
 * checks the file's minimum size. It then sends 128-byte blocks with a rising block number,
 * updates the progress bar, and may finish with an empty block. WriteFile wraps the write so the
 * buttons come back and the driver's error is shown even when it throws.
 */
#include "fmuSDCard.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "FileUtils.h"
#include "LangUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// Bytes per LoadBlockOnSDCard call; the last block may be shorter.
constexpr size_t kBlockSize = 128;
// Files smaller than these sizes are rejected: 0x7000 is 28672 bytes and 0x78000 is 491520.
constexpr size_t kMinLoaderSize = 0x7000;
constexpr size_t kMinFirmwareSize = 0x78000;

QString LoadingText(int Percent) { return GetRes("Загрузка: ") + QString::number(Percent) + "%"; }

}  // namespace

TfmSDCard::TfmSDCard(QWidget* parent) : TPage(parent, "fmSDCard", "SD-карта") {
  // Writing a file brackets its own blocks; "Прервать" stops it between blocks.
  btnWriteLoader = PageButton("btnWriteLoader", "Загрузить файл загрузчика на SD-карту...", "LoadBlockOnSDCard");
  ConnectGuarded(btnWriteLoader, &TfmSDCard::btnWriteLoaderClick);
  btnWriteFirmware = PageButton("btnWriteFirmware", "Загрузить файл прошивки на SD-карту...", "LoadBlockOnSDCard");
  ConnectGuarded(btnWriteFirmware, &TfmSDCard::btnWriteFirmwareClick);
  btnStop = StopButton();
  btnFormatSDCard =
      ActionButton("btnFormatSDCard", "Отформатировать SD-карту", "ExchangeBytes", &TfmSDCard::btnFormatSDCardClick);
  lblLoading = Named(new QLabel(LoadingText(0)), "lblLoading");
  Progress = Named(new QProgressBar, "Progress");
  Progress->setRange(0, 100);
  Progress->setValue(0);
  lblSuccess = Named(new QLabel, "lblSuccess");
  lblSuccess->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(btnWriteLoader);
  layout->addWidget(btnWriteFirmware);
  layout->addWidget(lblLoading);
  layout->addWidget(Progress);
  layout->addWidget(lblSuccess);
  layout->addWidget(btnStop);
  layout->addSpacing(12);
  layout->addWidget(btnFormatSDCard);
  layout->addStretch(1);
}

QString TfmSDCard::ChooseFile() {
  QString name = Dialogs().openFileName(this, QString(), QString(), "*.bin (*.bin);;*.* (*)");
  // A name without a suffix that does not exist gets ".bin", so "fw" becomes "fw.bin"; an existing
  // file without a suffix is kept as chosen.
  if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name)) name += ".bin";
  return name;
}

void TfmSDCard::btnWriteLoaderClick() {
  const QString name = ChooseFile();
  if (!name.isEmpty()) WriteFile(name, ftLoader);
}

void TfmSDCard::btnWriteFirmwareClick() {
  const QString name = ChooseFile();
  if (!name.isEmpty()) WriteFile(name, ftFirmware);
}

void TfmSDCard::btnFormatSDCardClick() {
  // The explicit length of six keeps the embedded zero bytes in the string.
  Check(Driver().SendCommand(std::string("\xFE\x04\x00\x00\x00\x00", 6)));
}

void TfmSDCard::WriteFile(const QString& FileName, int Kind) {
  // The write lets the window work: the page may go with it meanwhile.
  const QPointer<TfmSDCard> self(this);
  std::exception_ptr error;
  try {
    WriteBlocks(FileName, Kind);
  } catch (...) {
    error = std::current_exception();
  }
  // If the page was destroyed during the write, its widgets are not touched and the error is not
  // rethrown.
  if (!self) return;
  WriteEnded();
  if (error) std::rethrow_exception(error);
}

void TfmSDCard::WriteBlocks(const QString& FileName, int Kind) {
  EnableButtons(false);
  TDriver& d = Driver();
  Check(d.GetECRStatus());
  // A prefix test: it is true only when the version string begins with "D.3".
  const bool d3 = d.ECRSoftVersion().rfind("D.3", 0) == 0;

  lblLoading->setText(LoadingText(0));
  Progress->setValue(0);
  lblSuccess->hide();
  const QPointer<TfmSDCard> self(this);
  LetWindowWork();
  // Abort is called rather than going on with a page that went away while the window worked.
  if (!self) Abort();

  d.setFileType(Kind);
  const std::string data = ReadFileData(FileName.toStdString());
  const size_t minSize = Kind == ftLoader ? kMinLoaderSize : kMinFirmwareSize;
  // The size is checked before any block goes out, so a short file sends nothing.
  if (data.size() < minSize) throw std::runtime_error("Invalid file size");

  Progress->setRange(0, 100);
  Progress->setValue(1);
  TPageLoop loop(this, TStopEnd::Error("Операция отменена"));
  // Numbering starts at 0 and rises by one after each accepted block.
  d.setBlockNumber(0);
  for (size_t at = 0; at < data.size(); at += kBlockSize) {
    d.setBlockData(data.substr(at, kBlockSize));
    Check(d.LoadBlockOnSDCard());
    d.setBlockNumber(d.BlockNumber() + 1);
    const size_t end = std::min(at + kBlockSize, data.size());
    // 64-bit arithmetic keeps end * 100 from overflowing. For a 28672-byte file, after 112 blocks
    // end is 14336 and the bar shows 50.
    Progress->setValue(static_cast<int>(std::min<uint64_t>(100, uint64_t(end) * 100 / data.size())));
    lblLoading->setText(LoadingText(Progress->value()));
    if (loop.Stopped()) break;
  }
  // A file past its minimum size ends with an empty block, except a loader on "D.3" firmware.
  if ((Kind == ftFirmware && data.size() > kMinFirmwareSize) || (Kind == ftLoader && data.size() > kMinLoaderSize && !d3)) {
    d.setBlockData(std::string());
    Check(d.LoadBlockOnSDCard());
  }
  lblSuccess->setText(GetRes("Запись прошла успешно"));
  lblSuccess->show();
}

void TfmSDCard::WriteEnded() {
  EnableButtons(true);
  if (!DriverExists()) return;  // its creation failed: that error is shown
  TDriver& d = Driver();
  // A nonzero result code of the last command replaces the success text with its description.
  if (d.ResultCode() != 0) {
    lblSuccess->setText(GetRes("Ошибка: ") + QString::fromStdString(d.ResultCodeDescription()));
    lblSuccess->show();
  }
}
