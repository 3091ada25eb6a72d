#include "support/FailingSaves.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

FileSizeLimit::FileSizeLimit(long long bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    FOldSoftLimit = limit.rlim_cur;
    const rlim_t wanted = static_cast<rlim_t>(bytes);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
        return;
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = wanted;
    FActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!FActive)
        std::signal(SIGXFSZ, FOldHandler);
}

FileSizeLimit::~FileSizeLimit()
{
    if (!FActive)
        return;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(FOldSoftLimit);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, FOldHandler);
}

namespace {

// Sets or clears the immutable attribute of a folder: nothing can be created,
// renamed or removed in it, not even by root. False when the file system or
// the process cannot.
bool SetImmutable(const QString& folder, bool on)
{
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : FFolder(folder)
{
    QFile::setPermissions(FFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    FCanFail = access(QFile::encodeName(FFolder).constData(), W_OK) != 0;
    // Root ignores the permissions; the immutable attribute stops it too.
    if (!FCanFail && geteuid() == 0)
        FCanFail = FImmutable = SetImmutable(FFolder, true);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (FImmutable)
        SetImmutable(FFolder, false);
    QFile::setPermissions(FFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace testsupport
