#pragma once
// Controls and table helpers of the network setup pages: an edit for an IPv4 address
// and the reading and writing of addresses kept one octet per table field.

#include <QLineEdit>
#include <array>

class QGridLayout;
class QLabel;

// An IPv4 address in dotted form; only digits and dots can be typed.
class TIPAddressEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TIPAddressEdit(const QString& Name, QWidget* parent = nullptr);
  // The four octets; raises "Некорректный IP адрес" with the text for anything else.
  std::array<int, 4> Octets() const;
  void SetOctets(const std::array<int, 4>& Value);
};

// An edit that takes digits only (a TCP port), with the design text.
QLineEdit* NewPortEdit(QWidget* Page, const QString& Text);
// A label and its control in the next row of Grid.
QLabel* AddLabeledRow(QGridLayout* Grid, QWidget* Page, const char* LabelName, const QString& Caption, QWidget* Control);

// Four octet fields of row 1 from FirstField on, first octet in the lowest field.
std::array<int, 4> ReadOctets(int Table, int FirstField);
void WriteOctets(int Table, int FirstField, const std::array<int, 4>& Value);
