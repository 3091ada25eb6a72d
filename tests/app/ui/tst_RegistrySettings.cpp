#include "app/RegistrySettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(TWindowPlacement)

namespace {

const QRect Screen(0, 0, 1024, 768);
// 80 % of the screen (819 x 614), centred: (1024 - 819) / 2, (768 - 614) / 2
const TWindowPlacement Centred{77, 102, 819, 614};

// A settings store in a temporary INI file, with the errors and imports the
// settings object reports collected for the checks.
struct TStore
{
    QTemporaryDir dir;
    QString path = dir.filePath(u"Toverlin.ini"_s);
    QStringList errors;
    int imports = 0;

    void write(const QByteArray& iniText)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(iniText);
    }

    void attach(TRegistrySettings& settings)
    {
        settings.OnError = [this](const QString& text, const QString& caption) {
            errors.append(caption + u": "_s + text);
        };
        settings.OnImportPerformanceTable = [this] { ++imports; };
    }

    QString raw(const QString& name)
    {
        QSettings settings(path, QSettings::IniFormat);
        return settings.value(name).toString();
    }

    bool has(const QString& name)
    {
        QSettings settings(path, QSettings::IniFormat);
        return settings.contains(name);
    }
};

QString maximizedText(const std::optional<bool>& value)
{
    return value ? (*value ? u"max"_s : u"normal"_s) : u"keep"_s;
}

QString shownText(const std::optional<bool>& value)
{
    return value ? (*value ? u"shown"_s : u"hidden"_s) : u"keep"_s;
}

} // namespace

class TestRegistrySettings : public QObject
{
    Q_OBJECT

private slots:
    void readWindowSettings_data();
    void readWindowSettings();
    void firstStartPlacement_data();
    void firstStartPlacement();
    void unreadableStoreReadsNothing();
    void importRunsOnceAndIsRemembered();
    void readToolBarSettings_data();
    void readToolBarSettings();
    void writeSettings();
    void writeKeepsOnlyTenRecentFiles();
    void writeFailureIsReported();
    void writeThenReadRoundTrip();
    void windowPlacementOfAWidget();
    void addRecentFile_data();
    void addRecentFile();
};

