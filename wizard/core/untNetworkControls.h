#pragma once
// Controls and table helpers of the network setup pages: an edit for an IPv4 address
// and the reading and writing of addresses kept one octet per table field; the ports and
// texts every page reads, checked against what the register takes.

#include <QLineEdit>
#include <array>

#include "untDriverObject.h"

class QGridLayout;
class QLabel;

// An IPv4 address in dotted form; only digits and dots can be typed.
class TIPAddressEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TIPAddressEdit(const QString& Name, QWidget* parent = nullptr);
  // The four octets; anything else raises the field error (FieldError) for this edit.
  std::array<int, 4> Octets() const;
  void SetOctets(const std::array<int, 4>& Value);
};

// The port number of Edit (1 to 65535), else its field error.
int PortOf(const QLineEdit* Edit);
// Raises, naming the field, when Edit's text holds a control character (a line feed, a tab):
// the register keeps the text on one line.
void CheckOneLine(const QLineEdit* Edit);
// Raises, naming the field, when row 1's Field cannot take Edit's text: a control character
// (a line feed, a tab) in it, or more characters than the register gives the field
// ("Не более N символов"). A character the register's code page lacks is taken.
void CheckFitsField(const QLineEdit* Edit, TRegField Field);
// The same for a text that no one edit holds, named by Name.
void CheckFitsField(const QString& Name, const QString& Text, TRegField Field);

// An edit that takes digits only (a TCP port), with the design text.
QLineEdit* NewPortEdit(QWidget* Page, const QString& Text);
// A label and its control in the next row of Grid; the label is the control's caption.
QLabel* AddLabeledRow(QGridLayout* Grid, QWidget* Page, const char* LabelName, const QString& Caption, QWidget* Control);

// Four octet fields from First on, first octet in the lowest field.
std::array<int, 4> ReadOctets(TRegField First);
void WriteOctets(TRegField First, const std::array<int, 4>& Value);
