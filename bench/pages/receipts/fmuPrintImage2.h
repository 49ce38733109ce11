#pragma once
// TfmPrintImage2 ("Изображение из файла"): the driver loads a bitmap file itself; the page
// prints the lines the driver reports as loaded.

#include "PicturePage.h"

class QLineEdit;
class QPushButton;

class TfmPrintImage2 : public TPicturePage {
  Q_OBJECT
 public:
  explicit TfmPrintImage2(QWidget* parent = nullptr);

  void btnOpenClick();
  void btnLoadClick();

 private:
  QLineEdit* edtFileName;
  QCheckBox* chbShowProgress;
  QCheckBox* chbCenterImage;
  QPushButton* btnOpen;
  QPushButton* btnLoad;
  QPushButton* btnDraw;
  QPushButton* btnDrawEx;
};
