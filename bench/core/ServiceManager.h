#pragma once
// Service state queries. On this platform the service manager is systemd: the unit's
// load and active states come from `systemctl show`. No systemctl, no systemd or no
// such unit all read as "not installed" and stopped.

#include <QString>

// The Windows service states the callers know.
enum : int {
  SERVICE_STOPPED = 1,
  SERVICE_START_PENDING = 2,
  SERVICE_STOP_PENDING = 3,
  SERVICE_RUNNING = 4,
  SERVICE_CONTINUE_PENDING = 5,
  SERVICE_PAUSE_PENDING = 6,
  SERVICE_PAUSED = 7,
};

// The service's state, 1 (stopped) when it cannot be queried.
int ServiceGetStatus(const QString& Name);
bool ServiceInstalled(const QString& Name);
bool ServiceRunning(const QString& Name);

// What the queries are built on, for the tests.
struct TServiceState {
  bool Installed = false;
  int Status = SERVICE_STOPPED;
};
// Reads systemctl's "Key=Value" lines (LoadState, ActiveState).
TServiceState ParseServiceState(const QString& Output);
// A unit name that systemctl reads as a name and nothing else.
bool ValidServiceName(const QString& Name);
