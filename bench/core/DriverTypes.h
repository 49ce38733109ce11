#pragma once
// Where the test bench keeps its settings. On Windows the registry key
// HKEY_CURRENT_USER\SOFTWARE\QX\Tests\Quorim\A4\Param (QSettings' native format maps
// organisation "QX", application "Tests" and the group below onto it); elsewhere the
// native ini file under the user's configuration folder.

#include <memory>

class QSettings;

inline constexpr char REGSTR_ORGANIZATION[] = "QX";
inline constexpr char REGSTR_APPLICATION[] = "Tests";
inline constexpr char REGSTR_KEY_PARAM[] = "Quorim/A4/Param";

// The test bench's settings key; nullptr when it does not exist and CanCreate is false.
std::unique_ptr<QSettings> OpenParamsKey(bool CanCreate);
