#include "app/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

using namespace Qt::StringLiterals;

const QString TSingleInstance::DefaultName = u"KESTA"_s;

QString TSingleInstance::DefaultFolder()
{
    // Without a runtime folder Qt would warn on every start; a second start
    // must end silently, so the shared temporary folder serves instead and
    // the user's id goes into the lock's name (see DefaultLockFileName).
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QDir::tempPath();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString TSingleInstance::DefaultLockFileName(const QString& name)
{
    const QString folder = DefaultFolder();
    if (folder == QDir::tempPath())
        return QDir(folder).filePath(name + u'-' + QString::number(::getuid()) + u".lock"_s);
    return QDir(folder).filePath(name + u".lock"_s);
}

TSingleInstance::TSingleInstance(const QString& folder, const QString& name)
    : FFileName(folder.isEmpty() ? DefaultLockFileName(name)
                                 : QDir(folder).filePath(name + u".lock"_s)),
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
