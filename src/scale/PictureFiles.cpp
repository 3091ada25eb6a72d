#include "scale/PictureFiles.h"

#include "floorplan/FloorPlan.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QList<TPictureFile> ListPictureFiles(const QString& folder)
{
    QList<TPictureFile> result;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return result;
    // BMP and JPG first, as the classic window listed them; then the floor
    // plans beyond it (pictures, SVG, PDF and DXF drawings), all by name.
    QStringList others;
    for (const QString& extension : FloorPlanExtensions())
        if (extension != QLatin1String("bmp") && extension != QLatin1String("jpg"))
            others << QStringLiteral("*.") + extension;
    for (const QStringList& patterns :
         {QStringList{QStringLiteral("*.bmp")}, QStringList{QStringLiteral("*.jpg")}, others}) {
        // Name filters ignore case, so "PLAN.BMP" is listed too; a folder
        // named like a picture is not a picture.
        const QFileInfoList infos =
            dir.entryInfoList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& info : infos)
            result.append({info.fileName(), info.size()});
    }
    return result;
}

QString PictureSizeText(qint64 bytes)
{
    // An empty file is no picture: "1 KB" would hide that.
    return QString::number(bytes <= 0 ? 0 : std::max<qint64>(bytes / 1024, 1)) +
           QStringLiteral(" KB");
}

QString UnreadablePictureText(const QString& path)
{
    const QFileInfo info(path);
    return QStringLiteral("The file %1 cannot be shown: %2")
        .arg(info.fileName(), info.size() == 0 ? QStringLiteral("it is empty.")
                                               : QStringLiteral("it is not a picture that can be "
                                                                "read, or it is damaged."));
}
