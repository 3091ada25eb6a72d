#pragma once

// The pictures a folder offers to the scale window: BMP files first, then JPG
// files, then (beyond the classic window) the other floor plans KESTA loads:
// PNG, TIFF, WebP, SVG, PDF and DXF files (src/floorplan/FloorPlan.h); each
// group by name. Only files; the extension is matched without regard to case.

#include <QList>
#include <QString>

struct TPictureFile
{
    QString name; // file name without the folder
    qint64 size = 0;
};

QList<TPictureFile> ListPictureFiles(const QString& folder);

// The "Size" column: whole kilobytes, cut, at least 1, then " KB"; an empty
// file shows "0 KB".
QString PictureSizeText(qint64 bytes);

// The message for a listed file that cannot be shown as a picture, naming it.
QString UnreadablePictureText(const QString& path);
