/*
 * Loads a picture under a memory bound tested twice, on the size reported before decoding and
 * again on the decoded image, with the refusal text computed from the same 4 bytes per pixel.
 */
#include "plan/PictureReader.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

constexpr qint64 BytesPerPixel = 4;
constexpr qint64 MiB = 1024 * 1024;

} // namespace

bool PictureTooLarge(QSize size)
{
    // Widening before multiplying keeps large sides from overflowing int; exactly 8192 x 8192
    // still passes.
    return qint64(size.width()) * qint64(size.height()) * BytesPerPixel > PictureMaxBytes;
}

QString PictureTooLargeText(const QString& fileName, QSize size)
{
    // Rounds up, so a refused 8193 x 8192 picture shows 257 MB rather than the permitted 256.
    const qint64 need = (qint64(size.width()) * size.height() * BytesPerPixel + MiB - 1) / MiB;
    return QStringLiteral("The picture %1 is too large (%2 x %3 pixels, %4 MB of memory); "
                          "pictures up to %5 MB can be loaded.")
        .arg(QFileInfo(fileName).fileName())
        .arg(size.width())
        .arg(size.height())
        .arg(need)
        .arg(PictureMaxBytes / MiB);
}

QImage ReadPicture(const QString& fileName, QString* refusal)
{
    if (refusal)
        refusal->clear();
    // The decoders' own limit (process-wide; Qt's default is lower) keeps a
    // format whose header gave no size within the same bound.
    QImageReader::setAllocationLimit(int(PictureMaxBytes / MiB));
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && PictureTooLarge(size)) {
        if (refusal)
            *refusal = PictureTooLargeText(fileName, size);
        return {};
    }
    QImage image = reader.read();
    // Covers pictures whose size was not valid before decoding and so skipped the first test.
    if (!image.isNull() && PictureTooLarge(image.size())) {
        if (refusal)
            *refusal = PictureTooLargeText(fileName, image.size());
        return {};
    }
    return image;
}
