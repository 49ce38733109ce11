/*
 * Builds the print-server page: a computer-name field with a browse button, a COM port list filled
 * in Initialize, and a column of buttons. The buttons connect to the server, lock and release
 * ports, and create or free the driver object. The name reaches the driver only on connect, and
 * the port only on lock. Showing the page copies both back from an existing driver. Deleting is
 * refused while the object is held.
 */
#include "fmuPrintServer.h"

#include <QHBoxLayout>
#include <stdexcept>

#include "CompName.h"
#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

constexpr int kComputerNameHelpContext = 1;

}  // namespace

TfmPrintServer::TfmPrintServer(QWidget* parent) : TPage(parent) {
  setObjectName("fmPrintServer");
  setWindowTitle(GetRes("Сервер печати"));

  edtComputerName = PageEdit("edtComputerName", "ComputerName");
  auto* btnComputerName = PageButton("btnComputerName", "...");
  btnComputerName->setMaximumWidth(30);
  // Browsing involves no driver, so it is wired as guarded page work rather than as a driver
  // action.
  ConnectGuarded(btnComputerName, &TfmPrintServer::btnComputerNameClick);
  cbCOMNumber = PageCombo("cbCOMNumber", "ComNumber");

  auto* connect = ActionButton("btnServerConnect", "Подключиться к серверу", "ServerConnect",
                               &TfmPrintServer::btnServerConnectClick);
  auto* disconnect = ActionButton("btnServerDisconnect", "Отключиться от сервера", "ServerDisconnect",
                                  &TfmPrintServer::btnServerDisconnectClick);
  auto* lock = ActionButton("btnLockPort", "Занять порт", "LockPort", &TfmPrintServer::btnLockPortClick);
  auto* unlock = ActionButton("btnUnlockPort", "Освободить порт", "UnlockPort", &TfmPrintServer::btnUnlockPortClick);
  auto* adminUnlock = ActionButton("btnAdminUnlockPort", "Освободить порт (администратор)", "AdminUnlockPort",
                                   &TfmPrintServer::btnAdminUnlockPortClick);
  auto* adminUnlockAll = ActionButton("btnAdminUnlockPorts", "Освободить порты (администратор)", "AdminUnlockPorts",
                                      &TfmPrintServer::btnAdminUnlockPortsClick);
  // No driver method is named; the handler's only work is the Driver() call, which yields the
  // object and creates it if needed.
  auto* create = ActionButton("btnCreateDriver", "Создать драйвер", nullptr, &TfmPrintServer::btnCreateDriverClick);
  // Its bracket holds nothing: freeing is refused only while something else holds the object.
  auto* remove = PageButton("btnDeleteDriver", "Удалить драйвер");
  ConnectAction(remove, [this] { btnDeleteDriverClick(); }, TDriverUse::Free);

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Имя компьютера:", edtComputerName, btnComputerName);
  AddRow(grid, row, "COM порт:", cbCOMNumber);
  grid->setColumnStretch(1, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(grid);
  left->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(ButtonColumn({connect, disconnect, lock, unlock, adminUnlock, adminUnlockAll, create, remove}));
}

// The list filled here is read by index in showEvent and btnLockPortClick, with index 0 standing
// for port 1.
void TfmPrintServer::Initialize() { FillComNumbers(cbCOMNumber); }

void TfmPrintServer::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  // Only an existing driver object is read; showing the page never creates one.
  if (!DriverExists()) return;
  TDriver& d = Driver();
  // A port number the list does not have selects nothing.
  SetItemIndex(cbCOMNumber, d.ComNumber() - 1);
  edtComputerName->setText(QString::fromStdString(d.ComputerName()));
}

void TfmPrintServer::btnServerConnectClick() {
  TDriver& d = Driver();
  // The name is sent as typed, untrimmed.
  d.setComputerName(edtComputerName->text().toStdString());
  d.ServerConnect();
}

void TfmPrintServer::btnServerDisconnectClick() { Driver().ServerDisconnect(); }

void TfmPrintServer::btnLockPortClick() {
  TDriver& d = Driver();
  // Index 2 sends port 3; with nothing selected, index -1 sends 0.
  d.setComNumber(cbCOMNumber->currentIndex() + 1);
  d.LockPort();
}

void TfmPrintServer::btnUnlockPortClick() { Driver().UnlockPort(); }

void TfmPrintServer::btnAdminUnlockPortClick() { Driver().AdminUnlockPort(); }

void TfmPrintServer::btnAdminUnlockPortsClick() { Driver().AdminUnlockPorts(); }

void TfmPrintServer::btnComputerNameClick() {
  QString name = edtComputerName->text();
  if (BrowseComputer(this, name, GetRes("Укажите имя компьютера"), kComputerNameHelpContext))
    edtComputerName->setText(name);
}

void TfmPrintServer::btnCreateDriverClick() { Driver(); }

void TfmPrintServer::btnDeleteDriverClick() {
  // A running action or worker holds the object; it is not freed under it.
  if (DriverHeld()) throw std::runtime_error(GetRes(kDriverInUseText).toStdString());
  // Reached only when nothing holds the object.
  FreeDriver();
}