void TestRegistrySettings::readWindowSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<TWindowPlacement>("placement");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("imports");
    QTest::addColumn<QStringList>("errors");

    const QByteArray imported = "ImportData=1\n";
    QTest::newRow("first run") << QByteArray() << Centred << u"keep"_s << QStringList() << 0 << true
                               << QStringList();
    QTest::newRow("all four stored")
        << QByteArray("[General]\nTop=10\nLeft=20\nWidth=800\nHeight=600\n" + imported)
        << TWindowPlacement{10, 20, 800, 600} << u"keep"_s << QStringList() << 0 << false
        << QStringList();
    QTest::newRow("height missing")
        << QByteArray("[General]\nTop=10\nLeft=20\nWidth=800\n" + imported) << Centred << u"keep"_s
        << QStringList() << 0 << false << QStringList();
    QTest::newRow("width empty") << QByteArray("[General]\nTop=10\nLeft=20\nWidth=\nHeight=600\n" +
                                               imported)
                                 << Centred << u"keep"_s << QStringList() << 0 << false
                                 << QStringList();
    QTest::newRow("minus one counts as missing")
        << QByteArray("[General]\nTop=-1\nLeft=20\nWidth=800\nHeight=600\n" + imported) << Centred
        << u"keep"_s << QStringList() << 0 << false << QStringList();
    QTest::newRow("other negative is kept")
        << QByteArray("[General]\nTop=-8\nLeft=-8\nWidth=800\nHeight=600\n" + imported)
        << TWindowPlacement{-8, -8, 800, 600} << u"keep"_s << QStringList() << 0 << false
        << QStringList();
    QTest::newRow("top not a number")
        << QByteArray("[General]\nTop=abc\nLeft=20\nWidth=800\nHeight=600\n" + imported) << Centred
        << u"keep"_s << QStringList() << 0 << false
        << QStringList{u"Error: 'abc' is not a valid integer value"_s};
    QTest::newRow("wsNormal") << QByteArray("[General]\nWindowState=wsNormal\n" + imported)
                              << Centred << u"normal"_s << QStringList() << 0 << false
                              << QStringList();
    QTest::newRow("wsMaximized") << QByteArray("[General]\nWindowState=wsMaximized\n" + imported)
                                 << Centred << u"max"_s << QStringList() << 0 << false
                                 << QStringList();
    QTest::newRow("other state text maximises")
        << QByteArray("[General]\nWindowState=wsMinimized\n" + imported) << Centred << u"max"_s
        << QStringList() << 0 << false << QStringList();
    QTest::newRow("recent list in order")
        << QByteArray("[General]\nLRU0=/p/Hall7/Hall7.KVD\nLRU1=/p/B/B.KVD\n" + imported) << Centred
        << u"keep"_s << QStringList{u"/p/Hall7/Hall7.KVD"_s, u"/p/B/B.KVD"_s} << 0 << false
        << QStringList();
    QTest::newRow("recent list stops at a gap")
        << QByteArray("[General]\nLRU0=/a.KVD\nLRU1=\nLRU2=/c.KVD\n" + imported) << Centred
        << u"keep"_s << QStringList{u"/a.KVD"_s} << 0 << false << QStringList();
    QTest::newRow("recent list stops at a missing value")
        << QByteArray("[General]\nLRU0=/a.KVD\nLRU2=/c.KVD\n" + imported) << Centred << u"keep"_s
        << QStringList{u"/a.KVD"_s} << 0 << false << QStringList();
    QTest::newRow("recent list not a string")
        << QByteArray("[General]\nLRU0=/a.KVD, /b.KVD\n" + imported) << Centred << u"keep"_s
        << QStringList() << 0 << false << QStringList{u"Error: Invalid data type for 'LRU0'"_s};
    QTest::newRow("yards") << QByteArray("[General]\nMeasureUnit=1\n" + imported) << Centred
                           << u"keep"_s << QStringList() << 1 << false << QStringList();
    QTest::newRow("half-metres give metres")
        << QByteArray("[General]\nMeasureUnit=2\n" + imported) << Centred << u"keep"_s
        << QStringList() << 0 << false << QStringList();
    QTest::newRow("unknown unit gives metres")
        << QByteArray("[General]\nMeasureUnit=7\n" + imported) << Centred << u"keep"_s
        << QStringList() << 0 << false << QStringList();
    QTest::newRow("unit not a number")
        << QByteArray("[General]\nMeasureUnit=yards\n" + imported) << Centred << u"keep"_s
        << QStringList() << 0 << false
        << QStringList{u"Error: 'yards' is not a valid integer value"_s};
    QTest::newRow("import flag 0") << QByteArray("[General]\nImportData=0\n") << Centred
                                   << u"keep"_s << QStringList() << 0 << true << QStringList();
    QTest::newRow("import flag empty") << QByteArray("[General]\nImportData=\n") << Centred
                                       << u"keep"_s << QStringList() << 0 << true << QStringList();
    QTest::newRow("import flag other text")
        << QByteArray("[General]\nImportData=yes\n") << Centred << u"keep"_s << QStringList() << 0
        << false << QStringList();
}

void TestRegistrySettings::readWindowSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(TWindowPlacement, placement);
    QFETCH(QString, state);
    QFETCH(QStringList, recent);
    QFETCH(int, unit);
    QFETCH(bool, imports);
    QFETCH(QStringList, errors);

    TStore store;
    if (!ini.isEmpty())
        store.write(ini);
    QSettings qsettings(store.path, QSettings::IniFormat);
    TRegistrySettings settings(qsettings);
    store.attach(settings);

    const TWindowSettings read = settings.ReadWindowSettings(Screen);
    QVERIFY(read.Placement.has_value());
    QCOMPARE(read.Placement->Top, placement.Top);
    QCOMPARE(read.Placement->Left, placement.Left);
    QCOMPARE(read.Placement->Width, placement.Width);
    QCOMPARE(read.Placement->Height, placement.Height);
    QCOMPARE(maximizedText(read.Maximized), state);
    QCOMPARE(read.RecentFiles, recent);
    QCOMPARE(int(read.MeasureUnit), unit);
    QCOMPARE(store.imports, imports ? 1 : 0);
    QCOMPARE(store.errors, errors);
    QCOMPARE(store.raw(u"ImportData"_s),
             imports ? u"1"_s
                     : QString::fromLatin1(ini).section(u"ImportData="_s, 1).section(u'\n', 0, 0));
}

