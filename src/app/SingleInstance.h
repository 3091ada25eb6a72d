#pragma once

// One KESTA at a time per user: a lock file in the user's runtime folder,
// held for as long as this object lives.
//
// main() creates it right after the application object and ends at once,
// with exit code 0 and no message, when another instance holds the lock:
//
//     TSingleInstance instance;
//     if (!instance.TryAcquire())
//         return 0;

#include <QLockFile>
#include <QString>

class TSingleInstance
{
public:
    static const QString DefaultName;

    // The lock file is <folder>/<name>.lock; an empty folder means the user's
    // runtime folder, or <temporary folder>/<name>-<user id>.lock where there
    // is none.
    explicit TSingleInstance(const QString& folder = {}, const QString& name = DefaultName);

    // False only when another running instance holds the lock. A lock left by
    // a process that is gone is taken over; when no lock can be made at all
    // (an unwritable folder) the program runs rather than refusing to start.
    bool TryAcquire();
    bool IsHeld() const { return FLock.isLocked(); }
    QString LockFileName() const { return FFileName; }

    static QString DefaultFolder();
    static QString DefaultLockFileName(const QString& name = DefaultName);

private:
    QString FFileName;
    QLockFile FLock;
};
