/*
 * Searches every serial port at once for a register, with one searcher per port, and lists those
 * found for the user to pick. Start launches the searchers. A 100 ms timer polls their states into
 * the list, the held-port notice and the status line. Stop halts them all, and leaving the page by
 * close, Home, Prev or Next stops them. Next connects the driver to the chosen port and refuses
 * firmware older than the set date.
 */
#include "fmuSearchDevice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "SerialPortInfoEnumerator.h"
#include "SysUtils.h"
#include "Translation.h"
#include "ZentorSearchDevice.h"
#include "untDialogs.h"
#include "untController.h"
#include "untDriverObject.h"
#include "untUtils2.h"
#include "untWizardControls.h"

namespace {
// USB devices that present serial ports but are never registers.
constexpr uint16_t kSkippedVid = 0x0E8D;
constexpr uint16_t kSkippedPid = 0x2012;
// Registers with firmware older than this cannot be registered by the wizard.
constexpr int kMinSoftYear = 2018, kMinSoftMonth = 10, kMinSoftDay = 24;

// A date-time as the process shows it: the date, and the time when there is one.
std::string DateTimeToStr(zentor::TDateTime Value) {
  // decodeDateTime fills all seven parts; the milliseconds are never shown.
  int y, mo, d, h, mi, s, ms;
  zentor::decodeDateTime(Value, y, mo, d, h, mi, s, ms);
  std::string text = Format("%.2d.%.2d.%.4d", d, mo, y);
  // Midnight leaves the time out: 24 Oct 2018 00:00:00 gives "24.10.2018", while 9:05:07 on that
  // day gives "24.10.2018 9:05:07".
  if (h || mi || s) text += Format(" %d:%.2d:%.2d", h, mi, s);
  return text;
}
}  // namespace

TfmSearchDevice::TfmSearchDevice(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  auto* top = new QHBoxLayout;
  lblStatus = new QLabel(Tr("Поиск устройств..."), this);
  lblStatus->setObjectName("lblStatus");
  SetLabelBold(lblStatus);
  gifProgress = new QProgressBar(this);
  gifProgress->setObjectName("gifProgress");
  // A range of 0 to 0 turns the bar into a busy indicator with no value.
  gifProgress->setRange(0, 0);  // runs while shown
  gifProgress->setTextVisible(false);
  gifProgress->setFixedWidth(120);
  gifProgress->hide();
  top->addWidget(lblStatus, 1);
  top->addWidget(gifProgress);
  layout->addLayout(top);

  lvDevices = new QListWidget(this);
  lvDevices->setObjectName("lvDevices");
  lvDevices->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(lvDevices, 1);

  auto* buttons = new QHBoxLayout;
  btnStop = new QPushButton(Tr("Остановить поиск"), this);
  btnStop->setObjectName("btnStop");
  btnStart = new QPushButton(Tr("Повторить поиск"), this);
  btnStart->setObjectName("btnStart");
  buttons->addWidget(btnStop);
  buttons->addWidget(btnStart);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  // Ports another program holds, in the driver's words: "Поиск завершен" alone would say
  // that no register is there.
  lblHeld = new QLabel(this);
  lblHeld->setObjectName("lblHeld");
  lblHeld->setWordWrap(true);
  SetLabelColor(lblHeld, Qt::red);
  lblHeld->hide();
  layout->addWidget(lblHeld);

  lblNext = new QLabel(Tr("Выберите устройство и нажмите \"Далее\""), this);
  lblNext->setObjectName("lblNext");
  layout->addWidget(lblNext);

  // Retry stops the running searchers before Start replaces them.
  connect(btnStart, &QPushButton::clicked, this, [this] {
    Stop();
    Guarded([this] { Start(); }, this);
  });
  connect(btnStop, &QPushButton::clicked, this, [this] { Stop(); });
  connect(lvDevices, &QListWidget::itemSelectionChanged, this, [this] { lvDevicesSelectItem(); });
  connect(lvDevices, &QListWidget::itemClicked, this, [this] { lvDevicesSelectItem(); });
  connect(lvDevices, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });

  // Runs from construction on, whether or not a search is going; each tick reads every searcher's
  // state.
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(100);
  connect(Timer, &QTimer::timeout, this, [this] { UpdateView(); });
  Timer->start();
}

TfmSearchDevice::~TfmSearchDevice() {
  // Stopped first, so releasing a searcher waits for its current attempt only.
  Stop();
  FSearchDevices.clear();
}

// Next is enabled only while an entry is selected; FormShow disables it first.
void TfmSearchDevice::lvDevicesSelectItem() { Controller().EnableNext(!lvDevices->selectedItems().isEmpty()); }

void TfmSearchDevice::FormShow() {
  Controller().EnableNext(false);
  // Any open driver connection is closed before the ports are probed.
  if (DriverObjectExists()) DriverObject().Disconnect();
  Start();
}

void TfmSearchDevice::CloseEvent() { Stop(); }

void TfmSearchDevice::Home() {
  // Home and Prev re-enable Next, which this page turns off, and stop the search.
  Controller().EnableNext(true);
  Stop();
}

void TfmSearchDevice::Prev() {
  Stop();
  Controller().EnableNext(true);
}

