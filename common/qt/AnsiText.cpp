#include "AnsiText.h"

#include "CodePage.h"

QByteArray ToAnsi(const QString& Text) {
  // An unpaired surrogate is no character in UTF-8 either, so it too becomes '?'.
  return QByteArray::fromStdString(utf8ToCodePage(CodePage::Windows1251, Text.toStdString()));
}

QString FromAnsi(const QByteArray& Bytes) {
  return QString::fromStdString(
      codePageToUtf8(CodePage::Windows1251, std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size()))));
}
