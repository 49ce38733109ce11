#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>

#include "QtTranslations.h"
#include "TempDir.h"
#include "Translation.h"
#include "untDialogs.h"

namespace {

TEST(QtTranslations, QtsOwnButtonsSpeakTheToolsLanguage) {
  ASSERT_TRUE(TextsInRussian());  // no catalogue: the tools speak Russian
  ASSERT_TRUE(LoadQtTranslations(QCoreApplication::instance(), true));
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Отмена");
  EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), "Сохранить");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Открыть");
  // English (Brisko's "Язык" menu): Qt's own texts; the other tests of this program see them too.
  EXPECT_FALSE(LoadQtTranslations(QCoreApplication::instance(), false));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Open");
}

// What the open dialog's detail view shows of each entry in these columns, read once its
// folder is loaded; the dialog is then cancelled.
std::string DialogRows(const QString& folder, std::initializer_list<int> columns) {
  QStringList rows;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* files = dialog->findChild<QFileSystemModel*>();
    auto* view = dialog->findChild<QTreeView*>("treeView");
    if (!files || !view) return dialog->reject();
    const auto read = [=, &rows](const QString& loaded) {
      if (loaded != folder) return;
      const QAbstractItemModel* shown = view->model();
      const QModelIndex root = view->rootIndex();
      for (int r = 0; r < shown->rowCount(root); ++r) {
        QStringList cells;
        for (const int c : columns) cells << shown->index(r, c, root).data().toString();
        rows << cells.join(" | ");
      }
      rows.sort();
      dialog->reject();
    };
    QObject::connect(files, &QFileSystemModel::directoryLoaded, dialog, read);
    QTimer::singleShot(10000, dialog, &QDialog::reject);  // never hang on a folder that does not load
  });
  Dialogs().openFileName(nullptr, QString(), folder, QString());
  return rows.join('\n').toStdString();
}

// Qt's file model shows sizes, types and dates as the system's locale does (here C): the
// dialog shows them in the language of its texts, and the machine's locale stays as it is.
TEST(QtTranslations, FileDialogsShowSizesTypesAndDatesInTheirLanguage) {
  TempDir dir;
  const QString folder = QString::fromStdString(dir.path());
  const QDateTime modified(QDate(2026, 12, 15), QTime(19, 53));
  for (const auto& [name, size] : {std::pair{"чек.txt", 3010}, std::pair{"a.bin", 512}, std::pair{"readme", 0}}) {
    QFile f(folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
    ASSERT_TRUE(f.flush());  // written before its time is set
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  const std::string sub = dir.path("папка");
  ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
  const timespec times[2] = {{modified.toSecsSinceEpoch(), 0}, {modified.toSecsSinceEpoch(), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, sub.c_str(), times, 0), 0);

  ASSERT_TRUE(LoadQtTranslations(QCoreApplication::instance(), true));
  EXPECT_EQ(DialogRows(folder, {0, 1, 2, 3}), "a.bin | 512 байт | Файл \"BIN\" | 15.12.2026 19:53\n"
                                              "readme | 0 байт | Файл | 15.12.2026 19:53\n"
                                              "папка |  | Папка | 15.12.2026 19:53\n"
                                              "чек.txt | 2,94 кБ | Файл \"TXT\" | 15.12.2026 19:53");
  EXPECT_EQ(QLocale().decimalPoint(), ".");
  LoadQtTranslations(QCoreApplication::instance(), false);
  EXPECT_EQ(DialogRows(folder, {0, 1, 3}), "a.bin | 512 bytes | 15 Dec 2026 19:53:00\n"
                                           "readme | 0 bytes | 15 Dec 2026 19:53:00\n"
                                           "папка |  | 15 Dec 2026 19:53:00\n"
                                           "чек.txt | 2.94 KiB | 15 Dec 2026 19:53:00");
}

}  // namespace
