#pragma once
// Value helpers of the test bench: amounts from input text, placeholders, hex text,
// code page 866, the connection page's TCP port code, and the persistence of input controls.
// Texts are UTF-8; byte strings hold raw bytes, one char a byte. Errors are
// std::runtime_error with the translated message. Amounts shown or typed in the user's
// locale: AmountText.h.

#include <cstdint>
#include <string>
#include <string_view>

#include "BinUtils.h"  // TestBit, SetBit, StrToHex(data) and the other byte helpers
#include "ZentorTypes.h"

// Amount from input: "," and "." both separate decimals, blanks are ignored, rounded to
// kopecks. Fails with "Некорректное значение в поле\n\"<FieldName>\"" on text that is not a
// number, nan or infinity, above 10995116277 or below the currency range.
zentor::Currency GetSumm(const std::string& text, const std::string& fieldName);

// Value rounded to a multiple of Step, halves away from zero.
double ExRound(double value, double step);

// Fails with "Некорректное значение в поле \"<FieldName>\"" for a text longer than 1024
// characters.
void CheckIntStr(const std::string& text, const std::string& fieldName);

// The text, or a placeholder ("не задан" / "не введен") when it is empty.
std::string GetINN(const std::string& text);
std::string GetRNM(const std::string& text);
std::string GetSerialNumber(const std::string& text);

// Every byte as two upper-case hex digits; with Spaces a blank follows each byte, the last
// one included.
std::string StrToHex(std::string_view data, bool spaces);

// One character of code page 866 in code page 1251; '?' for what 1251 lacks.
uint8_t Char866To1251(uint8_t c);
std::string Str866To1251(std::string_view text);

// The connection page edits the TCP port as one byte: the code's high nibble is bits 12..15
// of the port, its low nibble bits 0..3, bits 4..7 are always 3 and bits 8..11 always 0.
uint16_t DecodeTCPPort(uint8_t code);
uint8_t EncodeTCPPort(uint16_t port);

// ---- Control persistence (LoadControlParams / SaveControlParams) ----
// Qt part, kept in its own section below.

#include <QString>

class QSettings;
class QWidget;

// Every input control under Parent, stored under its dotted path of objectNames
// ("Prefix.panel.edit"). Controls tagged 1000 (dynamic property "tag"), everything
// inside them, and read-only edits are skipped; texts are cut at 4096 characters.
// Delphi control kinds and what stands for them here:
//   TEdit -> QLineEdit (text), TMemo -> QPlainTextEdit / QTextEdit (plain text),
//   TSpinEdit, TUpDown -> QSpinBox (value), TComboBox -> QComboBox (index),
//   TCheckBox -> QCheckBox, TRadioButton -> QRadioButton (checked, stored 0/1),
//   TRadioGroup -> TRadioGroup (index), TDateTimePicker -> QDateTimeEdit (and QDateEdit,
//   QTimeEdit; the Delphi date-time as 8 bytes of a double).
// Qt's own inner widgets (objectName "qt_...") and the unnamed content widget of a scroll area
// add no segment to the path.
void SaveControlParams(const QString& Prefix, QWidget* Parent, QSettings& Registry);
// Reads only values that exist; a value that cannot be read as its control's kind is
// skipped and the rest still load.
void LoadControlParams(const QString& Prefix, QWidget* Parent, QSettings& Registry);
