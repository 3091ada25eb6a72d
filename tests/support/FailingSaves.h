#pragma once

// Ways to make a save fail in a test, for checking that a failed save reports
// its error and leaves the previous file as it was. Tests run as root in CI,
// and root ignores folder permissions, so each way says whether it can work.

#include <QString>

namespace testsupport {

// While alive, no file of this process can grow beyond `bytes`: a write past
// the limit fails as it would on a full disk (the signal that would end the
// process is ignored meanwhile). Works for root as well.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test should skip).
    bool isActive() const { return FActive; }

private:
    bool FActive = false;
    unsigned long long FOldSoftLimit = 0;
    void (*FOldHandler)(int) = nullptr;
};

// While alive, `folder` has no write permission. Root writes there anyway,
// so for root the folder gets the immutable attribute instead (where the
// file system has it, as ext4 does): canFail() tells whether a save into it
// can fail at all.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool canFail() const { return FCanFail; }

private:
    QString FFolder;
    bool FCanFail = false;
    bool FImmutable = false;
};

} // namespace testsupport
