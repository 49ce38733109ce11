#pragma once
// The environment of a Qt test or benchmark process: offscreen, with HOME and the XDG
// configuration and data folders inside Home, so parallel processes never share files.
// Call before the QApplication is made.

#include <QTemporaryDir>
#include <QtGlobal>

inline void UsePrivateQtEnvironment(const QTemporaryDir& Home) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("HOME", Home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (Home.path() + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (Home.path() + "/data").toUtf8());
}
