#pragma once

// Reading a background picture (BMP, JPG, or any format Qt reads) with a
// bound on the memory its pixels take. A picture's header may name any size:
// a few bytes on a memory stick can ask for gigabytes once decoded, so the
// size is checked before decoding and the decoder's own allocation limit is
// set as well, for formats that tell their size only while decoding.

#include <QImage>
#include <QSize>
#include <QString>

// The most memory one decoded picture may take, at 4 bytes per pixel (the
// format it is drawn in): 256 MiB is a 8192 x 8192 picture, far more than a
// scanned floor plan needs.
constexpr qint64 PictureMaxBytes = qint64(256) * 1024 * 1024;

// True when a picture of this size would take more than PictureMaxBytes.
bool PictureTooLarge(QSize size);

// The message telling a planner why a picture was refused.
QString PictureTooLargeText(const QString& fileName, QSize size);

// Reads the picture (turned as its EXIF orientation says). A null image when
// it cannot be read; when it was refused for its size, `refusal` (if given)
// gets PictureTooLargeText, otherwise it is emptied.
QImage ReadPicture(const QString& fileName, QString* refusal = nullptr);