// Without a stored placement the window takes 80 % of the screen's
// available area, centred in it (614 x 486 left the tool bars overflowing on
// a 1600 x 1000 screen).
void TestRegistrySettings::firstStartPlacement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<TWindowPlacement>("placement");
    QTest::newRow("1600 x 1000") << QRect(0, 0, 1600, 1000)
                                 << TWindowPlacement{100, 160, 1280, 800};
    QTest::newRow("panel at the top")
        << QRect(0, 30, 1600, 970) << TWindowPlacement{127, 160, 1280, 776};
    QTest::newRow("second screen on the right")
        << QRect(1920, 0, 1280, 1024) << TWindowPlacement{102, 2048, 1024, 819};
}

void TestRegistrySettings::firstStartPlacement()
{
    QFETCH(QRect, available);
    QFETCH(TWindowPlacement, placement);
    TStore store;
    QSettings qsettings(store.path, QSettings::IniFormat);
    TRegistrySettings settings(qsettings);
    store.attach(settings);
    const TWindowSettings read = settings.ReadWindowSettings(available);
    QVERIFY(read.Placement.has_value());
    QCOMPARE(*read.Placement, placement);
    QCOMPARE(TRegistrySettings::DefaultPlacement(available), placement);
}

void TestRegistrySettings::unreadableStoreReadsNothing()
{
    // A folder where the store's file should be cannot be read or written.
    TStore store;
    QVERIFY(QDir().mkpath(store.path));
    QSettings qsettings(store.path, QSettings::IniFormat);
    TRegistrySettings settings(qsettings);
    store.attach(settings);

    const TWindowSettings window = settings.ReadWindowSettings(Screen);
    QVERIFY(!window.Placement);
    QVERIFY(!window.Maximized);
    QVERIFY(window.RecentFiles.isEmpty());
    QCOMPARE(window.MeasureUnit, muMetres);
    QCOMPARE(store.imports, 0);
    const TToolBarSettings bars = settings.ReadToolBarSettings();
    QVERIFY(!bars.GridBar && !bars.SettingBar && !bars.ClearBar && !bars.ViewBar);
    QCOMPARE(store.errors, QStringList(2, u"Error: Error opening registry Key .."_s));
}

void TestRegistrySettings::importRunsOnceAndIsRemembered()
{
    TStore store;
    for (int run = 0; run < 2; ++run) {
        QSettings qsettings(store.path, QSettings::IniFormat);
        TRegistrySettings settings(qsettings);
        store.attach(settings);
        settings.ReadWindowSettings(Screen);
    }
    QCOMPARE(store.imports, 1);
    QCOMPARE(store.raw(u"ImportData"_s), u"1"_s);

    // Without an importer (no catalogue) the flag is still set.
    TStore bare;
    QSettings qsettings(bare.path, QSettings::IniFormat);
    TRegistrySettings settings(qsettings);
    settings.ReadWindowSettings(Screen);
    QCOMPARE(bare.raw(u"ImportData"_s), u"1"_s);
}

void TestRegistrySettings::readToolBarSettings_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("errors");

    QTest::newRow("missing") << QByteArray() << u"keep"_s << 0;
    QTest::newRow("empty") << QByteArray("=") << u"keep"_s << 0;
    QTest::newRow("zero") << QByteArray("=0") << u"hidden"_s << 0;
    QTest::newRow("one") << QByteArray("=1") << u"shown"_s << 0;
    QTest::newRow("other number") << QByteArray("=5") << u"shown"_s << 0;
    QTest::newRow("negative") << QByteArray("=-1") << u"shown"_s << 0;
    QTest::newRow("not a number") << QByteArray("=on") << u"keep"_s << 1;
}

