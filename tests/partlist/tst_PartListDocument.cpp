#include "CatalogFixture.h"

#include "partlist/DataUnit.h"
#include "partlist/PartListDocument.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString NoteSchema =
    QStringLiteral("CREATE TABLE Note (Code TEXT, Description TEXT, Quantity INTEGER);");

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

const QString ColumnTitles = QStringLiteral("<TR>\n<FONT face=HandelGothic BT>\n"
                                            "<TD ALIGN = CENTER> <B> Order no. </B> </TD>\n"
                                            "<TD ALIGN = CENTER> <B> Description </B> </TD>\n"
                                            "<TD ALIGN = CENTER> <B> Qty </B> </TD>\n"
                                            "<TD ALIGN = CENTER> <B> Price </B> </TD>\n"
                                            "<TD ALIGN = CENTER> <B> Dis. </B> </TD>\n"
                                            "</TR>\n");

QString cell(const QString& value, const QString& font = QStringLiteral("MS Sans Serif"),
             const QString& colour = QStringLiteral("#000000"), bool centre = false)
{
    return QStringLiteral("<TD") + (centre ? QStringLiteral(" ALIGN = CENTER") : QString()) +
           QStringLiteral(">\n<FONT FACE=") + font + QStringLiteral(" COLOR=") + colour +
           QStringLiteral(">\n") + value + QStringLiteral("</FONT>\n</TD>\n");
}

const QString BlankCells = QStringLiteral("<TD>_______\n</TD>\n<TD>__%\n</TD>\n</TR>\n");

} // namespace

class TestPartListDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;

    QString table(const QString& name, const QString& rows)
    {
        const QString file = FDir.filePath(name);
        QFile::remove(file);
        if (!fixture::makeDatabase(file, NoteSchema + rows))
            return {};
        return file;
    }

