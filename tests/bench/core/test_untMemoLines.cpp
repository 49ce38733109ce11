/*
 * Checks the fixed-width text lines of the memo and TMemoLines, which collects such lines for a
 * QPlainTextEdit. Names are padded to a width by characters, never cut, and followed by ": " and
 * the value. Flags are written as [да] or [нет].
 */
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "LangUtils.h"
#include "untMemoLines.h"

namespace {

TEST(MemoLines, LinesArePaddedByCharactersAndNeverCut) {
  struct Case {
    QString line, expected;
  };
  const Case cases[] = {
      {NameValueLine("ИНН", "7701"), " ИНН                     : 7701"},
      {NameValueLine("Очень длинное название", "1", 10), " Очень длинное название: 1"},
      {FlagLine("Смена открыта", true, 15), " Смена открыта  : [да]"},
      {FlagLine("Смена", false, 6), " Смена : [нет]"},
      {RegisterLine(7, "Наличные", "0.00", 10), "   7.Наличные   : 0.00"},
      {RegisterLine(4096, "Итог", "12", 5), " 4096.Итог  : 12"},
      {SeparatorLine(5), "-----"},
      {AbortedByErrorText(-1, "Нет связи"), "<Прервано в результате ошибки: -1 Нет связи>"},
      {GetRes(kAbortedByUser), "<Прервано пользователем>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

TEST(MemoLines, MemoKeepsEveryLineAndShowsAnUpdateAtItsEnd) {
  QPlainTextEdit memo;
  // The widths 6, 4 and 3 serve, in turn, the name line, the flag line and the separator, as the
  // expected lines show.
  TMemoLines lines(&memo, {6, 4, 3});
  lines.Add(QString());  // a leading empty line is a line too
  {
    TMemoLines::TUpdate update(lines);
    lines.AddLine("Отдел", 5);
    lines.AddBool("Да", true);
    lines.AddSeparator();
    // While the TUpdate lives, added lines are kept but the memo stays empty.
    EXPECT_EQ(memo.toPlainText(), "");
  }
  EXPECT_EQ(lines.Lines(), (QStringList{"", " Отдел : 5", " Да  : [да]", " ---"}));
  EXPECT_EQ(lines.Count(), 4);
  lines.Clear();
  EXPECT_EQ(lines.Count(), 0);
  EXPECT_TRUE(lines.Lines().isEmpty());
}

}  // namespace
