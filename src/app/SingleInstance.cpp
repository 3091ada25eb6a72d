#include "app/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

const QString TSingleInstance::DefaultName = u"KESTA"_s;

QString TSingleInstance::DefaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

TSingleInstance::TSingleInstance(const QString& folder, const QString& name)
    : FFileName(QDir(folder.isEmpty() ? DefaultFolder() : folder).filePath(name + u".lock"_s)),
      FLock(FFileName)
{
    // The lock is held for the whole run: its age says nothing. Only a lock
    // whose process is gone counts as stale.
    FLock.setStaleLockTime(0);
}

bool TSingleInstance::TryAcquire()
{
    if (FLock.isLocked())
        return true;
    if (FLock.tryLock(0))
        return true;
    return FLock.error() != QLockFile::LockFailedError;
}
