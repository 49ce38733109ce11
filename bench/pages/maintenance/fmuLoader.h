#pragma once
// TfmLoader ("Загрузчик"): reads the version of the register's loader.

#include "untPages.h"

class QLineEdit;
class QPushButton;

class TfmLoader : public TPage {
  Q_OBJECT
 public:
  explicit TfmLoader(QWidget* parent = nullptr);

  void btnReadLoaderVersionClick();

 private:
  QPushButton* btnReadLoaderVersion;
  QLineEdit* edtLoaderVersion;
};
