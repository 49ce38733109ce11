#pragma once
// What the two raster picture pages share: the picture they show, its open dialog, the
// printed line range and the ribbon boxes of the extended print, and Draw / DrawEx.

#include <QImage>

#include "RibbonBoxes.h"
#include "untPages.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QScrollArea;
class QSpinBox;

class TPicturePage : public TPage {
  Q_OBJECT
 public:
  explicit TPicturePage(QWidget* parent = nullptr);

  void btnDrawClick();
  void btnDrawExClick();

 protected:
  // The open-picture dialog from StartDir (the program's folder when empty); the file
  // name, or empty when cancelled.
  QString OpenPictureDialog(const QString& StartDir);
  // Shows a picture in the view.
  void ShowPicture(const QImage& Image);
  // The ribbon boxes, then the line range, as DrawEx and the scaled prints write them.
  void WriteDrawExParams();
  // The ribbon boxes in two rows from Row on, columns 0..2.
  void AddRibbonBoxes(QGridLayout* Grid, int& Row);

  QScrollArea* sbPicture;
  QLabel* imgPicture;
  QSpinBox* seFirstLineNumber;
  QSpinBox* seLastLineNumber;
  TRibbonBoxes FRibbons;
};
