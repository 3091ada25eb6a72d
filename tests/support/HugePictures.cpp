/*
 * Assembles the BMP field by field, but lets Qt encode the JPEG and then overwrites its two size
 * fields in place.
 */
#include "support/HugePictures.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace testsupport {

QByteArray BmpClaiming(QSize size)
{
    QByteArray bytes(54, '\0');
    auto put32 = [&bytes](int at, qint32 value) { qToLittleEndian(value, bytes.data() + at); };
    auto put16 = [&bytes](int at, qint16 value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The true length, 118 bytes, whatever size is claimed.
    put32(2, 54 + 64);
    put32(10, 54); // pixels start after the headers
    put32(14, 40); // BITMAPINFOHEADER
    put32(18, size.width());
    put32(22, size.height());
    put16(26, 1);  // planes
    put16(28, 24); // bits per pixel
    bytes.append(QByteArray(64, '\x7f'));
    return bytes;
}

QByteArray JpegClaiming(QSize size)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // The baseline frame header: FF C0, length, precision, height, width.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    // Also reached when the JPG save failed and left no bytes.
    if (sof < 0)
        return {};
    // Marker 2, length 2 and precision 1 put the height at offset 5; a side of 65536 would wrap to
    // 0.
    qToBigEndian(quint16(size.height()), bytes.data() + sof + 5);
    qToBigEndian(quint16(size.width()), bytes.data() + sof + 7);
    return bytes;
}

} // namespace testsupport
