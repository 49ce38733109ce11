#pragma once
// The language choice of the main window's menu, kept as "Lang" ("RU" or "EN") in
// section "Locale" of "locale.ini" in the driver's per-user data folder, and the
// accessor for translated texts.

#include <QString>

// The driver's per-user data folder: the user's data folder + "/KESTROM/Zentor",
// created when missing.
QString GetUserKestromPath();
QString GetLanguageParamsFileName();
// The stored language, read once a run ("RU" without a file or for anything but
// "RU" / "EN"); later calls answer the same.
QString GetLanguage();
// The stored language as the file holds it now, not cached.
QString ReadLanguage();
// Writes the language at once; GetLanguage keeps its answer for this run.
void SetLanguage(const QString& Value);

// A text after the translation layer.
QString GetRes(const char* ResourceString);