void TestRegistrySettings::readToolBarSettings()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    QFETCH(int, errors);

    // Each bar gets the value under its own name; the others stay empty.
    const QList<QByteArray> names{"GridBar", "SettingBar", "ClearBar", "ViewBar"};
    for (qsizetype bar = 0; bar < names.size(); ++bar) {
        TStore store;
        store.write(value.isEmpty() ? QByteArray("[General]\n")
                                    : "[General]\n" + names[bar] + value + "\n");
        QSettings qsettings(store.path, QSettings::IniFormat);
        TRegistrySettings settings(qsettings);
        store.attach(settings);
        const TToolBarSettings read = settings.ReadToolBarSettings();
        const std::optional<bool> values[] = {read.GridBar, read.SettingBar, read.ClearBar,
                                              read.ViewBar};
        for (qsizetype other = 0; other < names.size(); ++other)
            QCOMPARE(shownText(values[other]), other == bar ? expected : u"keep"_s);
        QCOMPARE(store.errors.size(), errors);
    }
}

void TestRegistrySettings::writeSettings()
{
    TStore store;
    QSettings qsettings(store.path, QSettings::IniFormat);
    TRegistrySettings settings(qsettings);
    store.attach(settings);

    TSavedSettings values;
    values.Placement = {-8, -4, 1040, 790};
    values.Maximized = true;
    values.RecentFiles = {u"/p/A/A.KVD"_s, u"/p/B/B.KVD"_s};
    values.MeasureUnit = muHalfMetres;
    values.GridBar = false;
    values.SettingBar = true;
    values.ClearBar = false;
    values.ViewBar = true;
    QVERIFY(settings.WriteSettings(values));
    QVERIFY(store.errors.isEmpty());

    const QList<std::pair<QString, QString>> expected{{u"Top"_s, u"0"_s},
                                                      {u"Left"_s, u"0"_s},
                                                      {u"Width"_s, u"1040"_s},
                                                      {u"Height"_s, u"790"_s},
                                                      {u"WindowState"_s, u"wsMaximized"_s},
                                                      {u"LRU0"_s, u"/p/A/A.KVD"_s},
                                                      {u"LRU1"_s, u"/p/B/B.KVD"_s},
                                                      {u"MeasureUnit"_s, u"2"_s},
                                                      {u"GridBar"_s, u"0"_s},
                                                      {u"SettingBar"_s, u"1"_s},
                                                      {u"ClearBar"_s, u"0"_s},
                                                      {u"ViewBar"_s, u"1"_s}};
    QFile file(store.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const auto& [name, value] : expected) {
        QCOMPARE(store.raw(name), value);
        // Stored as plain text, not as a typed value.
        QVERIFY2(text.contains(u'\n' + name + u'=' + value + u'\n'), qPrintable(name));
    }
    QVERIFY(!store.has(u"LRU2"_s));
    QVERIFY(!store.has(u"ImportData"_s));

    values.Maximized = false;
    QVERIFY(settings.WriteSettings(values));
    QCOMPARE(store.raw(u"WindowState"_s), u"wsNormal"_s);
}

void TestRegistrySettings::writeKeepsOnlyTenRecentFiles()
{
    TStore store;
    QSettings qsettings(store.path, QSettings::IniFormat);
    TRegistrySettings settings(qsettings);
    TSavedSettings values;
    for (int i = 0; i < 11; ++i)
        values.RecentFiles.append(u"/p/P%1/P%1.KVD"_s.arg(i));
    QVERIFY(settings.WriteSettings(values));
    QCOMPARE(store.raw(u"LRU0"_s), u"/p/P0/P0.KVD"_s);
    QCOMPARE(store.raw(u"LRU9"_s), u"/p/P9/P9.KVD"_s);
    QVERIFY(!store.has(u"LRU10"_s));

    const TWindowSettings read = settings.ReadWindowSettings(Screen);
    QCOMPARE(read.RecentFiles, values.RecentFiles.mid(0, 10));
}

