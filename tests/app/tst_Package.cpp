// `cmake --build build --target package` for the build under test: the
// Debian package's name, its fields (Depends from the programs' libraries
// and the plugins they load) and the files it installs.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray Run(const QString& program, const QStringList& arguments, bool* ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(600000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput() + process.readAllStandardError();
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void debianPackage();
};

void TestPackage::debianPackage()
{
    const QString programDir = qEnvironmentVariable("KESTA_PROGRAM_DIR");
    if (programDir.isEmpty())
        QSKIP("KESTA_PROGRAM_DIR is not set (run through ctest)");
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps", "file"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(u"%1 is not on the PATH (scripts/setup.sh installs it)"_s.arg(
                QString::fromLatin1(tool))));
    const QString buildDir = QFileInfo(programDir).absolutePath();
    const QString version = qEnvironmentVariable("KESTA_VERSION");
    QVERIFY(!version.isEmpty());

    QTemporaryDir out;
    QVERIFY(out.isValid());
    bool ok = false;
    const QByteArray log = Run(
        u"cpack"_s, {u"--config"_s, buildDir + u"/CPackConfig.cmake"_s, u"-B"_s, out.path()}, &ok);
    QVERIFY2(ok, log.constData());

    const QString architecture =
        QString::fromLatin1(Run(u"dpkg"_s, {u"--print-architecture"_s}).trimmed());
    const QString deb = out.filePath(u"kesta_%1_%2.deb"_s.arg(version, architecture));
    QVERIFY2(QFileInfo(deb).isFile(), qPrintable(QDir(out.path()).entryList().join(u' ')));

    const auto field = [&deb](const QString& name) {
        return QString::fromUtf8(Run(u"dpkg-deb"_s, {u"-f"_s, deb, name}).trimmed());
    };
    QCOMPARE(field(u"Package"_s), u"kesta"_s);
    QCOMPARE(field(u"Version"_s), version);
    QCOMPARE(field(u"Architecture"_s), architecture);
    const QStringList depends = field(u"Depends"_s).split(u", "_s);
    const auto depends_on = [&depends](const QString& package) {
        for (const QString& d : depends)
            if (d == package || d.startsWith(package + u' '))
                return true;
        return false;
    };
    // From the programs' libraries, and the plugins no library link shows.
    for (const QString& package :
         {u"libc6"_s, u"libqt6core6"_s, u"libqt6gui6"_s, u"libqt6widgets6"_s, u"libqt6sql6"_s,
          u"libqt6network6"_s, u"libqt6sql6-sqlite"_s, u"qt6-image-formats-plugins"_s})
        QVERIFY2(depends_on(package), qPrintable(package + u" in "_s + depends.join(u", "_s)));
    QVERIFY(field(u"Recommends"_s).contains(u"shared-mime-info"_s));

    const QString files = QString::fromUtf8(Run(u"dpkg-deb"_s, {u"-c"_s, deb}));
    for (const QString& path :
         {u"./usr/lib/kesta/kesta"_s, u"./usr/lib/kesta/kesta-cli"_s,
          u"./usr/bin/kesta -> ../lib/kesta/kesta"_s,
          u"./usr/bin/kesta-cli -> ../lib/kesta/kesta-cli"_s, u"./usr/lib/kesta/Data/Catalog.db"_s,
          u"./usr/lib/kesta/Data/performanceTable.prt"_s, u"./usr/lib/kesta/Kesta.pdf"_s,
          u"./usr/lib/kesta/KESTA_Tutorial.htm"_s, u"./usr/lib/kesta/VXLogo.bmp"_s,
          u"./usr/lib/kesta/Samples/SampleFloorPlan.jpg"_s,
          u"./usr/share/applications/kesta.desktop"_s, u"./usr/share/mime/packages/kesta.xml"_s,
          u"./usr/share/icons/hicolor/scalable/apps/kesta.svg"_s,
          u"./usr/share/man/man1/kesta.1.gz"_s, u"./usr/share/man/man1/kesta-cli.1.gz"_s})
        QVERIFY2(files.contains(path), qPrintable(path));
    for (const QString& working : {u"TableNote"_s, u"Note.htm"_s})
        QVERIFY2(!files.contains(working, Qt::CaseInsensitive), qPrintable(working));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_Package.moc"
