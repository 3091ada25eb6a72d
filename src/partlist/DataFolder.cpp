/*
 * Chooses where the Data folder lives and fills it when needed. The folder beside the program is
 * tried first, then the one under the user's data folder, and either counts only once a file could
 * be created in it. Only the second choice is seeded, with the files found in the first.
 */
#include "partlist/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString DataName = QStringLiteral("Data");

// Permission bits say little for root or read-only mounts: try to write.
bool isUsableFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    // The file is removed again when the probe goes out of scope.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".kesta-probe-XXXXXX")));
    return probe.open();
}

} // namespace

QString DefaultProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString DefaultUserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool SeedDataFolder(const QString& shippedFolder, const QString& dataFolder)
{
    const QDir shipped(shippedFolder);
    const QDir target(dataFolder);
    bool ok = true;
    for (const QString& name : shipped.entryList(QDir::Files | QDir::Hidden)) {
        const QString to = target.filePath(name);
        if (QFile::exists(to))
            continue;
        // Copy through a temporary name so that a half-copied catalogue never
        // passes for a seeded one.
        const QString partial = to + QStringLiteral(".partial");
        // QFile::copy refuses an existing target, so a leftover from an interrupted run would
        // block this file for good.
        QFile::remove(partial);
        if (!QFile::copy(shipped.filePath(name), partial) || !QFile::rename(partial, to)) {
            QFile::remove(partial);
            ok = false;
            continue;
        }
        // The copy takes over the source's permissions; a read-only shipped file would otherwise
        // stay read-only here.
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    }
    return ok;
}

QString LocateDataFolder(const QString& programFolder, const QString& userDataFolder)
{
    const QString beside = QDir(programFolder).filePath(DataName);
    // The empty test must come first: an empty folder name would make the path relative and create
    // Data in the current directory.
    if (!programFolder.isEmpty() && isUsableFolder(beside))
        return QDir::cleanPath(beside);
    if (userDataFolder.isEmpty())
        return {};
    const QString user = QDir(userDataFolder).filePath(DataName);
    if (!isUsableFolder(user))
        return {};
    // A failed copy does not reject the folder; files still missing are tried again at the next
    // call.
    SeedDataFolder(beside, user);
    return QDir::cleanPath(user);
}

QString LocateDataFolder()
{
    return LocateDataFolder(DefaultProgramFolder(), DefaultUserDataFolder());
}
