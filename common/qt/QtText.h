#pragma once
// The driver speaks UTF-8 std::string, the widgets QString: the two conversions pages use on
// nearly every line.

#include <QLineEdit>
#include <QString>
#include <string>

inline QString Q(const std::string& Text) { return QString::fromStdString(Text); }
inline std::string Text(const QLineEdit* Edit) { return Edit->text().toStdString(); }
