#pragma once
// What the two status pages share: the device and fiscal-memory flag rows, the device
// metrics lines, and fractional numbers in the system's format. Their memos are written
// with the memo line builders (untMemoLines), their dates with untDateText.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "untDateText.h"
#include "untMemoLines.h"

class TDriver;

// The flag rows both status pages show, as labels (resource texts) and values read from
// the driver after a long or short status.
struct TFlagRow {
  const char* Name;
  bool Value;
};
// The sixteen device flags of ECRFlags; the electronic journal's two only without an FN.
std::vector<TFlagRow> DeviceFlagRows(TDriver& Driver, bool HasFN);
// The fiscal memory's flags of FMFlags.
std::vector<TFlagRow> FMFlagRows(TDriver& Driver);
// The seven lines of the device metrics; the code page's text only when asked.
QStringList DeviceMetricsLines(TDriver& Driver, bool WithCodePageText);

// Numbers of the status values; in a namespace of their own, apart from other pages'
// helpers of this library.
namespace StatusText {

// A fractional number with the system's decimal separator and no fixed decimals.
QString FloatToStr(double Value);
// A number with the given decimals and the system's decimal separator.
QString FloatToStrF(double Value, int Decimals);

}  // namespace StatusText
