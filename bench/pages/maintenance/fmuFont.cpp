/*
 * Builds the font page: a font number, a result memo, and buttons that run driver actions for
 * metrics, a test print and the user font. The metrics handlers set FontType, call GetFontMetrics
 * and turn the driver's answer into name-value lines through AddMetrics. Loading a font goes
 * through LoadFont, which reports its progress in the memo. The load-from-file button picks its
 * file before entering Action, so a cancelled dialog starts nothing.
 */
#include "fmuFont.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTextCursor>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "SysUtils.h"
#include "VersionInfo.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untMemoLines.h"
#include "untPageControls.h"

namespace {

// Builds one memo line from a translated caption and a number, joined by NameValueLine.
QString MetricLine(const char* Caption, int Value) { return NameValueLine(GetRes(Caption), QString::number(Value)); }

// The metric lines of the font GetFontMetrics answered last; FontCount only when asked.
void AddMetrics(QStringList& Lines, TDriver& d, bool WithFontCount) {
  const int printWidth = d.PrintWidth();
  const int charWidth = d.CharWidth();
  Lines << MetricLine("Ширина печати в точках", printWidth);
  Lines << MetricLine("Ширина символа в точках", charWidth);
  Lines << MetricLine("Высота символа в точках", d.CharHeight());
  if (WithFontCount) Lines << MetricLine("Количество шрифтов", d.FontCount());
  // Skipped for a width of 0 or less, so there is no division by zero; 576 dots with 12-dot
  // characters give 48.
  if (charWidth > 0) Lines << MetricLine("Символов в строке", printWidth / charWidth);
}

}  // namespace

TfmFont::TfmFont(QWidget* parent) : TPage(parent, "fmFont", "Шрифты") {
  seFontType = SpinEdit("seFontType", "FontType", 1, 0, 255);
  Memo = ResultMemo("Memo", 0);

  using T = TfmFont;
  btnGetFontMetrics =
      ActionButton("btnGetFontMetrics", "Параметры шрифта", "GetFontMetrics", &T::btnGetFontMetricsClick);
  btnGetFontsMetrics =
      ActionButton("btnGetFontsMetrics", "Параметры шрифтов", "GetFontMetrics", &T::btnGetFontsMetricsClick);
  btnTestPrint = ActionButton("btnTestPrint", "Пробная печать", "PrintStringWithFont", &T::btnTestPrintClick);
  // The file is chosen before the bracket: a cancelled dialog is no driver action.
  btnLoadFont = PageButton("btnLoadFont", "Загрузить шрифт...*", "LoadFont");
  connect(btnLoadFont, &QPushButton::clicked, this, [this] { btnLoadFontClick(); });
  btnLoadSmallFont = ActionButton("btnLoadSmallFont", "Загрузить мелкий шрифт", "LoadFont", &T::btnLoadSmallFontClick);
  btnReadFontHash = ActionButton("btnReadFontHash", "Прочитать хэш шрифта", "ReadFontHash", &T::btnReadFontHashClick);
  btnResetFont = ActionButton("btnResetFont", "Сбросить шрифт", "ResetFont", &T::btnResetFontClick);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Memo, 0, 0, 1, 3);
  int row = 1;
  AddRow(grid, row, "Номер шрифта:", seFontType);
  grid->addLayout(ButtonColumn({btnGetFontMetrics, btnGetFontsMetrics, btnTestPrint, btnLoadFont, btnLoadSmallFont,
                                btnReadFontHash, btnResetFont}),
                  0, 3, 3, 1);
  grid->addWidget(Caption("* Пользовательский шрифт имеет номер 9"), row, 0, 1, 3);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(2, 1);
}

void TfmFont::btnGetFontMetricsClick() {
  TDriver& d = Driver();
  Memo->clear();
  d.setFontType(seFontType->value());
  // A failing metrics call leaves the memo empty, with no error message.
  if (d.GetFontMetrics() != 0) return;
  // Starts with an empty line, as the all-fonts list does.
  QStringList lines{QString()};
  AddMetrics(lines, d, true);
  Memo->setPlainText(lines.join('\n'));
}

void TfmFont::btnGetFontsMetricsClick() {
  TDriver& d = Driver();
  Memo->clear();
  // Font 1 is read first only to get FontCount, the number of fonts to walk.
  d.setFontType(1);
  Check(d.GetFontMetrics());
  const int count = d.FontCount();
  QStringList lines{QString(), MetricLine("Количество шрифтов", count)};
  for (int n = 1; n <= count; ++n) {
    d.setFontType(n);
    // The walk stops at the first font whose metrics fail and keeps the lines gathered so far.
    if (d.GetFontMetrics() != 0) break;
    lines << " " + QString(33, '-');
    lines << MetricLine("Номер шрифта", n);
    AddMetrics(lines, d, false);
  }
  // One batch, then the caret back at the start with nothing selected.
  Memo->setPlainText(lines.join('\n'));
  Memo->moveCursor(QTextCursor::Start);
}

void TfmFont::btnTestPrintClick() {
  TDriver& d = Driver();
  const int font = seFontType->value();
  d.setFontType(font);
  d.setStringForPrinting(Format("%s %d", GetRes("Шрифт").toStdString().c_str(), font));
  Check(d.PrintStringWithFont());
  for (int i = 0; i < 16; ++i) {
    // Codes 16*i .. 16*i+15, code 0 included: appended, not formatted, so it survives.
    QString chars;
    for (int c = 16 * i; c < 16 * i + 16; ++c) chars += QChar(c);
    d.setStringForPrinting(Format("0x%.2x ", 16 * i) + chars.toStdString());
    Check(d.PrintStringWithFont());
  }
  d.setStringQuantity(15);
  Check(d.FeedDocument());
}

void TfmFont::LoadFont(const QString& FileName) {
  TDriver& d = Driver();
  Memo->clear();
  Memo->appendPlainText(GetRes("Загрузка шрифта..."));
  // Painted at once so that the first message shows before the load call runs.
  Memo->repaint();
  d.setFileName(FileName.toStdString());
  const int rc = d.LoadFont();
  if (rc == 0) {
    Memo->appendPlainText(GetRes("Шрифт загружен"));
  } else {
    Memo->appendPlainText(GetRes("Ошибка загрузки шрифта"));
    // The failure is written to the memo first, then Check reports the result.
    Check(rc);
  }
}

void TfmFont::btnLoadFontClick() {
  QString name = Dialogs().openFileName(this, QString(), QString(), QString());
  if (name.isEmpty()) return;
  // A typed name with no suffix that does not exist gets the default .spf.
  if (QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name)) name += QStringLiteral(".spf");
  Action([this, name] { LoadFont(name); });
}

void TfmFont::btnLoadSmallFontClick() { LoadFont(SmallFontFileName()); }

QString TfmFont::SmallFontFileName() {
  // Uses the folder of the running module from GetModFileName, not the working directory.
  const QString folder = QFileInfo(QString::fromStdString(GetModFileName())).absolutePath();
  const QChar sep = QDir::separator();
  return folder + sep + ".." + sep + "Fonts" + sep + "font_9.spf";
}

void TfmFont::btnReadFontHashClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.ReadFontHash());
  // The hash is shown as the driver's hex text and replaces whatever the memo held.
  Memo->setPlainText(QString::fromStdString(d.FontHashHex()));
}

void TfmFont::btnResetFontClick() { Check(Driver().ResetFont()); }
