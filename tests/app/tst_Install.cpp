// `cmake --install` of the build under test into a staging folder: the
// programs and the shipped Data together, links in bin, icon, desktop entry,
// the manual, the tutorial, the sample floor plan and the printout logo.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void installsProgramsDataIconAndDesktopEntry();
};

void TestInstall::installsProgramsDataIconAndDesktopEntry()
{
    const QString programDir = qEnvironmentVariable("KESTA_PROGRAM_DIR");
    if (programDir.isEmpty())
        QSKIP("KESTA_PROGRAM_DIR is not set (run through ctest)");
    const QString cmake = QStandardPaths::findExecutable(u"cmake"_s);
    if (cmake.isEmpty())
        QSKIP("cmake is not on the PATH");
    const QString buildDir = QFileInfo(programDir).absolutePath();

    QTemporaryDir stage;
    QVERIFY(stage.isValid());
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DESTDIR"_s, stage.path());
    install.setProcessEnvironment(env);
    install.start(cmake, {u"--install"_s, buildDir, u"--prefix"_s, u"/usr"_s});
    QVERIFY(install.waitForFinished(300000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

    const QDir root(stage.path() + u"/usr"_s);
    const QFileInfo program(root.filePath(u"lib/kesta/kesta"_s));
    QVERIFY(program.isFile());
    QVERIFY(program.isExecutable());
    const QFileInfo link(root.filePath(u"bin/kesta"_s));
    QVERIFY(link.isSymLink());
    QCOMPARE(link.canonicalFilePath(), program.canonicalFilePath());

    // Every shipped file of the build's Data, and none of the working files.
    const QDir shipped(programDir + u"/Data"_s);
    const QDir installed(root.filePath(u"lib/kesta/Data"_s));
    QVERIFY(installed.exists());
    for (const QString& name : shipped.entryList(QDir::Files)) {
        const bool working = name.compare(u"TableNote.db"_s, Qt::CaseInsensitive) == 0 ||
                             name.compare(u"TableNote1.db"_s, Qt::CaseInsensitive) == 0 ||
                             name.compare(u"Note.htm"_s, Qt::CaseInsensitive) == 0;
        QVERIFY2(installed.exists(name) != working, qPrintable(name));
    }

    // The files the Help menu opens beside the program, and the tutorial's floor plan.
    for (const QString& name : {u"Kesta.pdf"_s, u"KESTA_Tutorial.htm"_s,
                                u"Samples/SampleFloorPlan.bmp"_s, u"Samples/SampleFloorPlan.jpg"_s})
        QVERIFY2(QFileInfo(root.filePath(u"lib/kesta/"_s + name)).isFile(), qPrintable(name));
    // The printout's logo sits beside the programs, where the Print command
    // looks for it.
    QVERIFY(QFileInfo(programDir + u"/VXLogo.bmp"_s).isFile());
    QVERIFY(QFileInfo(root.filePath(u"lib/kesta/VXLogo.bmp"_s)).isFile());

    QVERIFY(QFileInfo(root.filePath(u"share/icons/hicolor/scalable/apps/kesta.svg"_s)).isFile());
    const QString desktop = root.filePath(u"share/applications/kesta.desktop"_s);
    QVERIFY(QFileInfo(desktop).isFile());
    QSettings entry(desktop, QSettings::IniFormat);
    entry.beginGroup(u"Desktop Entry"_s);
    QCOMPARE(entry.value(u"Type"_s).toString(), u"Application"_s);
    QCOMPARE(entry.value(u"Exec"_s).toString(), u"kesta"_s);
    QCOMPARE(entry.value(u"Icon"_s).toString(), u"kesta"_s);
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_Install.moc"
