#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

#include "QtTranslations.h"
#include "Translation.h"

namespace {

TEST(QtTranslations, QtsOwnButtonsSpeakTheToolsLanguage) {
  ASSERT_TRUE(TextsInRussian());  // no catalogue: the tools speak Russian
  ASSERT_TRUE(LoadQtTranslations(QCoreApplication::instance()));
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Отмена");
  EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), "Сохранить");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Открыть");
  // The other tests of this program see Qt's own texts again.
  for (auto* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Open");
}

}  // namespace
