#pragma once

// Saving a file so that a failure part-way never costs the previous file:
// the bytes go to a temporary file beside it, which replaces the old file in
// one rename only once everything was written.
//
// Every save of the program goes through here because Qt 6.4's QSaveFile
// renames even when flushing its write buffer failed (a full disk), which
// would put a cut file in place of the old one. Written unbuffered, a short
// write is seen at once and the temporary file is dropped.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QSaveFile;

// False with the reason in `error`; the old file is then as it was.
bool WriteFileReplacing(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Copies a file over another in the same way (read in pieces, so a large
// picture does not need its whole size in memory).
bool CopyFileReplacing(const QString& from, const QString& to, QString* error = nullptr);

// Several files saved together, all or none: each is written to its
// temporary file as it is added, and only Commit() renames them into place.
// A project is saved this way so that an error on any of its files leaves
// the previous project whole, not half old and half new. Files not committed
// are dropped when the batch ends.
class TSaveBatch
{
public:
    TSaveBatch();
    ~TSaveBatch();
    TSaveBatch(const TSaveBatch&) = delete;
    TSaveBatch& operator=(const TSaveBatch&) = delete;

    bool Add(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    bool AddCopy(const QString& from, const QString& to, QString* error = nullptr);
    // Renames every file into place; false with the reason of the first that
    // could not be (the files renamed before it stay).
    bool Commit(QString* error = nullptr);

private:
    std::vector<std::unique_ptr<QSaveFile>> FFiles;
};
