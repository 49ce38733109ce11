#pragma once
// TfmPrintImage ("Изображение"): opens a bitmap, can make it black and white by one of two
// rules, packs its rows into the device's line format itself and loads them by one of four
// methods, then prints a range of loaded lines, plain, extended, scaled or from the
// 512-dot buffer.

#include "PicturePage.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TfmPrintImage : public TPicturePage {
  Q_OBJECT
 public:
  explicit TfmPrintImage(QWidget* parent = nullptr);

  void btnOpenPictureClick();
  void btnMonochrome1Click();
  void btnMonochrome2Click();
  void btnLoadImageClick();
  void btnLoadLineDataExClick();
  void btnWideLoadLineDataClick();
  void btnLoadGraphics512Click();
  void btnPrintScaleClick();
  void btnPrintGraphics512Click();

  const QImage& Image() const { return FImage; }

 private:
  // Line size of the selected graphics buffer.
  int LineSize() const;
  // After a failed load: asks whether to go on (ResultCode and its description).
  bool ContinueExecution();
  void SetImage(const QImage& Image);
  // The progress bar, shown for one conversion or load.
  void StartProgress(int Max);
  // Shows the progress and lets the window work (the loop's rule); the window's close ends
  // the conversion or load silently.
  void SetProgress(TPageLoop& Loop, int Position);

  QImage FImage;
  QComboBox* cbGraphBufferType;
  QLabel* lblImageSize;
  QSpinBox* edtVertScale;
  QSpinBox* edtHorizScale;
  QProgressBar* ProgressBar;
  QPushButton* btnOpenPicture;
  QPushButton* btnMonochrome1;
  QPushButton* btnMonochrome2;
  QPushButton* btnLoadImage;
  QPushButton* btnLoadLineDataEx;
  QPushButton* btnWideLoadLineData;
  QPushButton* btnLoadGraphics512;
  QPushButton* btnDraw;
  QPushButton* btnDrawEx;
  QPushButton* btnPrintScale;
  QPushButton* btnPrintGraphics512;
};
