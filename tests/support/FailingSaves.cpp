#include "support/FailingSaves.h"

#include <QFile>

#include <csignal>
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

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : FFolder(folder)
{
    QFile::setPermissions(FFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    FCanFail = access(QFile::encodeName(FFolder).constData(), W_OK) != 0;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    QFile::setPermissions(FFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace testsupport
