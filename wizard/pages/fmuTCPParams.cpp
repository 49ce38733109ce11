#include "fmuTCPParams.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "SysUtils.h"
#include "TCPDeviceSearch.h"
#include "Translation.h"
#include "untController.h"
#include "untDialogs.h"
#include "untDriverObject.h"
#include "untNetworkControls.h"
#include "untWizardControls.h"

namespace {
constexpr int kConnectionTimeoutMs = 2000;
// Columns of a row; each row keeps its own copies, as the search forgets its items.
enum { colSerial, colIP, colPort };
}  // namespace

TfmTCPParams::TfmTCPParams(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  auto* grid = new QGridLayout;
  edtIP = new TIPAddressEdit("edtIP", this);
  edtIP->setText("192.168.0.2");
  lbl1 = AddLabeledRow(grid, this, "lbl1", Tr("IP адрес:"), edtIP);
  edtTCPPort = NewPortEdit(this, "7779");
  lblPort = AddLabeledRow(grid, this, "lblPort", Tr("Порт:"), edtTCPPort);
  btnCheckConnection = new QPushButton(Tr("Проверить связь c ККТ"), this);
  btnCheckConnection->setObjectName("btnCheckConnection");
  grid->addWidget(btnCheckConnection, grid->rowCount(), 1, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);

  lblInfo = new QLabel(this);
  lblInfo->setObjectName("lblInfo");
  lblInfo->setWordWrap(true);
  SetLabelBold(lblInfo);
  // Room for the two lines of a found register, so the list below never covers them.
  lblInfo->setMinimumHeight(lblInfo->fontMetrics().lineSpacing() * 2 + 4);
  layout->addWidget(lblInfo);

  auto* searchRow = new QHBoxLayout;
  lbl2 = new QLabel(Tr("Устройства в сети (поиск по UDP) :"), this);
  lbl2->setObjectName("lbl2");
  gifProgress = new QProgressBar(this);
  gifProgress->setObjectName("gifProgress");
  gifProgress->setRange(0, 0);
  gifProgress->setTextVisible(false);
  gifProgress->setFixedWidth(120);
  gifProgress->hide();
  searchRow->addWidget(lbl2);
  searchRow->addStretch(1);
  searchRow->addWidget(gifProgress);
  layout->addLayout(searchRow);

  lblSearchNote = new QLabel(this);
  lblSearchNote->setObjectName("lblSearchNote");
  lblSearchNote->setWordWrap(true);
  lblSearchNote->hide();
  layout->addWidget(lblSearchNote);

  ListView = new QTreeWidget(this);
  ListView->setObjectName("ListView");
  ListView->setRootIsDecorated(false);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->setHeaderLabels({Tr("Зав.Номер"), Tr("IP адрес"), Tr("Порт")});
  ListView->headerItem()->setTextAlignment(colIP, Qt::AlignCenter);
  ListView->header()->setSectionResizeMode(colSerial, QHeaderView::Stretch);
  ListView->header()->setStretchLastSection(false);
  ListView->setColumnWidth(colIP, 160);
  ListView->setColumnWidth(colPort, 80);
  layout->addWidget(ListView, 1);

  FSearch = new TTCPDeviceSearch(this);
  FSearch->OnFound = [this](TTCPSearchItem* Item) { SearchFound(Item); };

  connect(btnCheckConnection, &QPushButton::clicked, this,
          [this] { Guarded([this] { btnCheckConnectionClick(); }, this); });
  connect(ListView, &QTreeWidget::itemClicked, this, [this] { ListViewClick(); });
}

TfmTCPParams::~TfmTCPParams() { FSearch->Stop(); }

void TfmTCPParams::FormShow() {
  Controller().EnableNext(false);
  auto& d = DriverObject();
  // The driver's address once; back on the page the address typed stays.
  if (FirstShowing()) {
    edtIP->setText(QString::fromStdString(d.ComputerName()));
    edtTCPPort->setText(QString::number(d.TCPPort()));
  }
  MarkShown();
  edtIP->setFocus();
  ListView->clear();
  d.Disconnect();
  // A port another program holds leaves the list empty; the address can still be typed.
  const bool listening = FSearch->Start();
  gifProgress->setVisible(listening);
  lblSearchNote->setVisible(!listening);
  if (!listening)
    lblSearchNote->setText(Tr("Порт UDP %1 занят другой программой: устройства в сети не будут найдены. Введите IP адрес и порт вручную.")
                               .arg(TTCPDeviceSearch::kAnnouncementPort));
}

void TfmTCPParams::SearchFound(TTCPSearchItem* Item) {
  auto* row = new QTreeWidgetItem(ListView);
  row->setText(colSerial, QString::fromStdString(Item->Serial()));
  row->setText(colIP, QString::fromStdString(Item->IP()));
  row->setText(colPort, QString::number(Item->Port()));
  row->setTextAlignment(colIP, Qt::AlignCenter);
}

void TfmTCPParams::ListViewClick() {
  QTreeWidgetItem* row = ListView->currentItem();
  if (!row || !row->isSelected()) return;
  edtIP->setText(row->text(colIP));
  edtTCPPort->setText(row->text(colPort));
}

void TfmTCPParams::btnCheckConnectionClick() {
  // Read before the driver is touched: an address or port no register can have names its
  // field, where the driver would answer only that nobody is there.
  const std::array<int, 4> ip = edtIP->Octets();
  const int port = PortOf(edtTCPPort);
  TDisconnectGuard disconnect;
  auto& c = Controller();
  auto& d = DriverObject();
  d.setConnectionType(6);
  d.setProtocolType(0);
  d.setComputerName(Format("%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]));
  d.setUseIPAddress(false);
  d.setTCPPort(port);
  d.setTCPConnectionTimeout(kConnectionTimeoutMs);
  if (const int code = d.GetECRStatus(); code != 0) {
    QString text = Tr("Нет связи с устройством");
    // Another program holds the register: the driver's words, and what to do.
    if (code == qx::kPortHeld)
      text += "\n" + QString::fromStdString(Format("(%d) %s", code, d.ResultCodeDescription().c_str())) + "\n" +
              Tr("Закройте программу, которая работает с ККТ, и проверьте связь снова");
    lblInfo->setText(text);
    c.EnableNext(false);
    return;
  }
  CheckDriverResult(d.ReadSerialNumber());
  const std::string name = Trim(d.UDescription());
  const std::string serial = Trim(d.SerialNumber());
  lblInfo->setText(
      QString::fromStdString(Format(Translate("Найдено устройство %s, Зав. номер: %s").c_str(), name.c_str(),
                                    serial.c_str())) +
      "\n" + Tr("Для продолжения нажмите \"Далее\""));
  c.KKTName = name;
  c.KKTSN = serial;
  c.EnableNext(true);
}

void TfmTCPParams::Next() {
  DriverObject().Disconnect();
  Controller().NextPageClass = "TfmSelectWorkType";
  FSearch->Stop();
}

void TfmTCPParams::Prev() {
  DriverObject().Disconnect();
  FSearch->Stop();
  Controller().EnableNext(true);
}

// Leaving by the home button or closing the window also gives the port back and forgets
// the announced registers, so the next visit starts listening afresh.
void TfmTCPParams::Home() {
  FSearch->Stop();
  Controller().EnableNext(true);
}

void TfmTCPParams::CloseEvent() { FSearch->Stop(); }
