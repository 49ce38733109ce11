#pragma once
// TfmFont ("Шрифты"): the metrics of the register's printer fonts, a test print of a
// font's whole character table, and the user font (number 9): load, hash, reset.

#include "untPages.h"

class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmFont : public TPage {
  Q_OBJECT
 public:
  explicit TfmFont(QWidget* parent = nullptr);

  void btnGetFontMetricsClick();
  void btnGetFontsMetricsClick();
  void btnTestPrintClick();
  void btnLoadFontClick();
  void btnLoadSmallFontClick();
  void btnReadFontHashClick();
  void btnResetFontClick();

  // The small font beside the program's folder: <program folder>/../Fonts/font_9.spf.
  static QString SmallFontFileName();

 private:
  // Loads FileName into the register, reporting in the memo.
  void LoadFont(const QString& FileName);

  QSpinBox* seFontType;
  QPlainTextEdit* Memo;
  QPushButton* btnGetFontMetrics;
  QPushButton* btnGetFontsMetrics;
  QPushButton* btnTestPrint;
  QPushButton* btnLoadFont;
  QPushButton* btnLoadSmallFont;
  QPushButton* btnReadFontHash;
  QPushButton* btnResetFont;
};
