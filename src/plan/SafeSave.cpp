#include "plan/SafeSave.h"

#include <QFile>
#include <QSaveFile>

#include <memory>

namespace {

bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool CommitFile(QSaveFile& file, QString* error)
{
    if (!file.flush() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Fail(error, reason);
    }
    return true;
}

// Opens the temporary file of `path`; null with the reason on failure.
std::unique_ptr<QSaveFile> Stage(const QString& path, QString* error)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Fail(error, file->errorString());
        return nullptr;
    }
    return file;
}

bool WriteAll(QSaveFile& file, const QByteArray& bytes, QString* error)
{
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Fail(error, reason);
    }
    return true;
}

bool CopyAll(const QString& from, QSaveFile& target, QString* error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        target.cancelWriting();
        return Fail(error, source.errorString());
    }
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (!WriteAll(target, chunk, error))
            return false;
    }
    if (source.error() != QFileDevice::NoError) {
        target.cancelWriting();
        return Fail(error, source.errorString());
    }
    return true;
}

} // namespace

bool WriteFileReplacing(const QString& path, const QByteArray& bytes, QString* error)
{
    TSaveBatch batch;
    return batch.Add(path, bytes, error) && batch.Commit(error);
}

bool CopyFileReplacing(const QString& from, const QString& to, QString* error)
{
    TSaveBatch batch;
    return batch.AddCopy(from, to, error) && batch.Commit(error);
}

TSaveBatch::TSaveBatch() = default;

// A QSaveFile dropped without a commit removes its temporary file.
TSaveBatch::~TSaveBatch() = default;

bool TSaveBatch::Add(const QString& path, const QByteArray& bytes, QString* error)
{
    auto file = Stage(path, error);
    if (!file || !WriteAll(*file, bytes, error))
        return false;
    FFiles.push_back(std::move(file));
    return true;
}

bool TSaveBatch::AddCopy(const QString& from, const QString& to, QString* error)
{
    auto file = Stage(to, error);
    if (!file || !CopyAll(from, *file, error))
        return false;
    FFiles.push_back(std::move(file));
    return true;
}

bool TSaveBatch::Commit(QString* error)
{
    std::vector<std::unique_ptr<QSaveFile>> files = std::move(FFiles);
    FFiles.clear();
    bool ok = true;
    for (auto& file : files) {
        if (!ok) {
            file->cancelWriting();
        } else if (!CommitFile(*file, error)) {
            ok = false;
        }
    }
    return ok;
}
