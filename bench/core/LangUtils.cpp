/*
 * Keeps the interface language in an ini file under the per-user data folder, and hands out
 * translated texts. GetLanguage reads the file once per run and then answers from a cache, so a
 * SetLanguage write shows only through ReadLanguage and in the next run.
 */
#include "LangUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include "SystemError.h"
#include "Translation.h"

QString GetUserKestromPath() {
  QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/KESTROM";
  QDir().mkpath(path);
  path += "/Zentor";
  QDir().mkpath(path);
  return path;
}

QString GetLanguageParamsFileName() { return GetUserKestromPath() + "/locale.ini"; }

QString ReadLanguage() {
  const QString fileName = GetLanguageParamsFileName();
  if (!QFileInfo::exists(fileName)) return QStringLiteral("RU");
  QSettings ini(fileName, QSettings::IniFormat);
  const QVariant v = ini.value("Locale/Lang", QStringLiteral("RU"));
  // Only a string value counts, and only "EN" exactly; any other type or text, such as "en" in
  // lower case, falls back to "RU".
  const QString lang = v.typeId() == QMetaType::QString ? v.toString() : QString();
  return lang == "EN" ? lang : QStringLiteral("RU");
}

QString GetLanguage() {
  static std::optional<QString> cached;
  // The static is filled on the first call and is never reset, not even by SetLanguage.
  if (!cached) cached = ReadLanguage();
  return *cached;
}

void SetLanguage(const QString& Value) {
  QSettings ini(GetLanguageParamsFileName(), QSettings::IniFormat);
  ini.setValue("Locale/Lang", Value);
  // errno is cleared first, so a nonzero value after sync can be read as the reason that sync's
  // write failed.
  errno = 0;
  ini.sync();
  if (ini.status() == QSettings::NoError) return;
  // QSettings keeps no reason: the system's is what its failed write left.
  const int Error = errno;
  throw std::runtime_error(Error ? FileErrorText(TFileAction::Write, ini.fileName().toStdString(), Error)
                                 : GetRes("Не удалось записать файл \"%1\"").arg(ini.fileName()).toStdString());
}

QString GetRes(const char* ResourceString) { return QString::fromStdString(Translate(ResourceString)); }
