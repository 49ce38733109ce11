/*
 * Builds the loader page: its button calls ReadLoaderVersion, Check handles a failing result, and
 * only then is the driver's LoaderVersion text shown in the read-only field.
 */
#include "fmuLoader.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmLoader::TfmLoader(QWidget* parent) : TPage(parent, "fmLoader", "Загрузчик") {
  btnReadLoaderVersion = ActionButton("btnReadLoaderVersion", "Прочитать версию загрузчика", "ReadLoaderVersion",
                                      &TfmLoader::btnReadLoaderVersionClick);
  edtLoaderVersion = ReadOnlyEdit("edtLoaderVersion", "LoaderVersion");

  auto* grid = new QGridLayout(this);
  grid->addWidget(btnReadLoaderVersion, 0, 0);
  grid->addWidget(edtLoaderVersion, 0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
}

void TfmLoader::btnReadLoaderVersionClick() {
  Check(Driver().ReadLoaderVersion());
  edtLoaderVersion->setText(QString::fromStdString(Driver().LoaderVersion()));
}
