#pragma once
// What the barcode pages share: the full-width check lines printed after a code, the
// paper feed and cut, the alignment items and the open-file dialog of the 2-D pages.

#include <QByteArray>
#include <QStringList>

class QWidget;

// Graphics check line: 10 lines of 80 bytes 0xFF loaded and drawn (after a 100 ms wait).
void PrintMaxWidthGraph();
// Line check line: a raster line of the print width, 10 times; WaitAfter ms after it.
void PrintMaxWidthLine(int WaitAfter);
// Feeds 10 lines on the receipt ribbon and cuts, waiting WaitBefore / WaitAfter ms around it.
void CutPaper(int WaitBefore = 0, int WaitAfter = 0);

// "По центру", "Влево", "Вправо": the BarcodeAlignment values 0, 1, 2.
QStringList AlignmentItems();

// The file the 2-D pages print: its bytes, or nothing when the dialog is cancelled. A
// file that cannot be read, or larger than MaxSize bytes (when given), raises an error.
bool OpenDataFile(QWidget* Parent, QByteArray& Data, qint64 MaxSize = -1);
