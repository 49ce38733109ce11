/*
 * A one-button page that asks the driver for the loader version and shows it in a read-only edit.
 * The button runs btnReadLoaderVersionClick through ConnectAction, like the other pages' actions.
 */
#include "fmuLoader.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "LangUtils.h"
#include "untDriver.h"

TfmLoader::TfmLoader(QWidget* parent) : TPage(parent) {
  setObjectName("fmLoader");
  setWindowTitle(GetRes("Загрузчик"));

  btnReadLoaderVersion = new QPushButton(GetRes("Прочитать версию загрузчика"), this);
  btnReadLoaderVersion->setObjectName("btnReadLoaderVersion");
  btnReadLoaderVersion->setToolTip("ReadLoaderVersion");
  edtLoaderVersion = new QLineEdit(this);
  edtLoaderVersion->setObjectName("edtLoaderVersion");
  edtLoaderVersion->setReadOnly(true);
  edtLoaderVersion->setToolTip("LoaderVersion");

  auto* grid = new QGridLayout(this);
  grid->addWidget(btnReadLoaderVersion, 0, 0);
  grid->addWidget(edtLoaderVersion, 0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  ConnectAction(btnReadLoaderVersion, &TfmLoader::btnReadLoaderVersionClick);
}

void TfmLoader::btnReadLoaderVersionClick() {
  // The driver's result goes through Check before the version is read, so the edit is set only for
  // a result that passes Check.
  Check(Driver().ReadLoaderVersion());
  edtLoaderVersion->setText(QString::fromStdString(Driver().LoaderVersion()));
}
