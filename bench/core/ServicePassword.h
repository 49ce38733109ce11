#pragma once
// The four-byte password that the service commands FE E1 (update of the FN's OKP keys) and
// FE E2 (date of the last fiscal document) carry after their code. It is a setting of the
// test bench ("ServicePassword": four bytes as hex text, blanks allowed) whose default is
// the registers' own, 5A 17 C3 08. The pages send it and never show or log it.

#include <string>
#include <string_view>

inline constexpr char kServicePasswordSetting[] = "ServicePassword";

// The four bytes; the error "Некорректное значение настройки ServicePassword..." when the
// setting holds anything but four hex bytes.
std::string ServicePassword();
// The service command Code (two bytes) followed by the password.
std::string ServiceCommand(std::string_view Code);