void TestRegistrySettings::writeFailureIsReported()
{
    TStore store;
    QVERIFY(QDir().mkpath(store.path));
    QSettings qsettings(store.path, QSettings::IniFormat);
    TRegistrySettings settings(qsettings);
    store.attach(settings);
    QVERIFY(!settings.WriteSettings(TSavedSettings()));
    QCOMPARE(store.errors, QStringList{u"Error: Error opening registry Key .."_s});
}

void TestRegistrySettings::writeThenReadRoundTrip()
{
    TStore store;
    TSavedSettings values;
    values.Placement = {30, 40, 900, 700};
    values.RecentFiles = {u"/home/u/Hall 7/Hall 7.KVD"_s, u"/home/u/a,b/a,b.KVD"_s};
    values.MeasureUnit = muYards;
    values.ClearBar = false;
    {
        QSettings qsettings(store.path, QSettings::IniFormat);
        TRegistrySettings settings(qsettings);
        QVERIFY(settings.WriteSettings(values));
    }
    QSettings qsettings(store.path, QSettings::IniFormat);
    TRegistrySettings settings(qsettings);
    store.attach(settings);
    const TWindowSettings window = settings.ReadWindowSettings(Screen);
    QVERIFY(window.Placement == values.Placement);
    QCOMPARE(maximizedText(window.Maximized), u"normal"_s);
    QCOMPARE(window.RecentFiles, values.RecentFiles);
    QCOMPARE(window.MeasureUnit, muYards);
    const TToolBarSettings bars = settings.ReadToolBarSettings();
    QCOMPARE(shownText(bars.GridBar), u"shown"_s);
    QCOMPARE(shownText(bars.ClearBar), u"hidden"_s);
    QVERIFY(store.errors.isEmpty());
}

void TestRegistrySettings::windowPlacementOfAWidget()
{
    QWidget window;
    TWindowSettings read;
    read.Placement = TWindowPlacement{50, 60, 700, 500};
    read.Maximized = false;
    ApplyWindowSettings(window, read);
    QCOMPARE(window.pos(), QPoint(60, 50));
    QCOMPARE(window.size(), QSize(700, 500));

    TSavedSettings saved;
    CaptureWindowSettings(window, saved);
    QVERIFY(saved.Placement == *read.Placement);
    QVERIFY(!saved.Maximized);

    read.Maximized = true;
    ApplyWindowSettings(window, read);
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    CaptureWindowSettings(window, saved);
    QVERIFY(saved.Maximized);

    // A minimised window is stored as maximised too.
    window.setWindowState(Qt::WindowMinimized);
    CaptureWindowSettings(window, saved);
    QVERIFY(saved.Maximized);

    // An empty state leaves the window as it is.
    read.Placement.reset();
    read.Maximized.reset();
    window.setWindowState(Qt::WindowMaximized);
    ApplyWindowSettings(window, read);
    QVERIFY(window.windowState() & Qt::WindowMaximized);
}

void TestRegistrySettings::addRecentFile_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("empty list") << QStringList() << u"/p/A.KVD"_s << QStringList{u"/p/A.KVD"_s};
    QTest::newRow("new goes on top")
        << QStringList{u"/p/A.KVD"_s} << u"/p/B.KVD"_s << QStringList{u"/p/B.KVD"_s, u"/p/A.KVD"_s};
    QTest::newRow("listed keeps its place")
        << QStringList{u"/p/A.KVD"_s, u"/p/B.KVD"_s} << u"/p/B.KVD"_s
        << QStringList{u"/p/A.KVD"_s, u"/p/B.KVD"_s};
    QTest::newRow("case is ignored") << QStringList{u"/p/A.KVD"_s, u"/p/B.KVD"_s} << u"/P/b.kvd"_s
                                     << QStringList{u"/p/A.KVD"_s, u"/p/B.KVD"_s};
}

void TestRegistrySettings::addRecentFile()
{
    QFETCH(QStringList, before);
    QFETCH(QString, saved);
    QFETCH(QStringList, after);
    AddRecentFile(before, saved);
    QCOMPARE(before, after);
}

QTEST_MAIN(TestRegistrySettings)
#include "tst_RegistrySettings.moc"
