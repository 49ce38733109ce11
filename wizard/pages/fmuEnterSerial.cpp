/*
 * Writes the register's factory number when it has none yet. The page reads the register on show:
 * if a number is already there, it is shown in a disabled edit with a note, and Next writes
 * nothing. The key filter limits typing to AllowedChar. Enter turns a scanner's entry into the
 * number via ExtractSerial. Before writing, the register is read once more, so a number already
 * present is reported in an error box instead of being overwritten.
 */
#include "fmuEnterSerial.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "SysUtils.h"
#include "untController.h"
#include "untDialogs.h"
#include "untDriverObject.h"
#include "untQ7Files.h"
#include "untWizardControls.h"

namespace {

// Characters the edit takes: backspace, "-", digits, ";" and letters (a scanner's entry).
bool AllowedChar(char32_t c) {
  return c == 8 || c == 45 || (c >= 48 && c <= 57) || c == 59 || (c >= 65 && c <= 90) || (c >= 97 && c <= 255) ||
         (c >= 0x401 && c <= 0x451);
}

}  // namespace

TfmEnterSerial::TfmEnterSerial(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  auto* grid = NewFormGrid(layout);
  // Limited to 20 characters; the filter below is installed on this edit only.
  edtSerial = NewEdit(this, grid, "edtSerial", Tr("Заводской номер:"), 20);
  edtSerial->installEventFilter(this);
  lblInfo = NewNote(this, layout, Tr("Заводской номер уже введен. Нажмите \"Далее\""), "lblInfo");
  lblInfo->hide();
  layout->addStretch(1);
}

void TfmEnterSerial::ClearEntries() { edtSerial->clear(); }

bool TfmEnterSerial::eventFilter(QObject* watched, QEvent* event) {
  // Events for other objects, and non-key-press events, go to the base filter unchanged.
  if (watched != edtSerial || event->type() != QEvent::KeyPress) return TParamPage::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    // The whole text is replaced by what ExtractSerial makes of it, and the cursor moves to the
    // end without selecting.
    edtSerial->setText(QString::fromStdString(ExtractSerial(edtSerial->text().toStdString())));
    edtSerial->end(false);
    return true;  // consumed: Enter here does not press "Далее >"
  }
  const QString text = key->text();
  // Only the first code point of the key's text is checked. Keys with no text, such as arrows or
  // Delete, pass to the edit.
  if (!text.isEmpty() && !AllowedChar(text.toUcs4().value(0))) return true;
  return false;
}

bool TfmEnterSerial::IsSerialEntered(std::string& Serial) {
  TDisconnectGuard disconnect;
  auto& d = DriverObject();
  CheckDriverResult(d.ReadSerialNumber());
  Serial = d.SerialNumber();
  // IsEmptySerial decides whether the register counts as having a number.
  return !IsEmptySerial(Serial);
}

void TfmEnterSerial::FormShow() {
  std::string serial;
  const bool entered = IsSerialEntered(serial);
  // When a number is present, the note is shown and the edit is locked, so it cannot be changed
  // here.
  lblInfo->setVisible(entered);
  edtSerial->setEnabled(!entered);
  // The number just read from the register, not an older copy of it.
  if (entered) edtSerial->setText(QString::fromStdString(serial));
}

void TfmEnterSerial::EnterSerial() {
  // An empty edit writes nothing, and Next still moves on.
  if (edtSerial->text().isEmpty()) return;
  const std::string Serial = ExtractSerial(edtSerial->text().toStdString());
  TDisconnectGuard disconnect;
  auto& d = DriverObject();
  CheckDriverResult(d.ReadSerialNumber());
  // Read again just before writing, so a number written between showing the page and pressing Next
  // is not replaced.
  if (IsEmptySerial(d.SerialNumber())) {
    d.setSerialNumber(Serial);
    CheckDriverResult(d.SetSerialNumber());
    ShowMessage(this, Tr("Заводской номер успешно введен!\r\nПерезагрузите устройство"));
  } else {
    Dialogs().messageBox(this, Tr("Внимание"),
                         Tr("Заводской номер уже введен!\r\n") + QString::fromStdString(Trim(d.SerialNumber())),
                         QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
  }
}

void TfmEnterSerial::Next() {
  std::string serial;
  if (!IsSerialEntered(serial)) EnterSerial();
  // The next page depends only on Q7Mode, not on whether a number was written.
  Controller().NextPageClass = Controller().Q7Mode ? "TfmKKTParamsQ7" : "TfmSelectClientType";
}
