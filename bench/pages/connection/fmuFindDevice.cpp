#include "fmuFindDevice.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "ComPort.h"
#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// Fills the "%d" places of a translated format one by one; a catalogue's text never
// reaches printf.
QString FormatInts(QString Format, std::initializer_list<int> Values) {
  qsizetype from = 0;
  for (int v : Values) {
    const qsizetype at = Format.indexOf("%d", from);
    if (at < 0) break;
    const QString text = QString::number(v);
    Format.replace(at, 2, text);
    from = at + text.size();
  }
  return Format;
}

}  // namespace

TfmFindDevice::TfmFindDevice(QWidget* parent) : TPage(parent, "fmFindDevice", "Поиск устройства") {
  Memo = ResultMemo("Memo", 0);
  btnRead = ActionButton("btnRead", "Поиск", "FindDevice", &TfmFindDevice::btnReadClick);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnRead);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo, 1);
  layout->addLayout(buttons);
}

void TfmFindDevice::btnReadClick() {
  // The lines are gathered and set at once, so the memo redraws once.
  Memo->clear();
  QStringList lines;
  TDriver& d = Driver();
  if (d.FindDevice() != 0) {
    lines << GetRes("Устройство не найдено.");
  } else {
    lines << GetRes("Устройство найдено.");
    lines << FormatInts(GetRes("Порт: COM%d, Скорость: %d"), {d.ComNumber(), IntToBaudRate(d.BaudRate())});
  }
  Memo->setPlainText(lines.join('\n'));
}
