#pragma once
// Text in the system's ANSI code page (Windows-1251), one byte a character. A character the
// code page lacks becomes '?', as the system's own conversion gives it; Qt's encoder would
// put the control byte 0x1A (SUB) in its place, which a register takes as data.

#include <QByteArray>
#include <QString>

QByteArray ToAnsi(const QString& Text);
// The bytes read back as text; a byte the code page leaves undefined reads as '?'.
QString FromAnsi(const QByteArray& Bytes);
