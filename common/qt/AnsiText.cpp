#include "AnsiText.h"

#include <QHash>
#include <QStringDecoder>

namespace {

// Each character of the code page to its byte, from the decoder's own table.
const QHash<char16_t, char>& AnsiBytesOf() {
  static const QHash<char16_t, char> table = [] {
    QHash<char16_t, char> t;
    QStringDecoder decode("windows-1251");
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const QString c = decode(QByteArrayView(&byte, 1));
      if (c.size() == 1 && c[0] != QChar::ReplacementCharacter) t.insert(c[0].unicode(), byte);
    }
    return t;
  }();
  return table;
}

}  // namespace

QByteArray ToAnsi(const QString& Text) {
  const QHash<char16_t, char>& table = AnsiBytesOf();
  QByteArray out;
  out.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const char16_t c = Text[i].unicode();
    // A character beyond the basic plane is two code units and one '?'.
    if (QChar::isHighSurrogate(c) && i + 1 < Text.size() && QChar::isLowSurrogate(Text[i + 1].unicode())) ++i;
    const auto found = table.constFind(c);
    out += found != table.cend() ? *found : '?';
  }
  return out;
}

QString FromAnsi(const QByteArray& Bytes) {
  QString text = QStringDecoder("windows-1251").decode(Bytes);
  text.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
  return text;
}
