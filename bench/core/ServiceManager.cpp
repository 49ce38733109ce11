/*
 * Answers service queries by running "systemctl show" for one unit and reading its LoadState and
 * ActiveState lines into a TServiceState. Every failure path gives the default state of not
 * installed and SERVICE_STOPPED: a refused name, a process that does not start, a timeout, or an
 * abnormal or nonzero exit. Each public query starts its own process.
 */
#include "ServiceManager.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

constexpr int QueryTimeoutMs = 5000;

TServiceState QueryService(const QString& Name) {
  if (!ValidServiceName(Name)) return {};
  QProcess process;
  process.setProgram(QStringLiteral("systemctl"));
  process.setArguments({QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"),
                        QStringLiteral("--"), Name});
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted(QueryTimeoutMs)) return {};
  // A hung systemctl is killed and waited for before giving up, so the QProcess is never left
  // running.
  if (!process.waitForFinished(QueryTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
  return ParseServiceState(QString::fromUtf8(process.readAllStandardOutput()));
}

}  // namespace

bool ValidServiceName(const QString& Name) {
  // The first character comes from the set without '-', then up to 254 more characters where '-'
  // is allowed, for 1 to 255 in all. The doubled escapes allow a single backslash.
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_:.@\\\\][A-Za-z0-9_:.@\\\\-]{0,254}$"));
  return pattern.match(Name).hasMatch();
}

TServiceState ParseServiceState(const QString& Output) {
  QString load, active;
  for (const QString& line : Output.split('\n')) {
    const QString l = line.trimmed();
    // mid(10) and mid(12) skip exactly "LoadState=" and "ActiveState="; if a key appears twice,
    // its last value wins.
    if (l.startsWith(QLatin1String("LoadState="))) load = l.mid(10);
    if (l.startsWith(QLatin1String("ActiveState="))) active = l.mid(12);
  }
  TServiceState state;
  state.Installed = load == QLatin1String("loaded");
  // Status stays SERVICE_STOPPED for a unit that is not loaded, and also for any active state not
  // listed below, such as "inactive" or "failed".
  if (!state.Installed) return state;
  if (active == QLatin1String("active") || active == QLatin1String("reloading"))
    state.Status = SERVICE_RUNNING;
  else if (active == QLatin1String("activating"))
    state.Status = SERVICE_START_PENDING;
  else if (active == QLatin1String("deactivating"))
    state.Status = SERVICE_STOP_PENDING;
  return state;
}

int ServiceGetStatus(const QString& Name) { return QueryService(Name).Status; }
bool ServiceInstalled(const QString& Name) { return QueryService(Name).Installed; }
bool ServiceRunning(const QString& Name) { return ServiceGetStatus(Name) == SERVICE_RUNNING; }
