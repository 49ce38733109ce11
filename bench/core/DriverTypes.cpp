/*
 * Opens the test bench's settings group, so that callers that must not create it get nullptr when
 * it is missing.
 */
#include "DriverTypes.h"

#include <QSettings>

std::unique_ptr<QSettings> OpenParamsKey(bool CanCreate) {
  auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              QString::fromLatin1(REGSTR_ORGANIZATION),
                                              QString::fromLatin1(REGSTR_APPLICATION));
  settings->beginGroup(QString::fromLatin1(REGSTR_KEY_PARAM));
  // A group with no keys at all also counts as missing here.
  if (!CanCreate && settings->allKeys().isEmpty()) return nullptr;
  return settings;
}
