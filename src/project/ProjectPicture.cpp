/*
 * Checks a project's listed picture from the cheapest test to the dearest (file, size, decoder)
 * and words a failure as one complete message. Loading goes through the same check and calls the
 * loader only after an empty answer, so a bad picture gives one message, not two.
 */
#include "project/ProjectPicture.h"

#include "plan/PictureReader.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

QString WhatHappensNext()
{
    return QStringLiteral("\n\nThe project is opened without it. \"Load Image...\" sets another "
                          "picture; the next save lists that one, or none.");
}

QString Cannot(const QString& what, const QString& path, const QString& reason = {})
{
    QString text = QStringLiteral("The background picture of this project cannot be ") + what +
                   QStringLiteral(":\n") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        text += QStringLiteral("\n(") + reason + QLatin1Char(')');
    return text + WhatHappensNext();
}

} // namespace

QString ProjectPictureProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Cannot(QStringLiteral("found"), path);
    if (!info.isFile() || !info.isReadable())
        return Cannot(QStringLiteral("read"), path, QStringLiteral("not a readable file"));
    if (info.size() == 0)
        return Cannot(QStringLiteral("read"), path, QStringLiteral("the file is empty"));
    QImageReader reader(path);
    const QSize size = reader.size();
    // The reader takes the size from the image header, so an oversized picture is refused before
    // its pixels are decoded. A format that cannot tell its size gives an invalid QSize, skips
    // this test and is judged by canRead alone.
    if (size.isValid() && PictureTooLarge(size))
        return PictureTooLargeText(path, size) + WhatHappensNext();
    if (!reader.canRead())
        return Cannot(QStringLiteral("read"), path, reader.errorString());
    return {};
}

QString ProjectPictureDamagedText(const QString& path)
{
    return Cannot(QStringLiteral("read"), path, QStringLiteral("its picture data is damaged"));
}

QString LoadProjectPicture(const QString& path, const std::function<bool(const QString&)>& load)
{
    QString problem = ProjectPictureProblem(path);
    if (problem.isEmpty() && !load(path))
        problem = ProjectPictureDamagedText(path);
    return problem;
}
