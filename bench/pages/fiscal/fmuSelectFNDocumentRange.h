#pragma once
// TfmSelectFNDocumentRange: the modal choice of the range of FN documents to list.

#include <QDialog>

class QLabel;
class QSpinBox;

class TfmSelectFNDocumentRange : public QDialog {
  Q_OBJECT
 public:
  // Count: the number of documents in the FN (at least 1).
  TfmSelectFNDocumentRange(int Count, QWidget* parent = nullptr);

  QLabel* lblFNInfo;
  QSpinBox* udFirstDocumentNumber;
  QSpinBox* udLastDocumentNumber;
};

// On entry Last holds the number of documents in the FN; First and Last receive the chosen
// range whatever the answer. True when the dialog was confirmed.
bool QuerySelectFNDocumentRange(QWidget* parent, int& First, int& Last);