void TfmSearchDevice::Start() {
  // The system's ports, unless the program or a test installed another list.
  static TSerialPortInfoEnumerator systemPorts;
  // Installed only when none is set, so a list installed earlier is kept; the static instance
  // outlives every search.
  if (!SerialPortEnumerator()) SetSerialPortEnumerator(&systemPorts);
  gifProgress->show();
  btnStart->setEnabled(false);
  btnStop->setEnabled(true);
  lvDevices->clear();
  lblHeld->clear();
  lblHeld->hide();
  // Every earlier searcher and result is dropped, so each Start begins with an empty list.
  FPorts.Clear();
  FSearchDevices.clear();
  FPorts.EnumPorts();
  for (int i = 0; i < FPorts.Count(); ++i) {
    const TSerialPortRec port = FPorts.GetItem(i);
    if (port.vid() == kSkippedVid || port.pid() == kSkippedPid || port.ComNumber < 0) continue;
    auto searcher = std::make_shared<TZentorSearchDevice>();
    TSearchParamsRec params;
    params.PortNumber = port.ComNumber;
    params.Baudrate = 0;
    params.Timeout = 300;
    searcher->SetParams(params);
    FSearchDevices.push_back(searcher);
    searcher->Search();
  }
  // Restarting the timer begins a fresh 100 ms interval.
  Timer->start();
}

void TfmSearchDevice::Stop() {
  for (auto& s : FSearchDevices) s->Stop();
}

// True when every searcher reports finished. With no searchers at all, for instance when no port
// qualifies, it is true at once and the page shows the search as done.
bool TfmSearchDevice::SearchFinished() {
  for (auto& s : FSearchDevices)
    if (!s->GetState().Finished) return false;
  return true;
}

void TfmSearchDevice::UpdateView() {
  if (SearchFinished()) {
    gifProgress->hide();
    lblStatus->setText(Tr("Поиск завершен"));
    btnStart->setEnabled(true);
    btnStop->setEnabled(false);
  } else {
    lblStatus->setText(Tr("Поиск устройств.."));
    btnStart->setEnabled(false);
  }
  // The held-port notice is rebuilt on each tick but hidden only by Start, so once shown it stays
  // up until the next search.
  QStringList held;
  for (auto& s : FSearchDevices) {
    const TSearchState state = s->GetState();
    if (state.Finished && state.Held)
      held << "COM" + QString::number(s->GetParams().PortNumber) + ": " + QString::fromStdString(state.Text);
  }
  if (!held.isEmpty()) {
    held << Tr("Закройте программу, которая работает с ККТ, и нажмите \"Повторить поиск\"");
    lblHeld->setText(held.join('\n'));
    lblHeld->show();
  }
  for (auto& s : FSearchDevices) {
    const TSearchState state = s->GetState();
    // Each found register is listed once: the searcher's Added mark keeps later ticks from adding
    // it again.
    if (!state.Finished || !state.Succeded || state.Added) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(state.Text), lvDevices);
    // The COM number stored on the item is what Next uses to find the searcher and set the
    // driver's port.
    item->setData(Qt::UserRole, s->GetParams().PortNumber);
    // NoUpdate makes the entry current without selecting it, so Next stays disabled until the user
    // picks one.
    lvDevices->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    s->Added();
  }
}

// Returns the first searcher on that port, or null when none matches.
ISearchDevicePtr TfmSearchDevice::FindDeviceByPort(int Port) {
  for (auto& s : FSearchDevices)
    if (s->GetParams().PortNumber == Port) return s;
  return nullptr;
}

void TfmSearchDevice::Next() {
  Stop();
  auto& c = Controller();
  c.NextPageClass = "TfmSelectWorkType";
  auto& d = DriverObject();
  d.Disconnect();
  const QList<QListWidgetItem*> selected = lvDevices->selectedItems();
  if (selected.isEmpty()) Abort();  // nothing chosen: the wizard stays
  // Only the first selected entry counts; the list allows one at most.
  const int port = selected.first()->data(Qt::UserRole).toInt();
  ISearchDevicePtr searcher = FindDeviceByPort(port);
  if (!searcher) Abort();
  c.KKTName = searcher->GetName();
  c.KKTSN = searcher->GetSerial();
  // The driver is set to the chosen port with the searcher's baud rate and a 1000 timeout; the
  // status read then fetches the firmware date.
  d.setConnectionType(0);
  d.setProtocolType(0);
  d.setComNumber(port);
  d.setBaudRate(TZentorBaudrate::BaudrateToCode(searcher->GetParams().Baudrate));
  d.setTimeout(1000);
  CheckDriverResult(d.GetECRStatus());
  const zentor::TDateTime softDate = d.ECRSoftDate();
  // Firmware dated before the minimum raises an error naming its date as DateTimeToStr writes it,
  // for instance "01.06.2017".
  if (softDate.value < zentor::encodeDateTime(kMinSoftYear, kMinSoftMonth, kMinSoftDay).value)
    throw std::runtime_error(
        Format(Translate("Прошивка ККТ устарела (%s).").c_str(), DateTimeToStr(softDate).c_str()) + "\n" +
        Translate(" Требуется обновить прошивку"));
}
