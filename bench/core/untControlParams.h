#pragma once
#include <QString>
#include <memory>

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
// Qt's own inner widgets (objectName "qt_...") add no segment to the path.
void SaveControlParams(const QString& Prefix, QWidget* Parent, QSettings& Registry);
// Reads only values that exist; a value that cannot be read as its control's kind is
// skipped and the rest still load.
void LoadControlParams(const QString& Prefix, QWidget* Parent, QSettings& Registry);

// The test bench's settings key; nullptr when it does not exist and CanCreate is false.
std::unique_ptr<QSettings> OpenParamsKey(bool CanCreate);
