#include "app/DocumentFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

std::size_t Index(TDocumentFolders::TKind kind)
{
    return static_cast<std::size_t>(kind);
}

} // namespace

QString TDocumentFolders::StoreName(TKind kind)
{
    switch (kind) {
    case TKind::Projects:
        return u"LastProjectFolder"_s;
    case TKind::Pictures:
        return u"LastPictureFolder"_s;
    case TKind::Exports:
        return u"LastExportFolder"_s;
    }
    return {};
}

void TDocumentFolders::SetStore(QSettings* store)
{
    FStore = store;
}

QString TDocumentFolders::DefaultFolder() const
{
    QString documents = DocumentsFolder;
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    const QString folder = QDir(documents).filePath(u"KESTA"_s);
    if (QDir().mkpath(folder))
        return folder;
    return QDir::homePath();
}

QString TDocumentFolders::StartFolder(TKind kind)
{
    QString last = FLast[Index(kind)];
    if (last.isEmpty() && FStore) {
        const QVariant stored = FStore->value(StoreName(kind));
        if (stored.typeId() == QMetaType::QString)
            last = stored.toString();
    }
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return DefaultFolder();
}

void TDocumentFolders::Remember(TKind kind, const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    FLast[Index(kind)] = clean;
    if (FStore)
        FStore->setValue(StoreName(kind), clean);
}
