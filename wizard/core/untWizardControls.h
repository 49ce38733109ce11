#pragma once
// Controls several wizard pages share.

#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

class QBoxLayout;
class TParamPage;

// A list of choices centred on the page; a double click acts as "Далее >".
QListWidget* NewChoiceList(TParamPage* Page, QBoxLayout* Layout, const QStringList& Items = {});
// Selects the first entry and focuses the list.
void SelectFirst(QListWidget* List);
// A label of the page, its text coloured.
void SetLabelColor(QLabel* Label, const QColor& Color);
// A label of the page in bold (status and result lines).
void SetLabelBold(QLabel* Label);

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

// A caption named LabelName and Input in the next row of Grid, the caption the input's
// (CaptionOf); InputAlignment places the input in its cell.
QLabel* AddCaption(QWidget* Page, QGridLayout* Grid, const QString& LabelName, const QString& Caption,
                   QWidget* Input, Qt::Alignment InputAlignment = {});
// A two-column grid of captions and inputs on the page.
QGridLayout* NewFormGrid(QBoxLayout* Layout);
// A caption (objectName "lbl" + the input's name without its prefix) and a line edit in the
// next row of Grid; MaxLength 0 leaves the length open.
QLineEdit* NewEdit(QWidget* Page, QGridLayout* Grid, const char* Name, const QString& Caption, int MaxLength = 0);
// The same with a drop-down list.
QComboBox* NewCombo(QWidget* Page, QGridLayout* Grid, const char* Name, const QString& Caption,
                    const QStringList& Items = {});
// The FFD versions of Codes in Combo, each entry carrying its code under its name (FFDName).
void AddFFDChoices(QComboBox* Combo, std::initializer_list<int> Codes);
// Selects the version the job already has (the user's pick, kept when the page comes back),
// else the one the register runs, else Fallback.
void SelectFFD(QComboBox* Combo, int Fallback);
// The caption the grid holds beside an input.
QLabel* CaptionOf(const QWidget* Input);
// The name of an input as its caption shows it, without the colon.
QString FieldName(const QWidget* Control);
// Raises EConvertError: "Некорректное значение поля "<name>": "<text>"" (a masked field
// without its text) and, on the next line, what the field takes.
[[noreturn]] void FieldError(const QWidget* Control, const QString& Text, const QString& Expected);
// The same for a value that no one control holds, named by Name.
[[noreturn]] void FieldError(const QString& Name, const QString& Text, const QString& Expected);
class QPushButton;
// The extended reasons for changing the registration data (FFD 1.2): a caption, the mask's
// edit (decimal digits, at most 20, "0") and "Выбрать коды..." beside it, in the next row of
// Grid; the button edits the mask in the reasons dialog.
struct TReasonCodesRow {
  QLabel* Label;
  QLineEdit* Edit;
  QPushButton* Button;
};
TReasonCodesRow NewReasonCodesRow(QWidget* Page, QGridLayout* Grid);
// The mask in Edit; a text that is no unsigned 32-bit number raises.
std::uint32_t ReasonCodesOf(const QLineEdit* Edit);
// A re-registration with FFD 1.2 names a reason: raises when Codes holds none.
void RequireReasonCodes(std::uint32_t Codes);
// A line of text on the page, wrapped.
QLabel* NewNote(QWidget* Page, QBoxLayout* Layout, const QString& Text, const char* Name = "");
// Lets only decimal digits into an edit (typed or pasted).
void DigitsOnly(QLineEdit* Edit);

// "Введите значение "<Name>"!" when Text is empty.
void RequireValue(const QString& Text, const char* Name);
// The same for an edit, named by its caption (FieldName).
void RequireValue(const QLineEdit* Edit);
// A warning question with OK and Cancel; True for OK.
bool AskOkCancel(QWidget* Parent, const QString& Caption, const QString& Text,
                 bool CancelIsDefault = true);
// A registration number that does not belong to the INN and the factory number: asks
// whether to go on all the same; True for OK.
bool AskForeignRNM(QWidget* Parent);

// The customer's text files: a file name from the open or save dialog (filter "*.txt",
// starting at Suggested); a name to save without an extension gets ".txt" (SaveNameWithExt:
// asking before replacing that file), a file to open is the one chosen. Empty when cancelled.
QString AskTextFileName(QWidget* Parent, const QString& Caption, const QString& Suggested, bool Save);
