// `cmake --install` of the build under test into a staging folder: the
// programs and the shipped Data together, links in bin, icon, desktop entry,
// the manual, the tutorial, the sample floor plan and the printout logo; the
// project-file type and the manual pages.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// The keys of a desktop entry's [Desktop Entry] group.
QMap<QString, QString> DesktopEntry(const QString& path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inGroup = line == u"[Desktop Entry]"_s;
        else if (inGroup && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
    }
    return keys;
}

} // namespace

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
    // Read as text: the entry's values are not INI values (";" ends a list
    // there, "%f" stands for a file).
    const QMap<QString, QString> entry = DesktopEntry(desktop);
    QCOMPARE(entry.value(u"Type"_s), u"Application"_s);
    // A double-clicked project file is handed to the program.
    QCOMPARE(entry.value(u"Exec"_s), u"kesta %f"_s);
    QCOMPARE(entry.value(u"Icon"_s), u"kesta"_s);
    QCOMPARE(entry.value(u"MimeType"_s), u"application/x-kesta-project;"_s);
    // desktop-file-validate, where the machine has it, finds nothing to say.
    const QString validate = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    if (!validate.isEmpty()) {
        QProcess check;
        check.start(validate, {desktop});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    }

    // The project-file type: *.KVD, and the first line's words.
    QFile mime(root.filePath(u"share/mime/packages/kesta.xml"_s));
    QVERIFY(mime.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&mime);
    QStringList types, globs, magic;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"mime-type"_s)
            types << xml.attributes().value(u"type"_s).toString();
        else if (xml.name() == u"glob"_s)
            globs << xml.attributes().value(u"pattern"_s).toString();
        else if (xml.name() == u"match"_s)
            magic << xml.attributes().value(u"value"_s).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(types, QStringList{u"application/x-kesta-project"_s});
    QCOMPARE(globs, QStringList{u"*.KVD"_s});
    QCOMPARE(magic, QStringList{u"KESTA "_s});
    QVERIFY(
        QFileInfo(root.filePath(
                      u"share/icons/hicolor/scalable/mimetypes/application-x-kesta-project.svg"_s))
            .isFile());

    // The manual pages, compressed.
    for (const QString& page : {u"kesta.1.gz"_s, u"kesta-cli.1.gz"_s}) {
        const QFileInfo info(root.filePath(u"share/man/man1/"_s + page));
        QVERIFY2(info.isFile() && info.size() > 100, qPrintable(page));
    }
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_Install.moc"
