// Pictures as floor plans (floorplan/FloorPlan.h through Qt's image readers,
// with the picture limit of plan/PictureReader.h) on any bytes: the input
// after its first byte is the file, named by the first byte's format (PNG,
// TIFF, WebP, BMP, JPG).
//
// Properties: a picture that opens is within the picture limit and is the
// floor plan's picture as it is.

#include "FuzzSupport.h"

#include "floorplan/FloorPlan.h"
#include "plan/PictureReader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>

namespace {

const char* const Formats[] = {"png", "tif", "webp", "bmp", "jpg"};

QByteArray Encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return buffer.data();
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    QImage image(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 5, y * 7, (x ^ y) * 3));
    std::vector<QByteArray> seeds;
    for (int i = 0; i < 5; ++i)
        seeds.push_back(char(i) + Encoded(image, Formats[i]));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QString file =
        QDir(FuzzScratchFolder())
            .filePath(QStringLiteral("plan.") + QString::fromLatin1(Formats[data[0] % 5]));
    {
        QFile out(file);
        FuzzCheck(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens");
        out.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    TFloorPlan plan;
    if (!ReadFloorPlan(file, TFloorPlanOptions(), plan))
        return 0;
    FuzzCheck(!plan.Image.isNull() && !PictureTooLarge(plan.Image.size()),
              "a picture that opens is within the picture limit");
    FuzzCheck(!plan.ScaleKnown, "a picture has no known scale");
    return 0;
}
