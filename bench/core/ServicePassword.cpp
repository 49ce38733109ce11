/*
 * Gives the service password from the settings key, or the built-in four bytes when there is none.
 * ServiceCommand puts a command code in front of it.
 */
#include "ServicePassword.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSettings>
#include <stdexcept>

#include "DriverTypes.h"
#include "LangUtils.h"

namespace {

constexpr char kDefaultServicePassword[] = "\x5A\x17\xC3\x08";

}  // namespace

std::string ServicePassword() {
  const auto key = OpenParamsKey(false);
  // With no key or no setting, the default is used; it is taken with an explicit length of four,
  // not read up to a terminator.
  if (!key || !key->contains(kServicePasswordSetting)) return std::string(kDefaultServicePassword, 4);
  QString text = key->value(kServicePasswordSetting).toString();
  // Blanks anywhere are dropped, so "01 02 0A FF" becomes "01020AFF".
  text.remove(QRegularExpression("\\s"));
  static const QRegularExpression fourHexBytes("^[0-9A-Fa-f]{8}$");
  // The value itself is not repeated: it is a password.
  if (!fourHexBytes.match(text).hasMatch())
    throw std::runtime_error(
        GetRes("Некорректное значение настройки ServicePassword: нужны четыре байта в шестнадцатеричном виде")
            .toStdString());
  // The check above leaves exactly eight hex digits, so fromHex always gives four bytes.
  return QByteArray::fromHex(text.toLatin1()).toStdString();
}

std::string ServiceCommand(std::string_view Code) { return std::string(Code) + ServicePassword(); }