private slots:
    void emptyPartList()
    {
        const QString file = table(QStringLiteral("empty.db"), QString());
        QVERIFY(!file.isEmpty());
        const QString html = FDir.filePath(QStringLiteral("Note.htm"));
        QVERIFY(WritePartListHtml(html, {QStringLiteral("HEADER\n")}, {QStringLiteral("NOTES\n")},
                                  TCellFont(), true, false, false, file));
        const QString expected = QStringLiteral("<HTML>\n<HEAD>\n<TITLE>") + file +
                                 QStringLiteral("</TITLE></HEAD>\n<BODY>\nHEADER\n"
                                                "<TABLE WIDTH = 100% BORDER = 1>\n") +
                                 ColumnTitles +
                                 QStringLiteral("</TABLE>\nNOTES\n</BODY>\n</HTML>\n");
        QCOMPARE(readText(html), expected);

        // With the real heading and notes the same frame holds them.
        QStringList header;
        QStringList notes;
        BuildHeaderLines(header, QString());
        BuildNotesLines(notes);
        QVERIFY(WritePartListHtml(html, header, notes, TCellFont(), true, false, false, file));
        const QString text = readText(html);
        QVERIFY(text.contains(header.join(QString()) + QStringLiteral("<TABLE WIDTH = 100%")));
        QVERIFY(text.contains(QStringLiteral("</TABLE>\n") + notes.join(QString()) +
                              QStringLiteral("</BODY>\n</HTML>\n")));
        QVERIFY(text.contains(QStringLiteral("IMPORTANT NOTES")));
        QVERIFY(!text.contains(QStringLiteral("_______")));
    }

    void lineWithQuantityTwelve()
    {
        const QString file =
            table(QStringLiteral("twelve.db"),
                  QStringLiteral("INSERT INTO Note VALUES ('ORB-110', 'Orbis 110', 12);"));
        const QString html = FDir.filePath(QStringLiteral("twelve.htm"));
        QVERIFY(WritePartListHtml(html, {}, {}, TCellFont(), true, false, false, file));
        const QString row = QStringLiteral("<TR>\n") + cell(QStringLiteral("ORB-110")) +
                            cell(QStringLiteral("Orbis 110")) + cell(QStringLiteral("12")) +
                            BlankCells;
        QCOMPARE(readText(html), QStringLiteral("<HTML>\n<HEAD>\n<TITLE>") + file +
                                     QStringLiteral("</TITLE></HEAD>\n<BODY>\n"
                                                    "<TABLE WIDTH = 100% BORDER = 1>\n") +
                                     ColumnTitles + row +
                                     QStringLiteral("</TABLE>\n</BODY>\n</HTML>\n"));
    }

    void optionsAndFont()
    {
        const QString file =
            table(QStringLiteral("options.db"),
                  QStringLiteral("INSERT INTO Note VALUES ('A', 'First', 1), ('B', 'Second', 2);"));
        const QString html = FDir.filePath(QStringLiteral("options.htm"));
        TCellFont font;
        font.Name = QStringLiteral("Arial");
        font.Color = QColor(0xAB, 0x0C, 0xFF);
        QVERIFY(WritePartListHtml(html, {}, {}, font, false, true, true, file));
        const auto row = [&](const QString& code, const QString& text,
                             const QString& q) -> QString {
            return QStringLiteral("<TR>\n") +
                   cell(code, font.Name, QStringLiteral("#ab0cff"), true) +
                   cell(text, font.Name, QStringLiteral("#ab0cff"), true) +
                   cell(q, font.Name, QStringLiteral("#ab0cff"), true) + BlankCells;
        };
        QCOMPARE(readText(html),
                 QStringLiteral("<HTML>\n<HEAD>\n<TITLE>") + file +
                     QStringLiteral("</TITLE></HEAD>\n<BODY>\n<CENTER>\n<HR>\n") + file +
                     QStringLiteral("\n<HR>\n<P>&nbsp</P>\n<TABLE WIDTH = 100%>\n") + ColumnTitles +
                     row(QStringLiteral("A"), QStringLiteral("First"), QStringLiteral("1")) +
                     row(QStringLiteral("B"), QStringLiteral("Second"), QStringLiteral("2")) +
                     QStringLiteral("</TABLE>\n</CENTER>\n</BODY>\n</HTML>\n"));
    }

    void catalogueTextsAreEscaped()
    {
        const QString file = table(
            QStringLiteral("escape.db"),
            QStringLiteral("INSERT INTO Note VALUES ('<B>', 'Cradle < 4 & \"kit\" </TABLE>', 3);"));
        const QString html = FDir.filePath(QStringLiteral("escape.htm"));
        QVERIFY(WritePartListHtml(html, {}, {}, TCellFont(), true, false, false, file));
        const QString text = readText(html);
        QVERIFY(text.contains(cell(QStringLiteral("&lt;B&gt;"))));
        QVERIFY(text.contains(
            cell(QStringLiteral("Cradle &lt; 4 &amp; &quot;kit&quot; &lt;/TABLE&gt;"))));
        QCOMPARE(text.count(QStringLiteral("</TABLE>")), 1);
    }

    void missingTableWritesNothing()
    {
        const QString html = FDir.filePath(QStringLiteral("missing.htm"));
        QString error;
        QVERIFY(!WritePartListHtml(html, {}, {}, TCellFont(), true, false, false,
                                   FDir.filePath(QStringLiteral("none.DB")), &error));
        QVERIFY(!QFile::exists(html));
        QVERIFY(!QFile::exists(FDir.filePath(QStringLiteral("none.DB"))));
        QVERIFY(error.contains(QStringLiteral("none.DB")));
        // A file without the table is no part list either.
        const QString other = FDir.filePath(QStringLiteral("other.db"));
        QVERIFY(fixture::makeDatabase(other, QStringLiteral("CREATE TABLE X (A TEXT);")));
        QVERIFY(!WritePartListHtml(html, {}, {}, TCellFont(), true, false, false, other));
        QVERIFY(!QFile::exists(html));
        // An unwritable document path.
        const QString file = table(QStringLiteral("ok.db"), QString());
        QVERIFY(!WritePartListHtml(FDir.filePath(QStringLiteral("no/such/folder/x.htm")), {}, {},
                                   TCellFont(), true, false, false, file));
    }

    void headerLines_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("never saved") << QString() << QStringLiteral("Untitled");
        QTest::newRow("saved") << QStringLiteral("/home/p/Plant 1")
                               << QStringLiteral("/home/p/Plant 1");
        QTest::newRow("escaped") << QStringLiteral("/home/p/A&B <1>")
                                 << QStringLiteral("/home/p/A&amp;B &lt;1&gt;");
    }

    void headerLines()
    {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
        QStringList lines{QStringLiteral("old")};
        BuildHeaderLines(lines, folder, now);
        const QLocale locale = QLocale::system();
        const QString when = locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                             locale.toString(now.time(), QLocale::LongFormat);
        const auto row = [](const QString& label, const QString& value) -> QStringList {
            return QStringList{QStringLiteral("<TR>\n"),
                               QStringLiteral("<TD>\n"),
                               label,
                               QStringLiteral("</FONT></B>\n"),
                               QStringLiteral("</TD>\n"),
                               QStringLiteral("<TD WIDTH=10%>\n"),
                               QStringLiteral("</TD>\n"),
                               QStringLiteral("<TD>\n"),
                               QStringLiteral("<FONT FACE=ARIAL SIZE=2 COLOR=#0000FF>") + value,
                               QStringLiteral("</FONT>\n"),
                               QStringLiteral("</TD>\n"),
                               QStringLiteral("</TR>\n")};
        };
        const QStringList expected =
            QStringList{QStringLiteral("<HR>\n"),
                        QStringLiteral("<BR>\n"),
                        QStringLiteral("<CENTER>\n"),
                        QStringLiteral("<B><FONT FACE=ARIAL SIZE=6 COLOR=#0000FF>Part List"),
                        QStringLiteral("</FONT></B>\n"),
                        QStringLiteral("</CENTER>\n"),
                        QStringLiteral("<BR>\n"),
                        QStringLiteral("<HR>\n"),
                        QStringLiteral("<BR>\n"),
                        QStringLiteral("<TABLE BORDER = 0>\n")} +
            row(QStringLiteral("<B><FONT FACE=ARIAL SIZE=2 COLOR=#000000>Project "), shown) +
            row(QStringLiteral("<B><FONT FACE=ARIAL SIZE=2 COLOR=#000000>Date & Time  "),
                when.toHtmlEscaped()) +
            QStringList{QStringLiteral("</TABLE>\n"), QStringLiteral("<BR>\n"),
                        QStringLiteral("<BR>\n")};
        QCOMPARE(lines, expected);
    }

    void notesLines()
    {
        QStringList lines{QStringLiteral("old")};
        BuildNotesLines(lines);
        QCOMPARE(lines.mid(0, 7),
                 (QStringList{QStringLiteral("<BR>\n"), QStringLiteral("<BR>\n"),
                              QStringLiteral("<HR>\n"), QStringLiteral("<BR>\n"),
                              QStringLiteral("<CENTER><B><FONT FACE=ARIAL SIZE=4 "
                                             "COLOR=#FF0000>IMPORTANT NOTES\n"),
                              QStringLiteral("</FONT></B></CENTER>\n"), QStringLiteral("<BR>\n")}));
        const QString text = lines.join(QString());
        QCOMPARE(text.count(QStringLiteral("<FONT FACE=ARIAL SIZE=2 COLOR=#000000>\n")), 6);
        QCOMPARE(text.count(QStringLiteral("</FONT>\n<BR>\n<BR>\n")), 6);
        QVERIFY(text.contains(QStringLiteral(
            "The RS-485 cable should be used for network configuration has the following "
            "characteristics:\n<UL>\n<LI>2 twisted pairs AWG 24 wire\n<LI>Impedance: 120 OHM\n"
            "<LI>Propagation velocity: 66%\n<LI>Capacity between two connectors: 49 p.F/mt\n"
            "<LI>Conductor resistance: 0.8 OHM/m\n<LI>Maximum length: 1.200 meters\n"
            "<LI>Connectors: two RJ45 connectors for each cable\n</UL>\n</FONT>\n")));
        QVERIFY(text.contains(QStringLiteral(
            "In order to prevent any problem, we strongly recommended you to have:\n<UL>\n<LI>")));
        QCOMPARE(text.count(QStringLiteral("<TD width = 5%>")), 2);
        QCOMPARE(text.count(QStringLiteral("ORDER NO. ")), 2);
        QVERIFY(text.endsWith(QStringLiteral("</FONT></I>\n</CENTER>\n")));
        QVERIFY(text.contains(
            QStringLiteral("<HR>\n<BR>\n<CENTER>\n<I><FONT FACE=ARIAL SIZE=1 COLOR=#000000>\n")));
    }

    void refreshKeepsQuantities()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::makeDatabase(
            QDir(dir.path()).filePath(CatalogFileName),
            QStringLiteral("CREATE TABLE Devices (CODE TEXT, DESCRIPTION TEXT, LDP TEXT);"
                           "INSERT INTO Devices VALUES ('A1', 'New name A1', 'A'),"
                           " ('A2', 'Device A2', 'A'), ('B1', 'Device B1', 'B');")));
        TDataModule1 data;
        data.SetDataFolder(dir.path());
        TMyList lines(std::make_unique<TLDP>());
        for (const char* code : {"A", "B"}) {
            auto line = std::make_unique<TLDP>();
            line->Code = QString::fromLatin1(code);
            lines.Add(std::move(line));
        }
        TMyList devices(std::make_unique<TDevice>());
        const auto add = [&](const char* code, int quantity) {
            auto d = std::make_unique<TDevice>();
            d->Code = QString::fromLatin1(code);
            d->Description = QStringLiteral("Old ") + d->Code;
            d->Quantity = quantity;
            devices.Add(std::move(d));
        };
        add("B1", 4);
        add("A1", 2);
        add("GONE", 9);

        // Without a catalogue the devices stay as they were.
        QVERIFY(!RefreshDevices(data, devices, lines));
        QCOMPARE(devices.Count(), 3);
        QCOMPARE(devices.ItemAs<TDevice>(2)->Quantity, 9);

        QVERIFY(data.OpenDatabase());
        QVERIFY(RefreshDevices(data, devices, lines));
        QCOMPARE(devices.Count(), 3);
        QStringList got;
        for (int i = 0; i < devices.Count(); ++i) {
            const auto* d = devices.ItemAs<TDevice>(i);
            got.append(QStringLiteral("%1 %2 %3").arg(d->Code, d->Description).arg(d->Quantity));
        }
        QCOMPARE(got, (QStringList{"A1 New name A1 2", "A2 Device A2 0", "B1 Device B1 4"}));
    }

    void projectTableFile()
    {
        QCOMPARE(ProjectPartListFile(QStringLiteral("/home/p/Plant 1")),
                 QStringLiteral("/home/p/Plant 1/Plant 1.DB"));
        QCOMPARE(ProjectPartListFile(QStringLiteral("/home/p/Plant 1/")),
                 QStringLiteral("/home/p/Plant 1/Plant 1.DB"));
    }
};

QTEST_GUILESS_MAIN(TestPartListDocument)
#include "tst_PartListDocument.moc"
