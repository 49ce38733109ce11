/*
 * First wizard page: it creates the shared driver object and checks that the installed driver is
 * new enough. If creation throws, a red note names the minimum version, and both Next and Settings
 * are disabled. If the driver's four-part version compares below MinDriverVersion, the note is
 * shown and only Next is disabled. Otherwise Next is enabled.
 */
#include "fmuConnectDevice.h"

#include <QLabel>
#include <QVBoxLayout>

#include "untChecks.h"
#include "untController.h"
#include "untDriverObject.h"

TfmConnectDevice::TfmConnectDevice(QWidget* parent) : TParamPage(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  // Static instructions; lblInfo below holds the warnings.
  lbl1 = new QLabel(Tr("1. Подключите устройство к  ПК\r\n2. Включите устройство, дождитесь звукового сигнала\r\n"
                       "3. Нажмите \"Далее\""),
                    this);
  lbl1->setObjectName("lbl1");
  lblInfo = new QLabel(this);
  lblInfo->setObjectName("lblInfo");
  lblInfo->setWordWrap(true);
  // The red palette is set once here, so every warning FormShow puts in lblInfo shows in red.
  QPalette p = lblInfo->palette();
  p.setColor(QPalette::WindowText, Qt::red);
  lblInfo->setPalette(p);
  lblInfo->hide();
  layout->addWidget(lbl1);
  layout->addSpacing(16);
  layout->addWidget(lblInfo);
  layout->addStretch(1);
}

void TfmConnectDevice::FormShow() {
  // Hidden again on each showing, so a warning only stays if this showing finds a fault.
  lblInfo->hide();
  try {
    CreateDriverObject();
  } catch (const std::exception&) {
    lblInfo->setText((Tr("Внимание! Не установлен Zentor\r\nДля корректной работы установите драйвер версии не ниже ") +
                      QString::fromStdString(MinDriverVersionText()) + Tr(" и перезапустите приложение"))
                         );
    Controller().EnableNext(false);
    Controller().EnableSettings(false);
    lblInfo->show();
    return;
  }
  auto& d = DriverObject();
  const auto major = static_cast<uint32_t>(d.DriverMajorVersion());
  const auto minor = static_cast<uint32_t>(d.DriverMinorVersion());
  const auto release = static_cast<uint32_t>(d.DriverRelease());
  const auto build = static_cast<uint32_t>(d.DriverBuild());
  // Major, minor, release and build are passed in order against the four MinDriverVersion entries,
  // and a negative result means the installed version is the older one.
  if (CompareVersions(major, minor, release, build, MinDriverVersion[0], MinDriverVersion[1], MinDriverVersion[2],
                      MinDriverVersion[3]) < 0) {
    lblInfo->setText((Tr("Внимание! Установленная версия Zentor меньше минимальной\r\nДля корректной работы "
                         "необходима версия не ниже ") +
                      QString::fromStdString(MinDriverVersionText()))
                         );
    lblInfo->show();
    Controller().EnableNext(false);
  } else {
    lblInfo->hide();
    Controller().EnableNext(true);
  }
}

// "Далее >" always leads to the port-type page.
void TfmConnectDevice::Next() { Controller().NextPageClass = "TfmSelectPortType"; }
