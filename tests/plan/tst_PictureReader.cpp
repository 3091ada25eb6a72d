#include "plan/PictureReader.h"
#include "support/HugePictures.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

class tst_PictureReader : public QObject
{
    Q_OBJECT

private slots:
    void limitOnTheDecodedSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("empty") << QSize(0, 0) << false;
        QTest::newRow("a scanned plan") << QSize(6000, 4000) << false;
        QTest::newRow("exactly the limit") << QSize(8192, 8192) << false;
        QTest::newRow("one row more") << QSize(8192, 8193) << true;
        QTest::newRow("long and thin") << QSize(65535, 1025) << true;
        // Products beyond 32 bits must not wrap round to a small number.
        QTest::newRow("largest sides") << QSize(65535, 65535) << true;
        QTest::newRow("wraps in 32 bits") << QSize(65536, 65536) << true;
    }

    void limitOnTheDecodedSize()
    {
        QFETCH(QSize, size);
        QFETCH(bool, tooLarge);
        QCOMPARE(PictureTooLarge(size), tooLarge);
    }

    void hugeHeadersAreRefusedWithAMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        const QSize bmp(10000, 10000);
        const QSize jpg(30000, 20000);
        QTest::newRow("bmp") << "huge.bmp" << testsupport::BmpClaiming(bmp) << bmp;
        QTest::newRow("jpg") << "huge.jpg" << testsupport::JpegClaiming(jpg) << jpg;
    }

    void hugeHeadersAreRefusedWithAMessage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = Write(dir, name, bytes);
        QVERIFY(!path.isEmpty());
        QString refusal = QStringLiteral("stale");
        QVERIFY(ReadPicture(path, &refusal).isNull());
        QCOMPARE(refusal, PictureTooLargeText(path, size));
        QVERIFY(refusal.contains(name));
        QVERIFY(refusal.contains(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QVERIFY(refusal.contains(QStringLiteral("256 MB")));
    }

    void ordinaryPicturesRead_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("bmp") << "BMP";
        QTest::newRow("jpg") << "JPG";
    }

    void ordinaryPicturesRead()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath("plan." + format.toLower());
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(image.save(path, qPrintable(format)));
        QString refusal = QStringLiteral("stale");
        const QImage read = ReadPicture(path, &refusal);
        QCOMPARE(read.size(), QSize(300, 200));
        QVERIFY(refusal.isEmpty());
    }

    void unreadableFilesGiveNoMessage()
    {
        QTemporaryDir dir;
        const QString broken = Write(dir, "broken.bmp", QByteArray(500, 'x'));
        QString refusal = QStringLiteral("stale");
        QVERIFY(ReadPicture(broken, &refusal).isNull());
        QVERIFY(refusal.isEmpty());
        QVERIFY(ReadPicture(dir.filePath("missing.jpg"), &refusal).isNull());
        QVERIFY(refusal.isEmpty());
        // A header cut before its size.
        const QString cut = Write(dir, "cut.bmp", testsupport::BmpClaiming({100, 100}).left(20));
        QVERIFY(ReadPicture(cut, &refusal).isNull());
        QVERIFY(refusal.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_PictureReader)
#include "tst_PictureReader.moc"
