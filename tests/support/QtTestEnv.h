#pragma once
// The environment of a Qt test or benchmark process: offscreen, with HOME and the XDG
// configuration, data and state folders inside Home (the emulated register keeps its store
// in the state folder), so parallel processes never share files; the tests' own fonts where
// the build names them.
// Call before the QApplication is made.

#include <QTemporaryDir>
#include <QtGlobal>

inline void UsePrivateQtEnvironment(const QTemporaryDir& Home) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("HOME", Home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (Home.path() + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (Home.path() + "/data").toUtf8());
  qputenv("XDG_STATE_HOME", (Home.path() + "/state").toUtf8());
  // Amounts follow the system's decimal separator, as on Windows: the tests expect the C locale's.
  qputenv("LC_ALL", "C.UTF-8");
  qunsetenv("LANGUAGE");
#ifdef QX_TEST_FONTS_CONF
  qputenv("FONTCONFIG_FILE", QX_TEST_FONTS_CONF);
#endif
}
