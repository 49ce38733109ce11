#include "fmuConnectionSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Emulator.h"
#include "Translation.h"
#include "ZentorFacts.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Status.h"
#include "behaviours/Wizard.h"
#include "untDialogs.h"

namespace {

struct TConnectionKind {
  int code;
  const char* name;
};
const TConnectionKind ConnectionKinds[] = {
    {0, "Локально (COM-порт)"},
    {1, "Удаленно (DCOM)"},
    {2, "Удаленно (сервер ККТ)"},
    {6, "TCP-сокет"},
};

// A baud-rate code outside the table shows as 4800, as the test bench reads it.
constexpr int kUnknownBaudCode = 1;

QString Tr(const char* Text) { return QString::fromStdString(Translate(Text)); }

template <class T>
T* Named(T* Control, const char* Name) {
  Control->setObjectName(Name);
  return Control;
}

QSpinBox* SpinBox(const char* Name, int Max) {
  auto* se = Named(new QSpinBox, Name);
  se->setRange(0, Max);
  return se;
}

}  // namespace

TfmConnectionSettings::TfmConnectionSettings(QWidget* parent) : QDialog(parent) {
  setObjectName("fmConnectionSettings");
  setWindowTitle(Tr("Свойства драйвера"));

  cbConnectionType = Named(new QComboBox, "cbConnectionType");
  for (const auto& k : ConnectionKinds) cbConnectionType->addItem(Tr(k.name), k.code);
  seComNumber = SpinBox("seComNumber", 256);
  seComNumber->setMinimum(1);
  cbBaudRate = Named(new QComboBox, "cbBaudRate");
  for (int code = 0; code < static_cast<int>(qx::kBaudRates.size()); ++code)
    cbBaudRate->addItem(QString::number(qx::kBaudRates[code]), code);
  seTimeout = SpinBox("seTimeout", 100000);
  edtComputerName = Named(new QLineEdit, "edtComputerName");
  edtIPAddress = Named(new QLineEdit, "edtIPAddress");
  seTCPPort = SpinBox("seTCPPort", 65535);
  edtPassword = Named(new QLineEdit, "edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setValidator(new QIntValidator(0, 2147483647, edtPassword));

  auto* form = new QFormLayout;
  form->addRow(Tr("Тип подключения:"), cbConnectionType);
  form->addRow(Tr("COM-порт:"), seComNumber);
  form->addRow(Tr("Скорость:"), cbBaudRate);
  form->addRow(Tr("Таймаут, мс:"), seTimeout);
  form->addRow(Tr("Компьютер:"), edtComputerName);
  form->addRow(Tr("IP-адрес:"), edtIPAddress);
  form->addRow(Tr("TCP-порт:"), seTCPPort);
  form->addRow(Tr("Пароль:"), edtPassword);
  lblFN = Named(new QLabel, "lblFN");
  btnReplaceFN = Named(new QPushButton(Tr("Установить новый ФН")), "btnReplaceFN");
  btnReplaceFN->setEnabled(false);
  connect(btnReplaceFN, &QPushButton::clicked, this, [this] { btnReplaceFNClick(); });
  form->addRow(Tr("ФН:"), lblFN);
  form->addRow(QString(), btnReplaceFN);

  // Where the emulated register keeps its state between runs, and a way to start anew.
  const std::string storePath = zentor::World::instance().storePath();
  lblStorePath = Named(new QLabel(storePath.empty() ? Tr("не сохраняется между запусками")
                                                    : QString::fromStdString(storePath)),
                       "lblStorePath");
  lblStorePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblStorePath->setWordWrap(true);
  form->addRow(Tr("Память ККТ:"), lblStorePath);
  btnFreshRegister = Named(new QPushButton(Tr("Новая ККТ...")), "btnFreshRegister");
  connect(btnFreshRegister, &QPushButton::clicked, this, [this] { btnFreshRegisterClick(); });
  form->addRow(QString(), btnFreshRegister);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FOkText = buttons->button(QDialogButtonBox::Ok)->text().remove('&');
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

bool TfmConnectionSettings::event(QEvent* Event) {
  const bool handled = QDialog::event(Event);
  // A text that gets longer on screen (the FN line's note, its second line) would be cut: the
  // layout raises only the minimum width, and the wrapped store path needs more height at
  // that width. The dialog grows to the height its texts take at its width; it never shrinks.
  if (Event->type() == QEvent::LayoutRequest && isVisible() && layout()) {
    const int need = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                   : layout()->totalMinimumSize().height();
    if (need > height()) resize(width(), need);
  }
  return handled;
}

void TfmConnectionSettings::btnFreshRegisterClick() {
  if (!AskYesNo(this, Tr("Новая ККТ"),
                Tr("Эмулированная ККТ сразу забудет всё, что хранит: ФН и его документы, смену, счётчики, "
                   "таблицы и товары. Настройки драйвера останутся. Продолжить?"),
                QMessageBox::No))
    return;
  if (!zentor::World::instance().freshRegister())
    ShowErrorText(this, Tr("Не удалось очистить память ККТ"));
  // The fresh FN is in fiscal mode: nothing left to replace.
  FReplaceFN = false;
  UpdateFN();
}

void TfmConnectionSettings::LoadFrom(const zentor::CallContext& Context) {
  const int type = Context.getInt("ConnectionType");
  int index = cbConnectionType->findData(type);
  if (index < 0) {
    cbConnectionType->addItem(QString::number(type), type);
    index = cbConnectionType->count() - 1;
  }
  cbConnectionType->setCurrentIndex(index);
  seComNumber->setValue(Context.getInt("ComNumber"));
  const int baud = cbBaudRate->findData(Context.getInt("BaudRate"));
  cbBaudRate->setCurrentIndex(baud < 0 ? kUnknownBaudCode : baud);
  seTimeout->setValue(Context.getInt("Timeout"));
  edtComputerName->setText(QString::fromStdString(Context.getStr("ComputerName")));
  edtIPAddress->setText(QString::fromStdString(Context.getStr("IPAddress")));
  seTCPPort->setValue(Context.getInt("TCPPort"));
  edtPassword->setText(QString::number(Context.getInt("Password")));
  FDevice = Context.addressedDevice();
  UpdateFN();
}

void TfmConnectionSettings::UpdateFN() {
  if (!FDevice) {
    lblFN->setText(Tr("нет устройства"));
    btnReplaceFN->setEnabled(false);
    return;
  }
  std::lock_guard lock(zentor::World::instance().mutex());
  const auto& fn = FDevice->state<zentor::FiscalStorage>().status;
  const bool closed = zentor::fnReplaceable(*FDevice);
  const QString state = closed                                   ? Tr("фискальный режим закрыт")
                        : fn.lifeState == qx::kFnReadyToRegister ? Tr("не зарегистрирован")
                                                                 : Tr("фискальный режим");
  QString text = QString::fromStdString(fn.serialNumber) + ", " + state;
  if (FReplaceFN && closed) text += "\n" + Tr("Новый ФН будет установлен после нажатия «%1»").arg(FOkText);
  lblFN->setText(text);
  btnReplaceFN->setEnabled(closed && !FReplaceFN);
}

void TfmConnectionSettings::btnReplaceFNClick() {
  FReplaceFN = true;
  UpdateFN();
}

// A new FN in place of the closed one, as a service engineer puts it in: its own serial
// number, an empty archive, ready for "Перерегистрация с заменой ФН". ShowProperties keeps
// it, or undoes it and answers why, as any method does with what it changed.
void TfmConnectionSettings::ApplyToRegister() {
  if (!FReplaceFN || !FDevice) return;
  FReplaceFN = false;
  std::lock_guard lock(zentor::World::instance().mutex());
  if (!zentor::fnReplaceable(*FDevice)) return;
  zentor::replaceFN(*FDevice, zentor::nextFnSerial(*FDevice));
}

void TfmConnectionSettings::SaveTo(zentor::CallContext& Context) const {
  Context.setInt("ConnectionType", cbConnectionType->currentData().toInt());
  Context.setInt("ComNumber", seComNumber->value());
  Context.setInt("BaudRate", cbBaudRate->currentData().toInt());
  Context.setInt("Timeout", seTimeout->value());
  Context.setStr("ComputerName", edtComputerName->text().toStdString());
  Context.setStr("IPAddress", edtIPAddress->text().trimmed().toStdString());
  Context.setInt("TCPPort", seTCPPort->value());
  bool ok = false;
  const int password = edtPassword->text().toInt(&ok);
  if (ok) Context.setInt("Password", password);
}

void RegisterConnectionSettingsDialog() {
  zentor::World::instance().replaceBehaviour("ShowProperties", [](zentor::CallContext& c) {
    TfmConnectionSettings dialog;
    dialog.LoadFrom(c);
    if (Dialogs().exec(&dialog) != QDialog::Accepted) return int(zentor::kOk);
    dialog.SaveTo(c);
    dialog.ApplyToRegister();
    // The driver keeps what its dialog confirmed for the objects that come after.
    c.world.keepSettings(c.state);
    // A changed address applies at the next connection.
    c.disconnect();
    return int(zentor::kOk);
  });
}
