#include "untCheckLANPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "CheckLanWorkTask.h"
#include "untController.h"
#include "untWizardControls.h"

TCheckLANPage::TCheckLANPage(QWidget* parent) : TParamPage(parent), FTask(new TCheckLANWorkTask) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  lblStatus = new QLabel(Tr("Подключение..."), this);
  lblStatus->setObjectName("lblStatus");
  lblStatus->setWordWrap(true);
  SetLabelBold(lblStatus);
  layout->addWidget(lblStatus);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  btnStart = new QPushButton(Tr("Повторить"), this);
  btnStart->setObjectName("btnStart");
  btnStop = new QPushButton(Tr("Остановить"), this);
  btnStop->setObjectName("btnStop");
  buttons->addWidget(btnStart);
  buttons->addWidget(btnStop);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(200);
  connect(Timer, &QTimer::timeout, this, [this] { UpdateView(); });
  connect(btnStart, &QPushButton::clicked, this, [this] { Start(); });
  connect(btnStop, &QPushButton::clicked, this, [this] { FTask->Stop(); });
  FTask->setParent(this);
  FTask->OnCompleted = [this](TWorkThread*) { TaskCompleted(); };
}

TCheckLANPage::~TCheckLANPage() {
  FTask->OnCompleted = nullptr;
  FTask->Stop();
}

void TCheckLANPage::FormShow() {
  lblStatus->setText(Tr("Проверка соединения..."));
  // Started once the main window has laid out its buttons, so the navigation it
  // enables for a new page stays disabled while the check runs.
  QTimer::singleShot(0, this, [this] {
    if (isVisible() && !FTask->Started()) Start();
  });
}

void TCheckLANPage::EnableNavigation(bool Value) {
  auto& c = Controller();
  c.EnablePrev(Value);
  c.EnableNext(Value);
  c.EnableHome(Value);
  // The check uses the wizard's driver object on its thread: no settings dialog meanwhile.
  c.EnableSettings(Value);
}

void TCheckLANPage::Start() {
  EnableNavigation(false);
  lblStatus->setText(Tr("Подключение..."));
  btnStart->setEnabled(false);
  btnStop->setEnabled(true);
  Timer->start();
  FTask->Execute();
}

void TCheckLANPage::UpdateView() {
  btnStart->setEnabled(!FTask->State().IsRunning());
  lblStatus->setText(QString::fromStdString(FTask->State().Text()));
}

void TCheckLANPage::TaskCompleted() {
  btnStart->setEnabled(true);
  btnStop->setEnabled(false);
  Timer->stop();
  UpdateView();
  EnableNavigation(true);
}

// Closing the window stops the check and waits for it before the driver object goes.
void TCheckLANPage::CloseEvent() { FTask->Stop(); }

void TCheckLANPage::Next() { Controller().NextPageClass = "TfmOFDExchangeState"; }
