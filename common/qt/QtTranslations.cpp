#include "QtTranslations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "Translation.h"

namespace {

QPointer<QTranslator> FTranslator;
bool FRussian = false;

// The columns of QFileSystemModel that it gives in the system's locale (the type: a file
// type's description in the locale's language, "Folder" untranslated).
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

class TFileDetailsModel : public QIdentityProxyModel {
 public:
  explicit TFileDetailsModel(QObject* Parent) : QIdentityProxyModel(Parent) {}

  QVariant data(const QModelIndex& Index, int Role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    const int column = Index.column();
    if (!files || Role != Qt::DisplayRole || (column != kSizeColumn && column != kTypeColumn && column != kDateColumn))
      return QIdentityProxyModel::data(Index, Role);
    const QModelIndex file = mapToSource(Index);
    if (column == kDateColumn) return FLocale.toString(files->lastModified(file), QLocale::ShortFormat);
    if (column == kTypeColumn) return TypeText(files->fileInfo(file));
    if (files->isDir(file)) return QIdentityProxyModel::data(Index, Role);  // folders show no size
    const qint64 size = files->size(file);
    // Qt's Russian names a few bytes "байты", whatever their number.
    if (size < 1024) return QString::fromStdString(Translate("%1 байт")).arg(size);
    return FLocale.formattedDataSize(size, 2, QLocale::DataSizeTraditionalFormat);
  }

 private:
  // A file is named by its extension, as a system that knows no description of it does.
  static QString TypeText(const QFileInfo& Info) {
    if (Info.isDir()) return QString::fromStdString(Translate("Папка"));
    if (Info.suffix().isEmpty()) return QString::fromStdString(Translate("Файл"));
    return QString::fromStdString(Translate("Файл \"%1\"")).arg(Info.suffix().toUpper());
  }
  const QLocale FLocale{QLocale::Russian, QLocale::Russia};
};

}  // namespace

bool LoadQtTranslations(QCoreApplication* App, bool Russian) {
  if (FTranslator) {
    QCoreApplication::removeTranslator(FTranslator);
    delete FTranslator;
  }
  FRussian = false;
  if (!App || !Russian) return false;
  auto* translator = new QTranslator(App);
  if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  FTranslator = translator;
  FRussian = true;
  return true;
}

QAbstractProxyModel* NewFileDetailsModel(QObject* Parent) {
  return FRussian ? new TFileDetailsModel(Parent) : nullptr;
}
