/*
 * Helpers for receipt pages: graphic and line prints at full width, a paper cut, the alignment
 * list, and reading a data file chosen by the user. Each printing helper sets driver properties,
 * then calls the driver and passes its result to Check. Waits, in milliseconds, come before or
 * after the call as asked.
 */
#include "BarcodePrint.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>
#include <string>

#include "Clock.h"
#include "LangUtils.h"
#include "SysUtils.h"
#include "TextFile.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPages.h"

void PrintMaxWidthGraph() {
  TDriver& d = Driver();
  qx::sleepMs(100);
  d.setLineData(std::string(80, '\xFF'));  // 640 dots
  for (int n = 1; n <= 10; ++n) {
    d.setLineNumber(n);
    Check(d.LoadLineData());
  }
  d.setFirstLineNumber(1);
  d.setLastLineNumber(10);
  Check(d.Draw());
}

void PrintMaxWidthLine(int WaitAfter) {
  TDriver& d = Driver();
  d.setFontType(1);
  Check(d.GetFontMetrics());
  // Converts dots to bytes per line: 576 dots give 72 bytes, and a negative width becomes 0 bytes.
  const int width = d.PrintWidth() / 8;
  d.setLineNumber(10);
  d.setLineData(std::string(static_cast<size_t>(std::max(width, 0)), '\xFF'));
  Check(d.PrintLine());
  if (WaitAfter > 0) qx::sleepMs(WaitAfter);
}

void CutPaper(int WaitBefore, int WaitAfter) {
  TDriver& d = Driver();
  if (WaitBefore > 0) qx::sleepMs(WaitBefore);
  d.setUseJournalRibbon(false);
  d.setUseReceiptRibbon(true);
  d.setUseSlipDocument(false);
  d.setStringQuantity(10);
  Check(d.FeedDocument());
  d.setCutType(true);
  Check(d.CutCheck());
  if (WaitAfter > 0) qx::sleepMs(WaitAfter);
}

// Index 0 is centre, 1 is left and 2 is right.
QStringList AlignmentItems() { return GetRes("По центру\nВлево\nВправо").split('\n'); }

bool OpenDataFile(QWidget* Parent, QByteArray& Data, qint64 MaxSize) {
  const QString name = Dialogs().openFileName(Parent, QString(), QCoreApplication::applicationDirPath(), QString());
  if (name.isEmpty()) return false;
  // A negative MaxSize means no limit.
  const auto refuseLarger = [MaxSize](qint64 Size) {
    if (MaxSize >= 0 && Size > MaxSize)
      throw std::runtime_error(Format(GetRes("Файл слишком велик: %lld байт, допустимо не более %lld байт").toStdString().c_str(),
                                      static_cast<long long>(Size), static_cast<long long>(MaxSize)));
  };
  refuseLarger(QFileInfo(name).size());  // a large file is refused unread
  const std::string bytes = ReadWholeFile(name.toStdString());
  refuseLarger(static_cast<qint64>(bytes.size()));  // it may have grown since
  Data = QByteArray::fromStdString(bytes);
  return true;
}
