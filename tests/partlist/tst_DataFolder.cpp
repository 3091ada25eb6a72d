#include "partlist/DataFolder.h"
#include "support/FailingSaves.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    void besideAWritableProgram()
    {
        QTemporaryDir program, user;
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Data")));
        QCOMPARE(LocateDataFolder(program.path(), user.path()),
                 QDir(program.path()).filePath(QStringLiteral("Data")));
        QVERIFY(!QFileInfo::exists(QDir(user.path()).filePath(QStringLiteral("Data"))));
        // No probe file is left behind.
        QVERIFY(QDir(QDir(program.path()).filePath(QStringLiteral("Data")))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void userFolderWhenTheProgramFolderIsUnusable()
    {
        QTemporaryDir base, user;
        // A program "folder" under a plain file can never hold a Data folder,
        // whatever the permissions of the user running the test.
        QVERIFY(writeFile(base.filePath(QStringLiteral("file")), "x"));
        const QString program = base.filePath(QStringLiteral("file/bin"));
        const QString expected = QDir(user.path()).filePath(QStringLiteral("Data"));
        QCOMPARE(LocateDataFolder(program, user.path()), expected);
        QVERIFY(QFileInfo(expected).isDir());
    }

    void nowhereUsable()
    {
        QTemporaryDir base;
        QVERIFY(writeFile(base.filePath(QStringLiteral("file")), "x"));
        QCOMPARE(LocateDataFolder(base.filePath(QStringLiteral("file/a")),
                                  base.filePath(QStringLiteral("file/b"))),
                 QString());
    }

    void seedingCopiesOnlyMissingFiles()
    {
        QTemporaryDir shipped, target;
        QVERIFY(writeFile(shipped.filePath(QStringLiteral("Catalog.db")), "shipped catalogue"));
        QVERIFY(writeFile(shipped.filePath(QStringLiteral("performanceTable.prt")), "13\n12\n"));
        QVERIFY(writeFile(target.filePath(QStringLiteral("Catalog.db")), "user catalogue"));
        QVERIFY(SeedDataFolder(shipped.path(), target.path()));
        QCOMPARE(readFile(target.filePath(QStringLiteral("Catalog.db"))),
                 QByteArray("user catalogue"));
        QCOMPARE(readFile(target.filePath(QStringLiteral("performanceTable.prt"))),
                 QByteArray("13\n12\n"));
        QVERIFY(!QFile::exists(target.filePath(QStringLiteral("performanceTable.prt.partial"))));
        // A second seeding changes nothing.
        QVERIFY(writeFile(target.filePath(QStringLiteral("performanceTable.prt")), "edited"));
        QVERIFY(SeedDataFolder(shipped.path(), target.path()));
        QCOMPARE(readFile(target.filePath(QStringLiteral("performanceTable.prt"))),
                 QByteArray("edited"));
    }

    void seedingOnAFullDiskLeavesNoHalfCopy()
    {
        QTemporaryDir shipped, target;
        const QByteArray catalogue(20000, 'c');
        QVERIFY(writeFile(shipped.filePath(QStringLiteral("Catalog.db")), catalogue));
        {
            testsupport::FileSizeLimit full(4096);
            if (!full.isActive())
                QSKIP("no file-size limit can be set here");
            QVERIFY(!SeedDataFolder(shipped.path(), target.path()));
        }
        // Neither a half catalogue (which a later seeding would keep) nor the
        // temporary copy is left.
        QVERIFY(!QFile::exists(target.filePath(QStringLiteral("Catalog.db"))));
        QVERIFY(!QFile::exists(target.filePath(QStringLiteral("Catalog.db.partial"))));
        QVERIFY(SeedDataFolder(shipped.path(), target.path()));
        QCOMPARE(readFile(target.filePath(QStringLiteral("Catalog.db"))), catalogue);
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_DataFolder.moc"
