#pragma once
// Tfm2DBarcode ("2D штрихкод"): two-dimensional codes with five numeric parameters, from a
// string or from a file loaded into the device in 64-byte blocks.

#include <QByteArray>
#include <QStringList>
#include <array>

#include "untPages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class Tfm2DBarcode : public TPage {
  Q_OBJECT
 public:
  explicit Tfm2DBarcode(QWidget* parent = nullptr);

  void UpdatePage() override;
  void btnLoadAndPrintClick();
  void btnOpenFileClick();
  void btnLoadDataClick();
  void btnPrint2DBarcodeClick();

  const QByteArray& Data() const { return FData; }

  // Blocks of 64 bytes numbered 0..255: the largest file the page sends.
  static constexpr int BlockSize = 64;
  static constexpr qint64 MaxDataSize = 256 * BlockSize;

 private:
  // The captions of the five parameters for the selected type.
  void SetParams();
  void SetBarcodeParams();

  QByteArray FData;
  // Captions of the parameters, one list per type.
  std::array<QStringList, 5> FParamNames;
  QComboBox* cbBarcodeType;
  QSpinBox* seBarcodeDataLength;
  QSpinBox* seStartBlockNumber;
  std::array<QSpinBox*, 5> seBarcodeParameter;
  std::array<QLabel*, 5> lblBarcodeParameter;
  QComboBox* cbBarcodeAlignment;
  QCheckBox* chbDelayedPrint;
  QCheckBox* chbCutPaper;
  QLineEdit* edtBarcode;
  QLineEdit* edtStatus;
  QPushButton* btnLoadAndPrint;
  QPushButton* btnOpenFile;
  QPushButton* btnLoadData;
  QPushButton* btnPrint2DBarcode;
};
